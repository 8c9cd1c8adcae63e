import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 14
room = {"name": "Bathroom", "children": [
    mesh("Floor", (0, 0.02, 0), (8, 0.04, 8), "cube", (0.25, 0.3, 0.4)),
    mesh("WallBack", (0, 2, 4), (8, 4, 0.2), "cube", (0.2, 0.24, 0.35)),
    mesh("WallLeft", (-4, 2, 0), (0.2, 4, 8), "cube", (0.18, 0.22, 0.32)),
    mesh("WallRight", (4, 2, 0), (0.2, 4, 8), "cube", (0.18, 0.22, 0.32)),
    mesh("Window", (0, 2.6, 3.88), (2, 1.2, 0.05), "cube", (0.05, 0.07, 0.2)),
    mesh("Moon", (0.5, 2.9, 3.85), (0.3, 0.3, 0.05), "sphere", (1, 0.95, 0.7)),
    mesh("Tub", (0, 0.5, 2), (3.2, 1, 1.6), "cube", (0.95, 0.95, 1)),
    mesh("Water", (0, 0.95, 2), (2.9, 0.05, 1.3), "cube", (0.4, 0.7, 1)),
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
data = level(n, "Bath time at night", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level14_start", "name": "Start", "transform": {"position": [0, 1.5, -1.5]}},
    {"id": "level14_vehicle_start", "name": "VehicleStart", "transform": {"position": [0, 0.75, -12]}},
    room, bath,
    manager(n, "It is late and the monster is muddy. Give it a bath: shampoo, soap, then the towel.",
            [("Shampoo", "Wash the hair with shampoo", 30), ("Soap", "Soap all over", 30), ("Towel", "Dry off with the towel", 30)])])
write(sys.argv[1], data)
