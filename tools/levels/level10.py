import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
from people import give_clips, model
n = 10
friend_anim = anim(["yoga", "yoga1", "situps", "push", "circle", "Belly", "Idle"],
                   {"yoga": "Yoga", "yoga1": "Yoga1", "situps": "Situps", "push": "Pushups", "circle": "Circles", "Belly": "Belly"})
# Each friend on a mat of their own.
friends = [{"id": f"level10_friend{i}", "name": f"Friend{i}",
            "transform": {"position": [-5 + 2 * i, 1, 2], "rotation": [0, 0, 0], "scale": [0.8, 1, 0.8]},
            "components": [give_clips(friend_anim)], "children": [model(m, -1.0, (0.8, 1, 0.8), tint=c)]}
           for i, m, c in ((1, "pedestrian", (0.8, 0.9, 1)), (2, "teacher", (1, 0.85, 0.9)), (3, "pedestrian", (0.9, 1, 0.85)))]
gym = {"name": "Gym", "children": [
    mesh("Floor", (0, 0.02, 0), (14, 0.04, 10), "cube", (0.55, 0.4, 0.3)),
    mesh("Mat1", (-3, 0.06, 2), (1.2, 0.04, 2), "cube", (0.2, 0.5, 0.9)),
    mesh("Mat2", (-1, 0.06, 2), (1.2, 0.04, 2), "cube", (0.9, 0.3, 0.4)),
    mesh("Mat3", (1, 0.06, 2), (1.2, 0.04, 2), "cube", (0.3, 0.8, 0.3)),
    mesh("Bench", (3.5, 0.4, -1), (0.8, 0.4, 2), "cube", (0.2, 0.2, 0.2)),
    mesh("Rack", (3.5, 1.2, 0.4), (2.4, 0.1, 0.1), "cylinder", (0.7, 0.7, 0.75), rot=(0, 0, 90)),
    mesh("LongWeight", (3.5, 1.6, -1), (0.12, 1.6, 0.12), "cylinder", (0.8, 0.8, 0.85), rot=(0, 0, 90), oid="level10_longweight", active=False),
    mesh("WallBack", (0, 2, 5), (14, 4, 0.2), "cube", (0.9, 0.88, 0.8)),
] + friends}
stop = lambda: []
warm = {"id": "level10_warmup", "name": "WarmUp", "active": False, "components": [
    {"type": "MiniGameStage", "fields": {"taskName": "WarmUp", "next": {"ref": "level10_training"}}},
    {"type": "joging", "fields": {"AM": {"ref": "audio", "component": "AudioManager"}, "myPlayer": {"ref": "monster"},
        "y1": {"ref": "level10_friend1"}, "y2": {"ref": "level10_friend2"}, "y3": {"ref": "level10_friend3"},
        "GM": {"ref": "level10_warmup"}, "Mask": {"ref": "level10_warm_bar", "component": "Image"}}}],
    "children": [canvas("WarmUpCanvas", [
        label("Warm up! Tap fast to fill the bar", 34, w=900, h=60, name="Hint", ay=0.88),
        *bar("level10_warm_bar", 0.5, 0.78, (0.2, 0.9, 0.3, 1)),
        button("level10_tap", "TapButton", 0.5, 0.25, "TAP!", [call("level10_warmup", "joging", "btn")], w=320, h=220, size=56)])]}
