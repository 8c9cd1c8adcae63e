import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 16
# The school yard: a teacher walks the middle; the two men stand by the back wall, the cage spot
# and the police phone in the far left corner.
def box(size, trigger=True):
    return {"type": "BoxCollider", "fields": {"isTrigger": trigger, "size": list(size)}}
def sound(oid, name, clip, active=True, loop=False, volume=1):
    o = {"id": oid, "name": name, "components": [{"type": "AudioSource", "fields": {
        "clip": {"asset": f"sounds/{clip}.wav"}, "loop": loop, "playOnAwake": True, "volume": volume}}]}
    if not active: o["active"] = False
    return o
def panel(oid, name, text, ay=0.62, active=False, color=(0.1, 0.25, 0.45, 0.9), w=900, h=110):
    o = {"id": oid, "name": name, "components": [rect(0.5, ay, w, h), {"type": "Image", "fields": {"color": list(color)}}],
         "children": [label(text, 28, w=w - 40, h=h)]}
    if not active: o["active"] = False
    return o
def person(name, pos, tint, oid=None, extra=(), children=(), tag=None, active=True):
    """Someone of the pedestrian model, standing on the ground with its middle at `pos`."""
    o = {"name": name, "transform": {"position": list(pos)}, "components": list(extra), "children": [
        {"name": "Model", "transform": {"position": [0, -1, 0]}, "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"model": {"asset": "models/pedestrian.glb"},
             "material": {"shader": "Standard", "color": list(tint)}}},
            {"type": "Animator", "fields": {"controller": {"layers": [{"defaultState": "Idle", "states": [
                {"name": "Idle", "clip": "idle", "length": 2, "loop": True}]}]}}}]}] + list(children)}
    if oid: o["id"] = oid
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    return o
monster = {"ref": "monster"}
walker_anim = {"type": "Animator", "fields": {"controller": {"parameters": [{"name": "x", "type": "float"}, {"name": "y", "type": "float"}],
               "layers": [{"states": [{"name": "Idle", "loop": True}]}]}}}

