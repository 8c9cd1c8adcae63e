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
        "onPassed": [call("level15_manager", "LevelManager", "MissionSucceeded")],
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
data = level(n, "The classroom", ["audio", "cutscene_camera", "cutscenes", "event_camera", "gm", "monster", "player_camera", "vehicle", "vehicles_camera"], [
    {"id": "level15_start", "name": "Start", "transform": {"position": [0, 1.5, -3]}},
    {"id": "level15_vehicle_start", "name": "VehicleStart", "transform": {"position": [0, 0.75, -14]}},
    room, flight, quiz, lesson,
    manager(n, "School day! Listen to the teacher, then answer her road-safety quiz: three right answers pass.",
            [("Quiz", "Pass the teacher's quiz", 90)])])
write(sys.argv[1], data)
