import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
from people import model
n = 9
def houses(i, colors):
    return {"id": f"level9_houses{i}", "name": f"Houses{i}", "active": i == 0, "children": [
        mesh(f"House{k}", (x, 2, 12), (4, 4, 4), "cube", colors[k % 2]) for k, x in enumerate((-12, -6, 6, 12))]}
street = {"id": "level9_street", "name": "Street", "components": [
    {"type": "changehouse", "fields": {"houses": [{"ref": f"level9_houses{i}"} for i in range(3)]}}],
    "children": [houses(0, [(0.9, 0.8, 0.6), (0.7, 0.5, 0.4)]), houses(1, [(0.6, 0.8, 0.9), (0.9, 0.9, 0.9)]),
                 houses(2, [(0.95, 0.6, 0.7), (1, 0.85, 0.3)])]}
costumes = [{"asset": "materials/dancer_costume.json"}, {"asset": "materials/dancer_costume2.json"}]
dancers = [{"name": f"Dancer{i}", "transform": {"position": [-6 + 3 * i, 1, 9], "scale": [0.8, 1, 0.8]},
            "children": [model("pedestrian", -1.0, (0.8, 1, 0.8), clip="talk", material=costumes[i % 2])]}
           for i in range(5)]
day = {"id": "level9_day", "name": "EmptyStage", "children": [
    mesh("Boards", (0, 0.3, 5), (8, 0.6, 5), "cube", (0.45, 0.35, 0.3)),
    mesh("Sign", (0, 3, 7.6), (6, 1.2, 0.2), "cube", (0.8, 0.8, 0.8))]}
keys = [("Left", (1, 0.35, 0.35, 1)), ("Up", (0.35, 0.9, 0.4, 1)), ("Down", (0.35, 0.6, 1, 1)), ("Right", (1, 0.85, 0.2, 1))]
contest = {"id": "level9_contest", "name": "Contest", "active": False, "children": [
    mesh("Stage", (0, 0.3, 5), (8, 0.6, 5), "cube", (0.6, 0.1, 0.5)),
    mesh("LightA", (-3.5, 3.5, 7), (0.6, 0.6, 0.6), "sphere", (1, 0.3, 0.3)),
    mesh("LightB", (0, 3.8, 7), (0.6, 0.6, 0.6), "sphere", (0.3, 1, 0.3)),
    mesh("LightC", (3.5, 3.5, 7), (0.6, 0.6, 0.6), "sphere", (0.3, 0.5, 1)),
    mesh("Banner", (0, 5, 7.6), (8, 1.2, 0.2), "cube", (1, 0.85, 0.2)),
    {"name": "Crowd", "components": [{"type": "lvl1scr", "fields": {
        "chmats": costumes, "chtexts": [{"asset": "sprites/button.png"}, {"asset": "sprites/bar.png"}]}}],
     "children": dancers},
    {"id": "level9_dance", "name": "DanceGame", "components": [{"type": "Lvl7scr", "fields": {
        "gamemanager": {"ref": "gm"}, "AM": {"ref": "audio", "component": "AudioManager"},
        "buttons": [{"ref": f"level9_key{i}", "component": "Button"} for i in range(4)],
        "livesnscore": [{"ref": "level9_lives", "component": "Text"}, {"ref": "level9_score", "component": "Text"}],
        "playeranimator": {"ref": "monster", "component": "Animator"}}}],
     "children": [canvas("DanceCanvas", [
         label("Press the lit button before the next one lights!", 32, w=1000, h=60, name="Hint", ay=0.92),
         label("Lives", 30, w=200, h=50, name="LivesCaption", ax=0.15, ay=0.85),
         label("3", 60, (1, 0.4, 0.4, 1), w=200, h=80, name="Lives", ax=0.15, ay=0.76, oid="level9_lives"),
         label("Score", 30, w=200, h=50, name="ScoreCaption", ax=0.85, ay=0.85),
         label("0", 60, (1, 0.9, 0.2, 1), w=200, h=80, name="Score", ax=0.85, ay=0.76, oid="level9_score"),
         *[button(f"level9_key{i}", nm, 0.29 + 0.14 * i, 0.45, nm.upper(), [call("level9_dance", "Lvl7scr", f"dance{i}")],
                  color=c, w=170, h=170) for i, (nm, c) in enumerate(keys)]])]}]}
swap = {"name": "StageArrival", "transform": {"position": [0, 1.5, 1]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 3, 3]}},
    {"type": "changeenv", "fields": {"tagname": "Player", "env1": {"ref": "level9_day"}, "env2": {"ref": "level9_contest"}}}]}
cp = door(n, "level9_stage", "StageCheckpoint", (0, 1.5, 1), "ReachStage", [])
cp["children"] = cp["children"][:1]
data = level(n, "The dance contest", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level9_start", "name": "Start", "transform": {"position": [0, 1.5, -16]}},
    {"id": "level9_vehicle_start", "name": "VehicleStart", "transform": {"position": [6, 0.75, -13]}},
    street, day, contest, swap, cp,
    manager(n, "The dance contest is on! Get to the stage and dance: press the lit button in time.",
            [("ReachStage", "Get to the stage", 60), ("Dance", "Win the dance: 10 points", 90)])])
write(sys.argv[1], data)
