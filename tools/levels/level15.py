import sys; sys.path.insert(0, __import__("os").path.dirname(__file__))
from level_parts import *
n = 15
teacher_anim = {"type": "Animator", "fields": {"controller": {"parameters": [{"name": "a", "type": "trigger"}], "layers": [
    {"defaultState": "Stand", "states": [{"name": "Stand", "loop": True}, {"name": "Teach", "length": 2, "loop": True}],
     "transitions": [{"from": "Stand", "to": "Teach", "conditions": [{"parameter": "a"}], "duration": 0.2}]}]}}}
desks = [mesh(f"Desk{i}", (-3 + 3 * (i % 3), 0.4, -1 + 2.5 * (i // 3)), (1.6, 0.8, 1), "cube", (0.6, 0.45, 0.3)) for i in range(6)]
room = {"name": "Classroom", "children": [
    mesh("Floor", (0, 0.02, 1), (12, 0.04, 10), "cube", (0.7, 0.6, 0.45)),
    mesh("WallBack", (0, 2, 6), (12, 4, 0.2), "cube", (0.85, 0.9, 0.8)),
    mesh("Blackboard", (0, 2.2, 5.85), (5, 1.8, 0.1), "cube", (0.1, 0.3, 0.2)),
    *desks,
    mesh("Teacher", (2.5, 1, 4.5), (0.8, 1, 0.8), "capsule", (0.8, 0.3, 0.5), oid="level15_teacher",
         extra=[teacher_anim, {"type": "teacheranim"}])]}
answers = [button(f"level15_answer{i}", f"Answer{i}", 0.5, 0.56 - 0.14 * i, "", [call("level15_quiz", "Quiz", f"Answer{i}")],
                  color=(0.95, 0.95, 0.85, 1), w=760, h=90, size=30) for i in range(4)]
quiz = {"id": "level15_quiz", "name": "Quiz", "active": False, "components": [
    {"type": "Canvas", "fields": {"sortingOrder": 3}},
    {"type": "Quiz", "fields": {"questions": {"asset": "quizzes/classroom.json"},
        "questionText": {"ref": "level15_question", "component": "Text"},
        "scoreText": {"ref": "level15_quiz_score", "component": "Text"},
        "replyText": {"ref": "level15_reply", "component": "Text"}, "passMark": 3,
        "answerButtons": [{"ref": f"level15_answer{i}", "component": "Button"} for i in range(4)],
        "onPassed": [dict(call("level15_manager", "LevelManager", "TaskCompleted"), argument="Quiz"),
                     dict(call("level15_quiz", "Canvas", "SetEnabled"), argument=0),
                     dict(call("level15_language", "Canvas", "SetEnabled"), argument=1)],
        "onFailed": [call("gm", "GameManager", "onFail")]}}],
    "children": [
        {"name": "Panel", "components": [rect(0.5, 0.5, 900, 640), {"type": "Image", "fields": {"color": [0.1, 0.2, 0.15, 0.92]}}]},
        label("", 36, w=860, h=90, name="Question", ay=0.8, oid="level15_question"),
        label("", 30, (1, 0.9, 0.3, 1), w=300, h=50, name="Reply", ax=0.3, ay=0.92, oid="level15_reply"),
        label("0/4", 30, (1, 0.9, 0.3, 1), w=200, h=50, name="Score", ax=0.72, ay=0.92, oid="level15_quiz_score"),
        *answers]}
flight = {"id": "level15_flight", "name": "QuizCamera", "transform": {"position": [0, 4, -4]}, "components": [
    {"type": "LevelStartCutscene", "enabled": False, "fields": {"cutSceneType": "rotateAround",
        "Target": {"ref": "level15_teacher", "component": "Transform"}, "Speed": 10, "UseLookAt": True}}]}
lesson = {"name": "Lesson", "components": [{"type": "Lvl3scr", "fields": {
    "quizgame": {"ref": "level15_quiz"}, "teacher": {"ref": "level15_teacher"}, "cam": {"ref": "level15_flight"}}}]}
A = "level15_"


def layer(oid, name, children, enabled=True, active=True, order=4, extra=()):
    o = {"id": oid, "name": name, "components": [{"type": "Canvas", "enabled": enabled, "fields": {"sortingOrder": order}}] + list(extra),
         "children": children}
    if not active:
        o["active"] = False
    return o


def picture(oid, name, ax, ay, color=(1, 1, 1, 1), shape="Auto", sprite=None, caption="", size=120, active=True):
    img = {"color": list(color), "shape": shape}
    if sprite:
        img["sprite"] = {"asset": sprite}
    o = {"id": oid, "name": name, "components": [rect(ax, ay, size, size), {"type": "Image", "fields": img},
         {"type": "CanvasGroup"}, {"type": "DraggableImage"}]}
    if caption:
        o["children"] = [label(caption, 26, (0.1, 0.1, 0.1, 1), w=size, h=40)]
    if not active:
        o["active"] = False
    return o


def slot(oid, name, ax, ay, takes, controller, caption, size=150):
    return {"id": oid, "name": name, "components": [rect(ax, ay, size, size),
            {"type": "Image", "fields": {"color": [1, 1, 1, 0.35], "shape": "Rounded"}},
            {"type": "SlotHandler", "fields": {"ControllerObject": {"ref": controller}, "SlottedItem": {"ref": takes}}}],
            "children": [{"name": "Word", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
                 "anchoredPosition": [0, -6], "sizeDelta": [300, 44]}},
                {"type": "Text", "fields": {"text": caption, "fontSize": 30, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}}]}]}


# The boards sit below the HUD's top row (objective, timer, map): from 230 to 700 pixels down.
BOARD_Y, BOARD_H = 0.354, 470
PICTURES_Y, SLOTS_Y = 0.53, 0.27


def start_button(oid, target, comp, text, interactable=True):
    """Covers the board until tapped, so no picture moves before the game starts; it keeps its
    colour while it waits, so the instruction on it reads well."""
    o = button(oid, "TapToStart", 0.5, BOARD_Y, text, [call(target, comp, "TaptooStart")], color=(0.12, 0.22, 0.4, 1),
               w=1220, h=BOARD_H, interactable=interactable, size=40)
    o["components"][2]["fields"]["colors"] = {"disabledColor": [1, 1, 1, 1]}
    o["children"][0]["components"][1]["fields"]["color"] = [1, 1, 1, 1]
    o["children"][0]["components"][0] = rect(0.5, 0.5, 1100, 400)
    return o


def backdrop():
    return {"name": "Backdrop", "components": [rect(0.5, BOARD_Y, 1220, BOARD_H), {"type": "Image", "fields": {"color": [0.1, 0.25, 0.18, 1]}}]}


def heading(text):
    return label(text, 34, (1, 0.9, 0.3, 1), w=1000, h=56, name="Heading", ay=0.65)


# The words of each version of the labelling games; the pictures are the same.
WORDS = {
    "English": {"labels": ["sun", "star", "ball", "box"], "describe": ["apple", "sea", "moon"],
                "labelsInstruction": "Drag each picture onto its word.",
                "describeInstruction": "Drag each picture onto its word, then watch and listen.",
                "labelsTitle": "Name the pictures", "describeTitle": "Pictures that talk"},
    "Arabic": {"labels": ["شمس", "نجمة", "كرة", "صندوق"], "describe": ["تفاحة", "بحر", "قمر"],
               "labelsInstruction": "اسحب كل صورة إلى كلمتها.",
               "describeInstruction": "اسحب كل صورة إلى كلمتها، ثم شاهد واستمع.",
               "labelsTitle": "سمِّ الصور", "describeTitle": "صور تتكلم"},
}
LABEL_PICTURES = [("Sun", "Disc", (1, 0.85, 0.1, 1)), ("Star", "Star", (1, 0.6, 0.1, 1)),
                  ("Ball", "Ring", (0.2, 0.5, 1, 1)), ("Box", "Box", (0.85, 0.25, 0.2, 1))]
DESCRIBED = ["apple", "sea", "moon"]
SLOT_ORDER = [2, 0, 3, 1]  # the words stand in another order than the pictures


def version(lang):
    w, p = WORDS[lang], A + lang.lower() + "_"
    labels_pics = [picture(p + n.lower(), n, 0.2 + 0.2 * i, PICTURES_Y, c, shape) for i, (n, shape, c) in enumerate(LABEL_PICTURES)]
    labels_slots = [slot(p + n.lower() + "_slot", n + "Slot", 0.2 + 0.2 * j, SLOTS_Y, p + n.lower(), p + "labels", w["labels"][k])
                    for j, k in enumerate(SLOT_ORDER) for n in [LABEL_PICTURES[k][0]]]
    labels = {"id": p + "labels", "name": "Labels", "components": [
        {"type": "LabeImage", "enabled": False, "fields": {
            "Language": lang, "Draggables": [{"ref": p + n.lower()} for n, _, _ in LABEL_PICTURES],
            "TaptoStart": {"ref": p + "labels_start", "component": "Button"}, "NextObject": {"ref": p + "describe"},
            "Instruction": w["labelsInstruction"]}}],
        "children": [backdrop(), heading(w["labelsTitle"]), *labels_slots, *labels_pics,
                     start_button(p + "labels_start", p + "labels", "LabeImage", "", interactable=False)]}
    desc_pics = [picture(p + n, n.capitalize(), 0.18 + 0.22 * i, PICTURES_Y, sprite=f"sprites/activities/{n}_0.png") for i, n in enumerate(DESCRIBED)]
    desc_slots = [slot(p + DESCRIBED[k] + "_slot", DESCRIBED[k].capitalize() + "Slot", 0.18 + 0.22 * j, SLOTS_Y, p + DESCRIBED[k], p + "describe",
                       w["describe"][k]) for j, k in enumerate([1, 2, 0])]
    frames = [[{"asset": f"sprites/activities/{n}_{k}.png"} for k in range(6)] for n in DESCRIBED]
    description = {"id": p + "description", "name": "Description", "active": False, "components": [
        rect(0.86, 0.42, 220, 220), {"type": "Image", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}},
        {"type": "FrameSequence", "fields": {"image": {"ref": p + "description", "component": "Image"}, "clips": frames, "framesPerSecond": 6}}]}
    describe = {"id": p + "describe", "name": "Describe", "active": False, "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "LabelImagewithVideo", "fields": {
            "Language": lang, "Draggables": [{"ref": p + n} for n in DESCRIBED],
            "DescriptionEnglishAudio": [{"asset": f"sounds/activities/{n}_en.wav"} for n in DESCRIBED],
            "DescriptionArabicAudio": [{"asset": f"sounds/activities/{n}_ar.wav"} for n in DESCRIBED],
            "DescriptionImage": {"ref": p + "description", "component": "Image"},
            "DescriptionSprites": [{"asset": f"sprites/activities/{n}_0.png"} for n in DESCRIBED],
            "TaptoStart": {"ref": p + "describe_start", "component": "Button"}, "NextObject": {"ref": A + "order"},
            "Instruction": w["describeInstruction"]}}],
        "children": [backdrop(), heading(w["describeTitle"]), *desc_slots, *desc_pics, description,
                     start_button(p + "describe_start", p + "describe", "LabelImagewithVideo", "", interactable=False)]}
    return layer(A + lang.lower(), lang, [labels, describe], enabled=False)


