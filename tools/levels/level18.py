import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
from people import model
n = 18
# Flag day: the parade car drives up the avenue through three flag gates to the grandstand, where
# the flag is raised; twelve seconds after the ceremony begins the level is won.
FIELD, STAR = (0.12, 0.32, 0.8, 1), (1, 0.82, 0.15, 1)
def box(size, trigger=True):
    return {"type": "BoxCollider", "fields": {"isTrigger": trigger, "size": list(size)}}
def unlit(name, pos, scale, m, color, oid=None, extra=()):
    o = mesh(name, pos, scale, m, color, oid=oid, extra=extra)
    o["components"][0]["fields"]["material"]["shader"] = "Self-Illumin/Bumped Diffuse"
    return o
def small_flag(name, x, z):
    return {"name": name, "children": [
        mesh("Pole", (x, 1.5, z), (0.08, 1.5, 0.08), "cylinder", (0.9, 0.9, 0.9)),
        mesh("Field", (x + 0.5 * (1 if x < 0 else -1), 2.6, z), (0.9, 0.55, 0.04), "cube", FIELD),
        mesh("Star", (x + 0.5 * (1 if x < 0 else -1), 2.6, z - 0.03), (0.25, 0.25, 0.04), "cube", STAR)]}
palette = [(0.9, 0.3, 0.3), (0.3, 0.6, 0.9), (0.95, 0.8, 0.25), (0.4, 0.8, 0.4), (0.8, 0.45, 0.85)]
# Onlookers stand still in their clothes' colours (people standing still share one draw), facing the
# avenue or, on the grandstand, the way the parade comes.
def onlooker(name, feet, turn, colour, kind):
    return {"name": name, "transform": {"position": list(feet), "rotation": [0, turn, 0]},
            "children": [model(kind, 0.0, tint=tuple(0.55 + 0.45 * c for c in colour))]}
crowd = {"name": "Crowd", "children": [
    onlooker(f"Person{i}", (side * (10 + (i % 2)), 0, -42 + 10 * (i // 2)), -90 * side,
             palette[i % len(palette)], "child" if i % 3 == 2 else "pedestrian")
    for side in (-1, 1) for i in range(18)]}
flags = {"name": "StreetFlags", "children": [small_flag(f"Flag{i}", side * 8.6, -40 + 10 * i)
                                            for side in (-1, 1) for i in range(9)]}
banners = [(0.9, 0.25, 0.25, 1), (1, 1, 1, 1), (0.12, 0.32, 0.8, 1)]
def arch(i, z):
    return {"name": f"Arch{i + 1}", "children": [
        mesh("LeftPost", (-8.2, 3, z), (0.5, 6, 0.5), "cube", (0.95, 0.95, 0.95)),
        mesh("RightPost", (8.2, 3, z), (0.5, 6, 0.5), "cube", (0.95, 0.95, 0.95)),
        unlit("Banner", (0, 6.2, z), (16.9, 1, 0.3), "cube", banners[i]),
        mesh("FlagField", (0, 4.9, z), (2.4, 1.4, 0.1), "cube", FIELD),
        mesh("FlagStar", (0, 4.9, z - 0.08), (0.6, 0.6, 0.1), "cube", STAR)]}
arches = {"name": "Gates", "children": [arch(i, z) for i, z in enumerate((-28, -8, 12))]}
def checkpoint(oid, name, z, size, kind, objective=None, objects=None, active=False, marker=(0.4, 0.8, 1, 0.35)):
    fields = {"trigger": "Vehicle", "triggerType": "Enter", "AutoAction": True, "checkPointType": kind}
    if objective:
        fields.update({"objectiveTaskType": "None", "ObjectiveName": objective})
    if objects:
        fields["Objects"] = [{"gameObject": {"ref": o}, "state": on} for o, on in objects]
    o = {"id": oid, "name": name, "transform": {"position": [0, 2, z]},
         "components": [box(size), {"type": "CheckPointSystem", "fields": fields}],
         "children": [{"name": "Marker", "transform": {"position": [0, -1.94, 0], "scale": [size[0] * 0.8, 0.05, size[2] * 0.8]},
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "material": {
                           "shader": "Unlit/Transparent", "color": list(marker)}}}]}]}
    if not active: o["active"] = False
    return o
stand_z, stand_size = 36, (16, 4, 12)
chain = {"name": "Checkpoints", "children": [
    checkpoint("level18_gate1", "Gate1", -28, (16, 4, 3), "Simple", active=True),
    checkpoint("level18_gate2", "Gate2", -8, (16, 4, 3), "Simple"),
    checkpoint("level18_gate3", "Gate3", 12, (16, 4, 3), "ObjectiveTask", "DriveParade"),
    checkpoint("level18_stand", "Grandstand", stand_z, stand_size, "ObjectiveTask", "ReachStand", marker=(1, 0.85, 0.2, 0.45)),
    # The car is already in the volume when this one wakes, so it starts the ceremony at once.
    checkpoint("level18_ceremony_start", "CeremonyStart", stand_z, stand_size, "SetActive", objects=[("level18_ceremony", True), ("level18_tip", False)],
               marker=(1, 0.85, 0.2, 0))]}
