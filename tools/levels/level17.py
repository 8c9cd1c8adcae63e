import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 17
# A collider takes its object's scale: these sizes are of the unscaled mesh.
def box(size, trigger=True):
    return {"type": "BoxCollider", "fields": {"isTrigger": trigger, "size": list(size)}}
def kinematic():
    return {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}
jogger_anim = anim(["bana"], {"bana": "Slip"})
monster_ref = {"ref": "monster"}
# The footprints lead from the start round the pond side of the lawn to the windmill; each print
# is its own placer, so the trail shows whole once they start (10 s into the scene, every 3 s).
trail = [((2, -11), 20), ((4.5, -8), 35), ((6.5, -5), 20), ((7.5, -2), 5)]
prints = []
for i, ((x, z), yaw) in enumerate(trail):
    fid = f"level17_feet{i}"
    prints.append({"id": fid, "name": f"Feet{i}", "transform": {"position": [x, 0.07, z], "rotation": [0, yaw, 0]}})
    prints.append({"name": f"Prints{i}", "transform": {"position": [x, 1, z]}, "components": ([box((2, 2, 2))] if i == 0 else []) + [
        {"type": "footstepsinitiate", "fields": {"footprint": {"ref": "level17_footprint"},
         "feetposition": {"ref": fid, "component": "Transform"}, "feetrot": {"ref": fid, "component": "Transform"}}}]})