def order():
    boards = []
    sets = [[("Small", 60), ("Middle", 90), ("Big", 120)],
            [("Morning", (1, 0.7, 0.3, 1)), ("Noon", (1, 0.95, 0.2, 1)), ("Night", (0.15, 0.15, 0.5, 1))]]
    captions = [["1", "2", "3"], ["Morning  صباح", "Noon  ظهر", "Night  ليل"]]
    for b, items in enumerate(sets):
        pics, slots = [], []
        for i, (name, v) in enumerate(items):
            pos = [2, 0, 1][i]  # shuffled across the top
            if b == 0:
                pics.append(picture(f"{A}order{b}_{name.lower()}", name, 0.25 + 0.25 * pos, PICTURES_Y, (0.3, 0.8, 1, 1), "Disc", size=v))
            else:
                pics.append(picture(f"{A}order{b}_{name.lower()}", name, 0.25 + 0.25 * pos, PICTURES_Y, v, "Disc"))
            slots.append(slot(f"{A}order{b}_{name.lower()}_slot", name + "Slot", 0.25 + 0.25 * i, SLOTS_Y, f"{A}order{b}_{name.lower()}",
                              A + "order", captions[b][i]))
        title = ["From small to big", "Through the day: morning, noon, night"][b]
        boards.append({"id": f"{A}board{b}", "name": f"Board{b}", "active": False, "components": [full()],
                       "children": [heading(title), *slots, *pics]})
    return layer(A + "order", "Order", [backdrop(), *boards,
        start_button(A + "order_start", A + "order", "PlaceInOrder", "Put them in order\nTap to Start")],
        active=False, extra=[{"type": "PlaceInOrder", "fields": {
            "Order": [{"ref": f"{A}board{b}"} for b in range(2)], "OrderSlotLength": 3,
            "TaptoStart": {"ref": A + "order_start", "component": "Button"}, "NextObject": {"ref": A + "sort"}}}])


