import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 17
# A collider takes its object's scale: these sizes are of the unscaled mesh.
def box(size, trigger=True):
    return {"type": "BoxCollider", "fields": {"isTrigger": trigger, "size": list(size)}}
jogger_anim = anim(["bana"], {"bana": "Slip"})
monster_ref = {"ref": "monster"}
park = {"name": "Park", "children": [
    mesh("Lawn", (0, 0.02, 0), (40, 0.04, 40), "cube", (0.35, 0.65, 0.3)),
    mesh("Path", (0, 0.05, 0), (4, 0.02, 36), "cube", (0.75, 0.7, 0.6)),
    mesh("Merry", (-8, 0.3, 4), (4, 0.2, 4), "cylinder", (0.9, 0.3, 0.3), extra=[{"type": "rotate", "fields": {"speed": 40}}]),
    mesh("Windmill", (8, 3, 6), (0.3, 3, 0.3), "cube", (0.9, 0.9, 0.9), extra=[{"type": "rotate", "fields": {"speed": 90}}]),
    mesh("Balloon", (6, 1.5, -4), (0.8, 1, 0.8), "sphere", (1, 0.2, 0.5),
         extra=[{"type": "Rigidbody", "fields": {"useGravity": False}}, {"type": "balon", "fields": {"thrust": 1.5}},
                {"type": "Lookat", "fields": {"destroytime": 20}}]),
    mesh("Sign", (-3, 1.5, -10), (1.5, 1, 0.1), "cube", (1, 0.9, 0.3), extra=[{"type": "LookAtCamera", "fields": {"lookOnlyOnAwake": False}}]),
    # The jogger's run ends on the banana skin the monster pushes her way.
    mesh("Jogger", (0, 1, 8), (0.8, 1, 0.8), "capsule", (0.3, 0.4, 0.9), oid="level17_jogger", extra=[jogger_anim]),
    {"id": "level17_laugh", "name": "Laugh", "active": False, "transform": {"position": [0, 3, 8]}},
    {"name": "JoggerFeet", "transform": {"position": [0, 0.5, 8]}, "components": [
        box((2, 1, 2)), {"type": "ballroll", "fields": {"ped": {"ref": "level17_jogger"}, "laugh": {"ref": "level17_laugh"}}}]},
    mesh("BananaSkin", (0, 0.3, 2), (0.6, 0.2, 0.6), "cube", (1, 0.9, 0.1), oid="level17_banana",
         extra=[{"type": "Rigidbody", "fields": {"useGravity": True}}, box((1, 1, 1), False),
                {"type": "ballmove", "fields": {"myplayer": monster_ref}}]),
    # The slippery patch swaps the walking boy for his slipping double.
    mesh("Patch", (-4, 0.06, -2), (3, 0.02, 3), "cube", (0.5, 0.8, 0.95), extra=[
        box((1, 100, 1)), {"type": "slip", "fields": {"walkingplayer": {"ref": "level17_boy"}, "sliperplayer": {"ref": "level17_boy_slip"}}}]),
    mesh("Boy", (-4, 1, -4), (0.6, 0.8, 0.6), "capsule", (0.9, 0.6, 0.2), oid="level17_boy"),
    mesh("BoySlipping", (-4, 0.4, -2), (0.6, 0.4, 1.2), "capsule", (0.9, 0.6, 0.2), oid="level17_boy_slip", active=False),
    mesh("Footprint", (0, -5, 0), (0.3, 0.02, 0.5), "cube", (0.25, 0.2, 0.15), oid="level17_footprint"),
    {"id": "level17_feet", "name": "Feet", "transform": {"position": [0, 0.06, -12]}},
    {"name": "Trail", "transform": {"position": [0, 1, -12]}, "components": [box((4, 2, 4)),
        {"type": "footstepsinitiate", "fields": {"footprint": {"ref": "level17_footprint"},
         "feetposition": {"ref": "level17_feet", "component": "Transform"}, "feetrot": {"ref": "level17_feet", "component": "Transform"}}}]},
    # The gate out wins; the pond loses.
    mesh("Gate", (0, 1.5, 17), (4, 3, 0.5), "cube", (0.4, 0.8, 0.4), extra=[box((1, 1, 4)),
        {"type": "Lvl6scr", "fields": {"gamemanager": {"ref": "gm"}, "go": True}}]),
    mesh("Pond", (10, 0.05, -10), (5, 0.05, 5), "cylinder", (0.2, 0.4, 0.8), extra=[box((1, 40, 1)),
        {"type": "Lvl6scr", "fields": {"gamemanager": {"ref": "gm"}, "go": False}}]),
]}
data = level(n, "The slippery park", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level17_start", "name": "Start", "transform": {"position": [0, 1.5, -14]}},
    {"id": "level17_vehicle_start", "name": "VehicleStart", "transform": {"position": [14, 0.75, -14]}},
    park,
    manager(n, "The park is slippery today! Push the banana skin under the jogger or run out by the gate, and keep out of the pond.",
            [("Slip", "Make the jogger slip or leave by the gate", 90)])])
write(sys.argv[1], data)