flag_anim = {"type": "Animator", "enabled": False, "fields": {"controller": {"parameters": [], "layers": [
    {"defaultState": "Raise", "states": [{"name": "Raise", "length": 11, "position": [-1.6, 9.2, 47]},
                                         {"name": "Wave", "length": 1.2, "loop": True, "pulse": 0.04}],
     "transitions": [{"from": "Raise", "to": "Wave", "exitTime": 1, "duration": 0.1}]}]}}}
grandstand = {"name": "Grandstand", "children": [
    mesh("Barrier", (0, 0.6, 50), (16.5, 1.2, 0.6), "cube", (0.95, 0.95, 0.95), extra=[box((1, 1, 1), False)]),
    mesh("BarrierStripe", (0, 0.6, 49.68), (16.5, 0.35, 0.05), "cube", (0.9, 0.2, 0.2)),
    mesh("Tier1", (0, 0.4, 54), (20, 0.8, 2.5), "cube", (0.7, 0.72, 0.78), extra=[box((1, 1, 1), False)]),
    mesh("Tier2", (0, 1.2, 56.5), (20, 2.4, 2.5), "cube", (0.62, 0.64, 0.7), extra=[box((1, 1, 1), False)]),
    mesh("Tier3", (0, 2, 59), (20, 4, 2.5), "cube", (0.55, 0.57, 0.63), extra=[box((1, 1, 1), False)]),
    unlit("Canopy", (0, 6.5, 57), (21, 0.3, 7), "cube", (0.9, 0.25, 0.25)),
    mesh("CanopyPostL", (-10.2, 3.3, 59.8), (0.3, 6.6, 0.3), "cube", (0.9, 0.9, 0.9)),
    mesh("CanopyPostR", (10.2, 3.3, 59.8), (0.3, 6.6, 0.3), "cube", (0.9, 0.9, 0.9)),
    *[onlooker(f"Guest{i}", (-8.5 + 2.4 * (i % 8), 0.9 + 0.8 * (i // 8), 54 + 2.5 * (i // 8)), 180,
               palette[(i * 2) % len(palette)], "pedestrian") for i in range(16)],
    mesh("Flagpole", (-3, 5.5, 47), (0.22, 5.5, 0.22), "cylinder", (0.92, 0.92, 0.95)),
    mesh("PoleTop", (-3, 11.1, 47), (0.45, 0.45, 0.45), "sphere", STAR),
    {"id": "level18_flag", "name": "Flag", "transform": {"position": [-1.6, 1.6, 47]}, "components": [flag_anim], "children": [
        mesh("Field", (0, 0, 0), (2.6, 1.6, 0.06), "cube", FIELD),
        unlit("Star", (0, 0, -0.06), (0.7, 0.7, 0.06), "cube", STAR)]}]}
# The ceremony: the flag goes up, the controls and the pointer are put away while everybody
# watches, from a camera on the stand's side.
ceremony = {"id": "level18_ceremony", "name": "Ceremony", "active": False, "components": [
    {"type": "Lvl4scr", "fields": {"gamemanager": {"ref": "gm"}, "flaganimator": {"ref": "level18_flag"}}},
    {"type": "controloff"}], "children": [
    {"name": "FlagCamera", "transform": {"position": [6, 4.5, 30], "rotation": [-6, -25, 0]}, "components": [
        {"type": "Camera", "fields": {"depth": 1, "fieldOfView": 50, "clearColor": [0.55, 0.75, 0.95, 1]}},
        {"type": "offcontroll"}]},
    {"name": "PointerLock", "components": [{"type": "CursorLockHide"}]},
    canvas("SaluteCanvas", [
        {"name": "Salute", "components": [rect(0.5, 0.7, 760, 80), {"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.75]}},
                                          {"type": "forbtnslidercheck"}],
         "children": [label("The flag goes up: salute!", 40, (1, 0.85, 0.2, 1), 740, 80)]}], order=3)]}
hud_refs = {"panel": {"ref": "level18_panel"}, "popoupcanv": {"ref": "hud_pop"}, "timee": {"ref": "hud_timer_panel"},
            "pausebtn": {"ref": "hud_pause"}, "taskk": {"ref": "hud_objectives"}, "myshopbtn": {"ref": "level18_costume"},
            "coinimage": {"ref": "level18_coins"}}
def ui_button(oid, name, ax, ay, px, py, text, calls, w=200, h=64, size=28, color=(1, 1, 1, 0.8)):
    return {"id": oid, "name": name, "components": [rect(ax, ay, w, h, px, py),
            {"type": "Image", "fields": {"color": list(color), "sprite": {"asset": "sprites/button.png"}}},
            {"type": "Button", "fields": {"onClick": calls}}],
            "children": [label(text, size, (0.1, 0.1, 0.1, 1), w, h)]}
panel = {"id": "level18_panel", "name": "CharacterPanel", "active": False, "components": [
    full(), {"type": "Image", "fields": {"color": [0.02, 0.03, 0.06, 0.7]}}], "children": [
    {"name": "Card", "components": [rect(0.5, 0.5, 640, 460), {"type": "Image", "fields": {"color": [0.1, 0.14, 0.24, 0.95], "sprite": {"asset": "sprites/panel.png"}}}],
     "children": [
        label("Grand marshal", 40, (1, 0.85, 0.2, 1), 600, 60, name="Title", ay=0.86),
        {"name": "Portrait", "components": [rect(0.5, 0.6, 130, 130), {"type": "Image", "fields": {"color": list(FIELD), "shape": "Disc"}}],
         "children": [{"name": "Star", "components": [rect(0.5, 0.5, 56, 56), {"type": "Image", "fields": {"color": list(STAR), "shape": "Star"}}]}]},
        label("Brumbolt in the flag cape leads the parade.\nWave to the crowd on the way!", 26, w=600, h=90, name="About", ay=0.34),
        ui_button("level18_select", "Select", 0.5, 0.12, 0, 0, "Select", [call("level18_parade_hud", "charactercanvon", "slectbtnfn")],
                  w=220, h=70, color=(0.95, 0.72, 0.2, 1))]}]}
tip = {"id": "level18_tip", "name": "Tip", "components": [rect(0.5, 1, 780, 84, 0, -140),
       {"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.8]}}], "children": [
    label("Costume dresses you up; Steering picks buttons, tilt or the wheel.", 24, w=560, h=84, ax=0.38),
    {"id": "level18_gotit", "name": "GotIt", "components": [rect(0.88, 0.5, 140, 60),
        {"type": "Image", "fields": {"color": [0.95, 0.72, 0.2, 1], "sprite": {"asset": "sprites/button.png"}}},
        {"type": "btnoff", "fields": {"btn": {"ref": "level18_tip"}}},
        {"type": "Button", "fields": {"onClick": [call("level18_gotit", "btnoff", "btnofff")]}}],
     "children": [label("Got it", 26, (0.1, 0.1, 0.1, 1), 140, 60)]}]}
parade_hud = {"id": "level18_parade_hud", "name": "ParadeHUD", "components": [
    {"type": "Canvas", "fields": {"sortingOrder": 3}}, {"type": "charactercanvon", "fields": hud_refs},
    {"type": "playertexturechange", "fields": {"moneyAmountText": {"ref": "level18_coin_text", "component": "Text"}, "moneyAmountText1": {"ref": "level18_coin_text", "component": "Text"}}}],
    "children": [
    {"id": "level18_coins", "name": "Coins", "components": [rect(1, 1, 200, 48, -116, -248),
        {"type": "Image", "fields": {"color": [0.08, 0.1, 0.14, 0.85]}}], "children": [
        {"name": "Coin", "components": [rect(0, 0.5, 34, 34, 26, 0), {"type": "Image", "fields": {"color": [1, 0.8, 0.2, 1], "shape": "Disc"}}]},
        label("0", 28, w=140, h=48, name="Amount", ax=0.6, oid="level18_coin_text")]},
    ui_button("level18_costume", "Costume", 0, 1, 112, -112, "Costume", [call("level18_parade_hud", "charactercanvon", "shopbtn")]),
    tip, panel]}
data = level(n, "Flag day: the parade", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "hud_objectives",
                                         "hud_pause", "hud_pop", "hud_timer_panel", "monster", "player_camera", "vehicle",
                                         "vehicles_camera"], [
    {"id": "level18_start", "name": "Start", "transform": {"position": [0, 0.75, -48]}},
    {"id": "level18_vehicle_start", "name": "VehicleStart", "transform": {"position": [0, 0.75, -48]}},
    manager(n, "Flag day! Lead the parade: drive through the three flag gates to the grandstand in time, then watch the flag go up.",
            [("SitInCar", "Take the wheel of the parade car", 30), ("DriveParade", "Drive through the flag gates", 35),
             ("ReachStand", "Stop at the grandstand", 20), ("WatchFlag", "Watch the flag go up", 25)], ldtime=9),
    crowd, flags, arches, grandstand, chain, ceremony, parade_hud])
data["object"]["children"][2]["components"][0]["fields"]["PlayerStartState"] = "onRide"
write(sys.argv[1], data)