SHAPES = [("Circle", "Disc"), ("Star", "Star"), ("Square", "Box")]
SORT_COLOURS = [(0.9, 0.2, 0.2, 1), (0.2, 0.7, 0.3, 1), (0.2, 0.4, 0.95, 1)]


def sort():
    cards = []
    for k in range(9):
        name, shape = SHAPES[k % 3]
        cards.append({"name": f"Card{k}", "components": [full()], "children": [
            picture(f"{A}card{k}", name, 0.5, PICTURES_Y, SORT_COLOURS[(k // 3 + k) % 3], shape, size=140, active=False)]})
    bins = [slot(f"{A}bin_{n.lower()}", n + "s", 0.25 + 0.25 * i, SLOTS_Y - 0.02, f"{A}card{i}", A + "sort", c, size=180)
            for i, ((n, _), c) in enumerate(zip(SHAPES, ["Circles  دوائر", "Stars  نجوم", "Squares  مربعات"]))]
    right = label("Right!", 48, (0.3, 1, 0.4, 1), w=300, h=70, name="Right", ax=0.78, ay=PICTURES_Y, oid=A + "sort_right", active=False)
    wrong = label("Wrong!", 48, (1, 0.35, 0.3, 1), w=300, h=70, name="Wrong", ax=0.78, ay=PICTURES_Y, oid=A + "sort_wrong", active=False)
    return layer(A + "sort", "Sort", [backdrop(), heading("Sort the shapes"), *bins, *cards, right, wrong,
        start_button(A + "sort_start", A + "sort", "ClassificationActivity", "Sort the shapes: eight right wins, two wrong lose\nTap to Start")],
        active=False, extra=[{"type": "ClassificationActivity", "fields": {
            "AM": {"ref": "audio", "component": "AudioManager"}, "RightImage": {"ref": A + "sort_right"},
            "wrongimage": {"ref": A + "sort_wrong"}, "gm": {"ref": "gm", "component": "GameManager"},
            "Draggables": [{"ref": f"{A}card{k}"} for k in range(9)],
            "TaptoStart": {"ref": A + "sort_start", "component": "Button"}}}])


def choose(lang, text, ax):
    return button(f"{A}choose_{lang.lower()}", lang, ax, 0.28, text, [
        dict(call(A + "language", "Canvas", "SetEnabled"), argument=0),
        dict(call(A + lang.lower(), "Canvas", "SetEnabled"), argument=1),
        dict(call(f"{A}{lang.lower()}_labels", "LabeImage", "SetEnabled"), argument=1)], w=300, h=120)


def activities():
    language = layer(A + "language", "Language", [
        {"name": "Panel", "components": [rect(0.5, BOARD_Y, 800, 400), {"type": "Image", "fields": {"color": [0.1, 0.2, 0.15, 0.95]}}]},
        label("Choose a language   اختر اللغة", 38, (1, 0.9, 0.3, 1), w=760, h=70, name="Title", ay=0.5),
        choose("English", "English", 0.37), choose("Arabic", "العربية", 0.63)], enabled=False)
    return [language, version("English"), version("Arabic"), order(), sort()]


data = level(n, "The classroom", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level15_start", "name": "Start", "transform": {"position": [0, 1.5, -3]}},
    {"id": "level15_vehicle_start", "name": "VehicleStart", "transform": {"position": [0, 0.75, -14]}},
    room, flight, quiz, lesson, *activities(),
    manager(n, "School day! Pass the teacher's quiz, then drag each picture where it belongs. Two wrong shapes at the end fail.",
            [("Quiz", "Pass the teacher's quiz", 90), ("Activities", "Finish the picture games", 150)])])
write(sys.argv[1], data)