names = [("Situps", "situpss"), ("Pushups", "pushups"), ("Circles", "circless"), ("Belly", "bellys")]
train = {"id": "level10_training", "name": "Training", "active": False, "components": [
    {"type": "MiniGameStage", "fields": {"taskName": "Train", "next": {"ref": "level10_lifting"}}},
    {"type": "forcePT", "fields": {
        "anim": [{"ref": f"level10_friend{i}", "component": "Animator"} for i in (1, 2, 3)],
        "btns": [{"ref": f"level10_train{i}", "component": "Button"} for i in range(4)],
        "score": {"ref": "level10_train_score", "component": "Text"},
        "GM": {"ref": "level10_training"}, "btnsss": {"ref": "level10_train_panel"},
        "controlss": {"ref": "level10_train_hint"}}}],
    "children": [canvas("TrainCanvas", [
        label("Press the lit exercise in time: 100 points", 34, w=900, h=60, name="Hint", ay=0.9, oid="level10_train_hint"),
        label("Score", 30, w=200, h=50, name="ScoreCaption", ax=0.5, ay=0.8),
        label("0", 56, (1, 0.9, 0.2, 1), w=200, h=80, name="Score", ax=0.5, ay=0.72, oid="level10_train_score"),
        {"id": "level10_train_panel", "name": "Panel", "components": [full()], "children": [
            button(f"level10_train{i}", nm, 0.2 + 0.2 * i, 0.25, nm, [call("level10_training", "forcePT", op)],
                   color=(0.3, 0.7, 1, 1), interactable=False) for i, (nm, op) in enumerate(names)]}])]}
lift = {"id": "level10_lifting", "name": "Lifting", "active": False, "components": [
    {"type": "gyn", "fields": {
        "LM": {"ref": "level10_manager", "component": "LevelManager"}, "GM": {"ref": "gm", "component": "GameManager"},
        "AM": {"ref": "audio", "component": "AudioManager"},
        "timeText": {"ref": "level10_hold_time", "component": "Text"},
        "Mask": {"ref": "level10_lift_bar", "component": "Image"}, "myplayer": {"ref": "monster"},
        "btn": {"ref": "level10_weight"}, "btn1": {"ref": "level10_lift_panel"}, "weighlong": {"ref": "level10_longweight"}}}],
    "children": [canvas("LiftCanvas", [
        label("Fill the bar, then press and hold the weight for 10 s", 32, w=1000, h=60, name="Hint", ay=0.9),
        *bar("level10_lift_bar", 0.5, 0.8, (1, 0.5, 0.1, 1)),
        label("10.00", 56, (1, 0.9, 0.2, 1), w=240, h=80, name="HoldTime", ax=0.85, ay=0.62, oid="level10_hold_time"),
        {"id": "level10_lift_panel", "name": "Exercises", "components": [full()], "children": [
            button(f"level10_gym{i}", f"Gym{i}", 0.12 + 0.17 * (i - 1), 0.25, nm, [call("level10_lifting", "gyn", f"gym{i}")], color=(0.4, 0.9, 0.5, 1), w=200)
            for i, nm in ((1, "Curl"), (2, "Squat"), (3, "Bench"), (4, "Row"))]},
        button("level10_weight", "Weight", 0.85, 0.3, "HOLD", [], color=(1, 0.35, 0.3, 1), w=260, h=220, size=52,
               extra=[{"type": "PointerTrigger", "fields": {
                   "onPointerDown": [call("level10_lifting", "gyn", "gym5")],
                   "onPointerUp": [call("level10_lifting", "gyn", "gym5fail")]}},
                   {"type": "btnjog", "fields": {"myplayer": {"ref": "monster"}}}])])]}
data = level(n, "Gym day", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level10_start", "name": "Start", "transform": {"position": [0, 1.5, -16]}},
    {"id": "level10_vehicle_start", "name": "VehicleStart", "transform": {"position": [6, 0.75, -13]}},
    gym, door(n, "level10_door", "GymDoor", (0, 1.5, -6), "ReachGym", ["level10_warmup"]),
    warm, train, lift,
    manager(n, "Gym day! Walk into the gym, warm up, train with your friends and lift the big weight.",
            [("ReachGym", "Walk into the gym", 60), ("WarmUp", "Warm up: tap to fill the bar", 60),
             ("Train", "Press the lit exercises", 120), ("Lift", "Fill the bar and hold the weight", 90)])])
write(sys.argv[1], data)