park = {"name": "Park", "children": [
    mesh("Lawn", (0, 0.02, 0), (25, 0.04, 40), "cube", (0.35, 0.65, 0.3)),
    mesh("Path", (0, 0.05, 0), (4, 0.02, 36), "cube", (0.75, 0.7, 0.6)),
    mesh("Hedge", (-12.5, 0.8, 0), (0.8, 1.6, 40), "cube", (0.2, 0.45, 0.2), extra=[box((1, 1, 1), False)]),
    mesh("HedgeEast", (12.5, 0.8, 0), (0.8, 1.6, 40), "cube", (0.2, 0.45, 0.2), extra=[box((1, 1, 1), False)]),
    # The spinners: a merry-go-round, a windmill's sails and, on the screen, a spinning star.
    mesh("Merry", (-8, 0.3, 12), (4, 0.2, 4), "cylinder", (0.9, 0.3, 0.3), extra=[{"type": "rotate", "fields": {"speed": 40}}],
         ),
    # A girl rides the merry-go-round; her friend waiting by it hops on as she comes round, unless
    # a ball kicked into the spot first has scared the game off.
    {"name": "MerryRide", "transform": {"position": [-8, 0, 12]}, "components": [{"type": "rotate", "fields": {"speed": 40}}], "children": [
        {"name": "Girl", "tag": "g", "transform": {"position": [0, 1, 1.6], "scale": [0.5, 0.7, 0.5]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "capsule", "material": {"shader": "Standard", "color": [0.95, 0.4, 0.7]}}},
            box((1, 2, 1)), kinematic()]}]},
    mesh("Friend", (-8, 0.75, 9.3), (0.5, 0.7, 0.5), "capsule", (0.7, 0.4, 0.95), oid="level17_friend"),
    {"name": "HopOn", "transform": {"position": [-8, 1, 10.4]}, "components": [box((1.2, 2, 1.2)),
        {"type": "setoff", "fields": {"boy": {"ref": "level17_boy"}, "girl": {"ref": "level17_friend"}}}]},
    mesh("WindmillMast", (10.5, 2.5, 1.5), (0.4, 5, 0.4), "cube", (0.9, 0.9, 0.9)),
    {"name": "Windmill", "transform": {"position": [10.5, 5, 1.2]}, "components": [{"type": "rotate", "fields": {"speed": 90}}], "children": [
        mesh("SailA", (0, 0, 0), (0.4, 0.05, 4), "cube", (0.95, 0.95, 0.95)),
        mesh("SailB", (0, 0, 0), (4, 0.05, 0.4), "cube", (0.95, 0.95, 0.95))]},
    mesh("Balloon", (-2, 1.5, -10), (0.8, 1, 0.8), "sphere", (1, 0.2, 0.5),
         extra=[{"type": "Rigidbody", "fields": {"useGravity": False, "mass": 1, "drag": 1.5}}, {"type": "balon", "fields": {"thrust": 0.6, "rb": {"ref": "level17_balloon", "component": "Rigidbody"}}},
                {"type": "Lookat", "fields": {"head": {"ref": "level17_balloon"}, "destroytime": 40}}], oid="level17_balloon"),
    mesh("Sign", (-3, 1.6, -9), (1.6, 1, 0.1), "cube", (1, 0.9, 0.3), extra=[{"type": "LookAtCamera", "fields": {"lookAtCamera": {"ref": "player_camera", "component": "Camera"}, "lookOnlyOnAwake": False}}],
         ),
    # A ball to kick about on the way.
    mesh("Ball", (-2, 0.45, -12), (0.8, 0.8, 0.8), "sphere", (1, 1, 1), extra=[
        {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "Rigidbody", "fields": {"mass": 0.5, "drag": 0.5}},
        {"type": "ballmove", "fields": {"myplayer": monster_ref}},
        {"type": "pushable", "fields": {"player": monster_ref, "rb": {"ref": "level17_ball", "component": "Rigidbody"}, "speed": 7}}], oid="level17_ball"),
    # The jogger's run ends on the banana skin the monster pushes her way.
    mesh("Jogger", (0, 1, 9), (0.8, 1, 0.8), "capsule", (0.3, 0.4, 0.9), oid="level17_jogger", extra=[jogger_anim]),
    {"id": "level17_laugh", "name": "Laugh", "active": False, "transform": {"position": [0, 3, 9]}, "children": [
        mesh("Ha", (0, 0, 0), (1.2, 0.6, 0.1), "cube", (1, 0.95, 0.2), extra=[{"type": "LookAtCamera", "fields": {"lookAtCamera": {"ref": "player_camera", "component": "Camera"}, "lookOnlyOnAwake": False}}])]},
    {"id": "level17_jogger_feet", "name": "JoggerFeet", "active": False, "transform": {"position": [0, 0.5, 9]}, "components": [
        box((4, 1, 3)), {"type": "ballroll", "fields": {"ped": {"ref": "level17_jogger"}, "moral": {"ref": "level17_laugh"}, "laugh": {"ref": "level17_laugh"}}}]},
    mesh("BananaSkin", (0, 0.3, 4), (0.6, 0.2, 0.6), "cube", (1, 0.9, 0.1), oid="level17_banana", active=False,
         extra=[{"type": "Rigidbody", "fields": {"useGravity": True, "mass": 0.3}},
                # Taller than the skin it is, so the monster's feet meet it and do not step over.
                {"type": "BoxCollider", "fields": {"size": [1.4, 5, 1.4], "center": [0, 2, 0]}},
                {"type": "ballmove", "fields": {"myplayer": monster_ref}},
                {"type": "pushable", "fields": {"player": monster_ref, "rb": {"ref": "level17_banana", "component": "Rigidbody"}}}]),
    # The slippery patch swaps the boy circling the merry-go-round for his slipping double.
    mesh("Patch", (-9, 0.06, 0), (3, 0.02, 3), "cube", (0.5, 0.8, 0.95), extra=[
        box((1, 100, 1)), {"type": "slip", "fields": {"walkingplayer": {"ref": "level17_boy"}, "sliperplayer": {"ref": "level17_boy_slip"}}}]),
    {"name": "BoyRound", "transform": {"position": [-9, 0, 3]}, "components": [{"type": "rotate", "fields": {"speed": 10}}], "children": [
        {"id": "level17_boy", "name": "Boy", "tag": "b", "transform": {"position": [0, 1, 3], "scale": [0.6, 0.8, 0.6]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "capsule", "material": {"shader": "Standard", "color": [0.9, 0.6, 0.2]}}},
            box((1, 2, 1)), kinematic()]}]},
    mesh("BoySlipping", (-9, 0.35, 0), (0.6, 0.35, 1.2), "capsule", (0.9, 0.6, 0.2), rot=(90, 0, 0), oid="level17_boy_slip", active=False),
    mesh("Footprint", (0, -5, 0), (0.35, 0.02, 0.6), "cube", (0.25, 0.2, 0.15), oid="level17_footprint"),
    {"name": "Trail", "children": prints},
    # The gate out wins; the pond loses.
    mesh("Gate", (0, 1.5, 17), (4, 3, 0.5), "cube", (0.4, 0.8, 0.4), oid="level17_gate", active=False, extra=[box((1, 1, 4)),
        {"type": "Lvl6scr", "fields": {"gamemanager": {"ref": "gm"}, "go": True}}]),
    mesh("Pond", (8.5, 0.05, -10), (6, 0.05, 6), "cylinder", (0.2, 0.4, 0.8), extra=[box((1, 40, 1)),
        {"type": "Lvl6scr", "fields": {"gamemanager": {"ref": "gm"}, "go": False}}]),
]}
spinner = canvas("ParkCanvas", [
    {"id": "level17_spinner", "name": "Spinner", "components": [rect(0, 1, 72, 72, 60, -130), {"type": "Image", "fields": {"color": [1, 0.85, 0.1, 1], "shape": "Star", "raycastTarget": False}},
        {"type": "revolveingg", "fields": {"rectComponent": {"ref": "level17_spinner", "component": "RectTransform"}, "rotateSpeed": 120}}]},
    {"name": "Watch", "components": [rect(0, 1, 220, 40, 215, -130),
        {"type": "Text", "fields": {"text": "Slippery!", "fontSize": 26, "color": [1, 0.95, 0.6, 1], "alignment": "MiddleLeft", "raycastTarget": False}}]}], order=1)
data = level(n, "The slippery park", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level17_start", "name": "Start", "transform": {"position": [0, 1.5, -14]}},
    {"id": "level17_vehicle_start", "name": "VehicleStart", "transform": {"position": [16, 0.75, 14]}},
    park, spinner,
    door(n, "level17_trail_end", "TrailEnd", (8, 1.5, 1), "Trail", ["level17_banana", "level17_jogger_feet", "level17_gate"]),
    manager(n, "Follow the footprints to the windmill, then push the banana skin under the jogger or run out by the gate. Mind the pond!",
            [("Trail", "Follow the footprints to the windmill", 45), ("Slip", "Push the banana skin under the jogger", 75)])])
for o in park["children"]:
    if o.get("id") == "level17_banana": o["tag"] = "banana"
    if o.get("id") == "level17_ball": o["tag"] = "boxx"
write(sys.argv[1], data)
