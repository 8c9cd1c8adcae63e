import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 14
def shared(name, pos, scale, m, material):
    """A mesh drawn with a material file the night set-up changes for everything that uses it."""
    o = mesh(name, pos, scale, m, (1, 1, 1))
    o["components"][0]["fields"]["material"] = {"asset": f"materials/{material}.json"}
    return o
room = {"name": "Bathroom", "children": [
    shared("Floor", (0, 0.02, 0), (8, 0.04, 8), "cube", "bathroom_floor"),
    shared("WallBack", (0, 2, 4), (8, 4, 0.2), "cube", "bathroom_wall"),
    shared("WallLeft", (-4, 2, 0), (0.2, 4, 8), "cube", "bathroom_wall"),
    shared("WallRight", (4, 2, 0), (0.2, 4, 8), "cube", "bathroom_wall"),
    mesh("Window", (0, 2.6, 3.88), (2, 1.2, 0.05), "cube", (0.05, 0.07, 0.2)),
    mesh("Moon", (0.5, 2.9, 3.85), (0.3, 0.3, 0.05), "sphere", (1, 0.95, 0.7)),
    shared("Tub", (0, 0.5, 2), (3.2, 1, 1.6), "cube", "bathroom_tub"),
    shared("Water", (0, 0.95, 2), (2.9, 0.05, 1.3), "cube", "bathroom_water"),
    mesh("Pot", (-3.2, 0.4, 3.2), (0.7, 0.8, 0.7), "cylinder", (0.7, 0.4, 0.3)),
    shared("Plant", (-3.2, 1.4, 3.2), (1.2, 1.4, 1.2), "sphere", "bathroom_plant"),
    mesh("Lamp", (0, 3.8, 0), (0.5, 0.2, 0.5), "sphere", (1, 0.9, 0.6)),
    mesh("ShampooFoam", (0, 2.6, 2), (1.2, 0.5, 1.2), "sphere", (0.9, 0.6, 1), oid="level14_shampoo", active=False),
    mesh("SoapFoam", (0, 1.4, 2), (2, 0.6, 1.2), "sphere", (1, 1, 1), oid="level14_soap", active=False),
    mesh("TowelOn", (0, 1.8, 1.2), (1.6, 1.6, 0.2), "cube", (1, 0.5, 0.3), oid="level14_towel", active=False)]}
items = [("Shampoo", "level14_btn_shampoo", "PickShmpo", (0.8, 0.5, 1, 1)),
         ("Soap", "level14_btn_soap", "PickSoap", (0.9, 0.95, 1, 1)),
         ("Towel", "level14_btn_towel", "PickTowel", (1, 0.6, 0.35, 1))]
bath = {"id": "level14_bath", "name": "Bath", "components": [
    {"type": "OnclickBoutton", "fields": {
        "Soap": {"ref": "level14_soap"}, "Shampo": {"ref": "level14_shampoo"}, "Towel": {"ref": "level14_towel"},
        "BtnMenuPanel": {"ref": "level14_menu"}, "SoapBtn": {"ref": "level14_btn_soap"},
        "ShampoBtn": {"ref": "level14_btn_shampoo"}, "TowelBtn": {"ref": "level14_btn_towel"}}}],
    "children": [canvas("BathCanvas", [
        {"id": "level14_menu", "name": "Menu", "components": [rect(0.5, 0.85, 900, 70),
            {"type": "Image", "fields": {"color": [0.05, 0.06, 0.12, 0.8]}}],
         "children": [label("Bath time! Shampoo, then soap, then the towel", 32, w=900, h=70, name="Hint")]},
        *[button(oid, nm, 0.3 + 0.2 * i, 0.3, nm.upper(),
                 [call("level14_bath", "OnclickBoutton", op),
                  dict(call("level14_manager", "LevelManager", "TaskCompleted"), argument=nm)],
                 color=c, w=220, h=200, interactable=i == 0) for i, (nm, oid, op, c) in enumerate(items)]])]}
# Night falls as the level starts: the bathroom self-lit against the dark, the plant see-through,
# the sun turned to moonlight and the sky to night. T tries on the monster's pyjamas, V keeps them.
night = {"name": "Night", "components": [
    {"type": "nightmodes", "fields": {
        "env": [{"asset": f"materials/{m}.json"} for m in ("bathroom_floor", "bathroom_wall", "bathroom_tub", "bathroom_water")],
        "trees": {"asset": "materials/bathroom_plant.json"}, "lt": {"ref": "sun", "component": "Light"},
        "lightcolor": [0.3, 0.36, 0.65, 1]}},
    {"type": "changeskybox", "fields": {"secondskybox": {"asset": "materials/night_sky.json"}}}]}
pyjamas = {"id": "level14_pyjamas", "name": "Pyjamas", "components": [
    {"type": "textureforplayer", "fields": {
        "textures": [{"asset": f"textures/pyjamas_{p}.png"} for p in ("plain", "stripes", "stars")],
        "thisOne": "pyjamas", "playerparts": [{"ref": "monster_model"}]}}],
    "children": [canvas("PyjamasCanvas", [
        label("T: try on pyjamas    V: keep them", 26, (0.85, 0.9, 1, 1), w=600, h=44, name="Hint", ay=0.06)])]}
data = level(n, "Bath time at night", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "monster_model", "player_camera", "sun", "vehicle", "vehicles_camera"], [
    {"id": "level14_start", "name": "Start", "transform": {"position": [0, 1.5, -1.5]}},
    {"id": "level14_vehicle_start", "name": "VehicleStart", "transform": {"position": [0, 0.75, -12]}},
    night, room, bath, pyjamas,
    manager(n, "It is late and the monster is muddy. Give it a bath: shampoo, soap, then the towel.",
            [("Shampoo", "Wash the hair with shampoo", 30), ("Soap", "Soap all over", 30), ("Towel", "Dry off with the towel", 30)])])
write(sys.argv[1], data)
