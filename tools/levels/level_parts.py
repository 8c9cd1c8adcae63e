"""Pieces the mini-game levels' generators share: UI rectangles, labels, big buttons, bars,
canvases, posed animators, the level manager and a checkpoint pair that opens the next part.
Each levelN.py writes assets/templates/levels/levelN.json: python3 tools/levels/level9.py OUT."""
import json
def rect(ax, ay, w, h, px=None, py=None):
    return {"type": "RectTransform", "fields": {"anchorMin": [ax, ay], "anchorMax": [ax, ay],
            "pivot": [0.5, 0.5], "anchoredPosition": [px or 0, py or 0], "sizeDelta": [w, h]}}
def full():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
def label(text, size=36, color=(1, 1, 1, 1), w=None, h=None, name="Label", oid=None, ax=0.5, ay=0.5, active=True):
    o = {"name": name, "components": [rect(ax, ay, w or 240, h or 80),
         {"type": "Text", "fields": {"text": text, "fontSize": size, "color": list(color), "alignment": "MiddleCenter"}}]}
    if oid: o["id"] = oid
    if not active: o["active"] = False
    return o
def button(oid, name, ax, ay, text, calls, color=(1, 0.8, 0.2, 1), w=220, h=160, interactable=True, extra=(), active=True, size=36):
    o = {"id": oid, "name": name, "components": [rect(ax, ay, w, h),
         {"type": "Image", "fields": {"color": list(color)}},
         {"type": "Button", "fields": {"interactable": interactable, "onClick": calls}}] + list(extra),
         "children": [label(text, size, (0.1, 0.1, 0.1, 1), w, h)]}
    if not active: o["active"] = False
    return o
def call(target, comp, method):
    return {"target": target, "component": comp, "method": method}
def bar(oid, ax, ay, color):
    return [{"name": "BarBack", "components": [rect(ax, ay, 620, 56), {"type": "Image", "fields": {"color": [0.15, 0.15, 0.15, 0.8]}}]},
            {"id": oid, "name": "Bar", "components": [rect(ax, ay, 600, 40),
             {"type": "Image", "fields": {"color": list(color), "fillMethod": "Horizontal", "fillAmount": 0.3}}]}]
def canvas(name, children, order=2, oid=None):
    o = {"name": name, "components": [{"type": "Canvas", "fields": {"sortingOrder": order}}], "children": children}
    if oid: o["id"] = oid
    return o
def mesh(name, pos, scale, m, color, rot=(0, 0, 0), oid=None, active=True, extra=()):
    o = {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": m, "material": {"shader": "Standard", "color": list(color)}}}] + list(extra)}
    if oid: o["id"] = oid
    if not active: o["active"] = False
    return o
def anim(triggers, states):
    params = [{"name": t, "type": "trigger"} for t in triggers]
    sts = [{"name": "Idle", "loop": True}] + [{"name": s, "length": 1} for s in states.values()]
    trans = [{"from": "Any State", "to": s, "conditions": [{"parameter": t}], "duration": 0.1} for t, s in states.items()]
    trans += [{"from": s, "to": "Idle", "exitTime": 1, "duration": 0.1} for s in states.values()]
    if "Idle" in triggers:
        trans.append({"from": "Any State", "to": "Idle", "conditions": [{"parameter": "Idle"}], "duration": 0.1})
    return {"type": "Animator", "fields": {"controller": {"parameters": params, "layers": [{"defaultState": "Idle", "states": sts, "transitions": trans}]}}}
def manager(n, desc, objectives, ldtime=8):
    return {"id": f"level{n}_manager", "name": "LevelManager", "tag": "LevelManager", "components": [
        {"type": "LevelManager", "fields": {
            "LevelDescription": desc, "LDTime": ldtime,
            "gameManager": {"ref": "gm", "component": "GameManager"},
            "objectiveManager": {"ref": f"level{n}_manager", "component": "ObjectiveManager"},
            "hudPopupManager": {"ref": "gm", "component": "HUD_PopupManager"},
            "cutsceneManager": {"ref": "cutscenes", "component": "CutSceneManager"},
            "dialogueManager": {"ref": "cutscenes", "component": "DialogueManager"},
            "AudioManager": {"ref": "audio", "component": "AudioManager"},
            "Player": {"ref": "monster"}, "Playervehicle": {"ref": "vehicle"}, "PlayerStartState": "onFoot",
            "PlayerCamera": {"ref": "player_camera"}, "VehiclesCamera": {"ref": "vehicles_camera"},
            "PlayerInitialPosition": {"ref": f"level{n}_start", "component": "Transform"},
            "VehicleInitialPosition": {"ref": f"level{n}_vehicle_start", "component": "Transform"},
            "EventCamera": {"ref": "event_camera"}, "LevelStartCutsceneCamera": {"ref": "cutscene_camera"},
            "MotionCapturingCamera": [], "LevelStartCutSceneTime": 4, "UseLevelStartCutscene": False,
            "isTimeTrial": True, "MovePlayerToTransform": True, "MoveVehicleToTransform": True}},
        {"type": "ObjectiveManager", "fields": {"objectives": [
            {"ObjectiveName": a, "ObjectiveDescription": b, "ObjectiveTime": t, "ObjectiveStatus": False} for a, b, t in objectives]}}]}
def door(n, oid, name, pos, objective, after_objects):
    """Two checkpoints at one spot: reaching it completes `objective`, then shows what comes next."""
    return {"name": "Checkpoints", "children": [
        {"id": oid, "name": name, "transform": {"position": list(pos)}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 3, 5]}},
            {"type": "CheckPointSystem", "fields": {"trigger": "Player", "triggerType": "Enter", "AutoAction": True,
             "checkPointType": "ObjectiveTask", "objectiveTaskType": "None", "ObjectiveName": objective}}],
         "children": [mesh("Marker", (0, -1.44, 0), (4, 0.1, 4), "cylinder", (1, 0.85, 0.1))]},
        {"id": oid + "_open", "name": name + "Open", "active": False, "transform": {"position": list(pos)}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 3, 5]}},
            {"type": "CheckPointSystem", "fields": {"trigger": "Player", "triggerType": "Enter", "AutoAction": True,
             "checkPointType": "SetActive", "Objects": [{"gameObject": {"ref": o}, "state": True} for o in after_objects]}}],
         "children": [{"name": "Marker"}]}]}
def level(n, name, outside, children):
    return {"template": f"levels/level{n}", "outside": outside,
            "object": {"id": f"level{n}", "name": f"Level{n}", "active": False, "children": children}}
def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