yard = {"name": "Yard", "children": [
    mesh("Floor", (0, 0.02, 2), (28, 0.04, 32), "cube", (0.62, 0.62, 0.6)),
    mesh("Lines", (0, 0.05, -3), (14, 0.02, 0.15), "cube", (1, 1, 1)),
    mesh("SchoolWall", (0, 3, 18.5), (28, 6, 1), "cube", (0.85, 0.7, 0.5), extra=[box((1, 1, 1), False)]),
    mesh("Door", (6, 1.5, 17.9), (2.4, 3, 0.2), "cube", (0.4, 0.25, 0.15)),
    mesh("FenceLeft", (-14.2, 1, 2), (0.3, 2, 32), "cube", (0.3, 0.5, 0.3), extra=[box((1, 1, 1), False)]),
    mesh("FenceRight", (14.2, 1, 2), (0.3, 2, 32), "cube", (0.3, 0.5, 0.3), extra=[box((1, 1, 1), False)]),
    mesh("Bench", (8, 0.4, 9), (3, 0.8, 0.8), "cube", (0.55, 0.35, 0.2), extra=[box((1, 1, 1), False)]),
    {"name": "Tree", "transform": {"position": [10, 0, -8]}, "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"model": {"asset": "models/tree.glb"}, "material": {"shader": "Standard", "color": [1, 1, 1]}}}]}]}

# The yard teacher: the difficulty mode sets how close she lets the monster come.
route = {"name": "TeacherRoute", "children": [
    {"id": "level16_route0", "name": "Point0", "transform": {"position": [-3, 0, -3]}},
    {"id": "level16_route1", "name": "Point1", "transform": {"position": [3, 0, -3]}}]}
teacher = {"id": "level16_teacher", "name": "YardTeacher", "transform": {"position": [0, 0, -3]}, "components": [
    {"type": "NavMeshAgent", "fields": {"speed": 1.5}},
    {"type": "Animator", "fields": {"controller": {"parameters": [{"name": "talk", "type": "trigger"}, {"name": "x", "type": "float"},
        {"name": "y", "type": "float"}], "layers": [{"states": [{"name": "Idle", "loop": True}]}]}}},
    {"type": "teachercaught11", "fields": {
        "teacher": {"ref": "level16_teacher"}, "mplayer": monster, "fAILSOUND": {"ref": "level16_steps"},
        "failcam": {"ref": "level16_failcam"}, "failpopup": {"ref": "level16_failcam"},
        "points": [{"ref": "level16_route0", "component": "Transform"}, {"ref": "level16_route1", "component": "Transform"}],
        "MoveToStart": True, "playerrespwanposition": {"ref": "level16_start", "component": "Transform"}}}],
    "children": [
        {"name": "Model", "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"model": {"asset": "models/teacher.glb"}, "material": {"shader": "Standard", "color": [1, 1, 1]}}},
            {"type": "Animator", "fields": {"controller": {"layers": [{"defaultState": "Walk", "states": [
                {"name": "Walk", "clip": "walk", "length": 1, "loop": True}]}]}}}]},
        sound("level16_steps", "Footsteps", "step", loop=True, volume=0.4)]}
# Her failure screen is one object, camera and "Try again" together, so each catch shows it again.
failcam = {"id": "level16_failcam", "name": "FailCamera", "active": False,
           "transform": {"position": [0, 7, -12], "rotation": [30, 0, 0]}, "components": [{"type": "Camera", "fields": {"depth": 5}}],
           "children": [{"name": "CaughtCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 60}}, full()], "children": [
               label("The teacher caught you! Back to the gate.", 40, w=1000, h=80, name="Caught", ay=0.8),
               button("level16_resume", "Resume", 0.5, 0.15, "Try again", [call("level16_teacher", "teachercaught11", "onfailresume")],
                      color=(0.3, 0.75, 0.35, 1), w=320, h=96)]}]}

# The thief has the yellow bag and a red cap; the other man only stands by.
# The monster shoves him along by walking into him, inside the yard.
area = {"id": "level16_area", "name": "YardArea", "transform": {"position": [0, 0, 2], "scale": [26.5, 1, 31]}}
thief = person("Thief", (-2, 1, 8), (1, 0.82, 0.8), oid="level16_thief", tag="ped", extra=[
    {"type": "Pushable", "fields": {"pusher": {"ref": "monster", "component": "Transform"}, "reach": 1.6,
     "area": {"ref": "level16_area", "component": "Transform"}}}], children=[
    mesh("Cap", (0, 0.95, 0), (0.45, 0.12, 0.45), "cylinder", (0.9, 0.1, 0.1)),
    mesh("Bag", (0.45, 0, 0.1), (0.3, 0.4, 0.15), "cube", (1, 0.85, 0.1))])
other = person("Bystander", (2, 1, 8), (0.75, 0.82, 1), extra=[{"type": "CapsuleCollider", "fields": {"radius": 0.45, "height": 2}}], children=[
    mesh("Coat", (0, 0.2, 0), (0.62, 0.55, 0.42), "cube", (0.15, 0.3, 0.85))])

# Step 1: by the two men, the answer buttons.
answers = {"id": "level16_answers", "name": "Answers", "active": False, "components": [
    rect(0.5, 0.72, 980, 250), {"type": "Image", "fields": {"color": [0.1, 0.2, 0.35, 0.85]}}, {"type": "Button", "fields": {"onClick": []}}],
    "children": [
        label("Who took the bag?", 36, w=900, h=60, name="Question", ay=0.85),
        button("level16_right", "RedCap", 0.22, 0.35, "The red cap", [call("level16_identify", "pedofilesidentify", "rightbtn")],
               color=(0.95, 0.55, 0.5, 1), w=300, h=100, size=32),
        button("level16_wrong", "BlueCoat", 0.56, 0.35, "The blue coat", [call("level16_identify", "pedofilesidentify", "wrongbtn")],
               color=(0.55, 0.7, 1, 1), w=300, h=100, size=32),
        button("level16_hint", "Hint", 0.86, 0.35, "Hint", [call("level16_identify", "pedofilesidentify", "Tipp")],
               color=(1, 0.85, 0.3, 1), w=180, h=100, size=32)]}
step1 = {"id": "level16_step1", "name": "Step1Identify", "components": [
    {"type": "MissionStage", "fields": {"taskName": "Identify", "next": {"ref": "level16_step2"}}}], "children": [
    {"id": "level16_identify", "name": "Suspects", "transform": {"position": [0, 1.5, 8]}, "components": [
        box((9, 3, 5)),
        {"type": "pedofilesidentify", "fields": {"btn": {"ref": "level16_answers", "component": "Button"},
            "Tip": {"ref": "level16_tip"}, "canvass": {"ref": "level16_canvas1"}, "moralimage": {"ref": "level16_lesson1"}}}]},
    canvas("IdentifyCanvas", [answers,
        panel("level16_tip", "Tip", "A pupil saw him: the man who took the bag wears a red cap.", 0.45, color=(0.35, 0.3, 0.05, 0.9))],
        order=3, oid="level16_canvas1") | {"active": False}]}

# Step 2: push the thief onto the yellow spot and keep out of the red ring yourself.
step2 = {"id": "level16_step2", "name": "Step2Cage", "active": False, "components": [
    {"type": "MissionStage", "fields": {"taskName": "Cage", "next": {"ref": "level16_step3"},
     "onDone": [call("level16_spot", "cageon", "cageoon"), call("level16_thief", "Pushable", "Settle")]}}], "children": [
    {"id": "level16_spot", "name": "CageSpot", "transform": {"position": [-9, 1, 11]}, "components": [
        box((1, 2, 1)),
        {"type": "cageon", "fields": {
            "cubep": {"ref": "level16_spot", "component": "Transform"}, "pedop": {"ref": "level16_thief", "component": "Transform"},
            "mplayer": {"ref": "monster", "component": "Transform"}, "eventcam": {"ref": "event_camera"},
            "laugh": {"ref": "level16_cheer"}, "moral": {"ref": "level16_lesson2"}, "gameplaymusic": {"ref": "level_music"},
            "cage": {"ref": "level16_cage"}, "myPlayer": monster}}],
     "children": [mesh("Spot", (0, -0.95, 0), (2, 0.03, 2), "cylinder", (1, 0.85, 0.1)),
                  mesh("CageFloor", (0, -0.93, 0), (1, 0.03, 1), "cube", (0.45, 0.4, 0.3)),
                  mesh("Ring", (0, -0.97, 0), (6, 0.02, 6), "cylinder", (0.9, 0.2, 0.2))]},
    canvas("CageCanvas", [panel("level16_lesson1", "Lesson", "Well spotted: the red cap has the bag! Walk into him to push him onto the yellow spot, then step out of the red ring.")], order=3)]}

# Step 3: the cage drops, the monster calls the police at the phone, and they take the thief.
bars = [mesh(f"Bar{i}", (-9 + 0.8 * dx, 1.2, 11 + 0.8 * dz), (0.08, 1.2, 0.08), "cylinder", (0.35, 0.35, 0.4))
        for i, (dx, dz) in enumerate([(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)])]
cage = {"id": "level16_cage", "name": "Cage", "active": False, "children": bars + [
    mesh("Roof", (-9, 2.45, 11), (1.8, 0.1, 1.8), "cube", (0.35, 0.35, 0.4))]}
police = {"id": "level16_police", "name": "Police", "active": False, "children": [
    {"name": "PoliceCar", "transform": {"position": [-10, 0.75, 15.5], "rotation": [0, 90, 0]}, "children": [
        {"name": "Model", "transform": {"position": [0, -0.75, 0]}, "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"model": {"asset": "models/car.glb"}, "material": {"shader": "Standard", "color": [0.2, 0.3, 0.9]}}}]},
        mesh("Light", (0, 1.2, 0), (0.5, 0.2, 0.25), "cube", (0.2, 0.5, 1))]},
    person("Officer", (-7.5, 1, 15), (0.3, 0.35, 0.7)),
    {"id": "level16_led_goal", "name": "ByTheCar", "transform": {"position": [-8.5, 0, 14.5]}},
    person("ThiefLedAway", (-9, 1, 11), (1, 0.82, 0.8), oid="level16_led", extra=[
        {"type": "NavMeshAgent", "fields": {"speed": 1.2, "baseOffset": 1}}, walker_anim,
        {"type": "NM_MoveToDes", "fields": {"goal": {"ref": "level16_led_goal", "component": "Transform"}}}], children=[
        mesh("Cap", (0, 0.95, 0), (0.45, 0.12, 0.45), "cylinder", (0.9, 0.1, 0.1))])]}
step3 = {"id": "level16_step3", "name": "Step3Police", "active": False, "components": [
    {"type": "MissionStage", "fields": {"taskName": "Police"}}], "children": [
    mesh("PolicePhone", (-3, 1.1, 14), (0.5, 2.2, 0.5), "cube", (0.15, 0.25, 0.7), extra=[box((1, 1, 1), False)]),
    {"id": "level16_phone", "name": "PhoneArea", "transform": {"position": [-3, 1.5, 13]}, "components": [
        box((4, 3, 4)),
        {"type": "followeroff", "fields": {
            "policebtn": {"ref": "level16_call"}, "policesoundobj": {"ref": "level16_siren"}, "gameplaymusic": {"ref": "level_music"},
            "pedosit": {"ref": "level16_thief"}, "pedorun": {"ref": "level16_police"}, "myplayer": monster,
            "moral": {"ref": "level16_lesson3"}}}]},
    sound("level16_cheer", "Cheer", "cheer", active=False),
    sound("level16_siren", "Siren", "siren", active=False, loop=True, volume=0.6),
    canvas("PoliceCanvas", [
        panel("level16_lesson2", "Locked", "He is locked in! Walk to the blue phone and call the police."),
        button("level16_call", "CallPolice", 0.5, 0.55, "Call the police", [call("level16_phone", "followeroff", "policesound")],
               color=(0.4, 0.6, 1, 1), w=420, h=120, active=False),
        panel("level16_lesson3", "Lesson", "Well done! When something is wrong, tell a grown-up or call the police.", 0.45)], order=3)]}

data = level(n, "The suspect", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "level_music", "monster",
                                "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level16_start", "name": "Start", "transform": {"position": [0, 1.5, -11]}},
    {"id": "level16_vehicle_start", "name": "VehicleStart", "transform": {"position": [10, 0.75, -13]}},
    yard, area, route, teacher, failcam, thief, other, cage, police, step1, step2, step3,
    manager(n, "A bag was taken in the school yard! Slip past the teacher, find out who took it, "
               "push him onto the cage spot, call the police.",
            [("Identify", "Find out who took the bag", 60), ("Cage", "Push the thief onto the yellow spot", 60),
             ("Police", "Call the police", 30)], ldtime=8)])
write(sys.argv[1], data)
