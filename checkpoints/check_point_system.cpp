/*
 * Turns a body's passage through a trigger volume into a mission action. The trigger hooks compare
 * triggerType first, then CheckTriggerType judges the body by its tag and records a match in
 * otherTrigger. A match on Enter or Exit leads to Triggered, which acts at once or offers the HUD
 * button, and PerformAction picks the action from checkPointType. The recorded body is needed
 * again at the hand-over, when TurnBody may rotate it. Awake has to run before all of this,
 * because it fetches the level manager and the button. The tables at the end tie enums, records
 * and fields to their names in scene data.
 */
#include "checkpoints/check_point_system.h"

#include <cstdio>

#include "checkpoints/chain_member.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

Ref<CheckPointSystem> CheckPointSystem::instance;

namespace {
// Rotations in the log read as the four parts of the turn, one decimal each, as our level
// designers are used to comparing them by eye.
std::string Str(const Quaternion& q) {
    // The parts of a unit quaternion lie between -1 and 1, so the longest text is 24 characters. A
    // quarter turn about y has parts sin 45° and cos 45° and reads (0.0, 0.7, 0.0, 0.7).
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f, %.1f)", q.x, q.y, q.z, q.w);
    return buf;
}
}  // namespace

// Runs on activation, so a checkpoint still inactive in the chain has neither the CP tag nor a
// place in instance. LM comes first because the animator and the button are both reached through
// it.
void CheckPointSystem::Awake() {
    instance = this;
    LM = GameObject::FindWithTag("LevelManager")->GetComponent<LevelManager>();
    PlayerAnimator = LM->PlayerAnimator;
    ActionTriggerButton = LM->hudPopupManager->ActionButton;
    gameObject().SetTag("CP");
}

// Returns true only for the body this checkpoint is set for. The other of the two known bodies
// gets a two-second message, and any other tag gives a silent false. A mismatch leaves
// otherTrigger as it was, so a vehicle passing a Player checkpoint does not displace the recorded
// player.
bool CheckPointSystem::CheckTriggerType(Collider& other) {
    const bool onFoot = other.CompareTag("Player");
    const bool driving = other.CompareTag("PlayerVehicle");
    if (trigger == Trigger::Player) {
        if (onFoot) {
            otherTrigger = &other;
            return true;
        }
        if (driving) LM->hudPopupManager->ShowMessage("you need to be out of your vehicle", 2);
    } else if (trigger == Trigger::Vehicle) {
        if (driving) {
            otherTrigger = &other;
            return true;
        }
        if (onFoot) LM->hudPopupManager->ShowMessage("you need to be in the vehicle", 2);
    }
    return false;
}

void CheckPointSystem::OnTriggerEnter(Collider& other) {
    Debug::Log("In Trigger Enter" + other.gameObject().name());
    // Tested before the body, so that entering an Exit or Stay checkpoint shows no wrong-body
    // message.
    if (triggerType != TriggerType::Enter) return;
    if (!CheckTriggerType(other)) return;
    Debug::Log("In Trigger Enter with right player" + otherTrigger->gameObject().name());
    Triggered();
}

// A Stay checkpoint keeps its body on record and tells a wrong body why nothing happens, but
// firing stays with Enter and Exit: a volume that fired on every physics step would restart its
// action for as long as the body stands in it.
void CheckPointSystem::OnTriggerStay(Collider& other) {
    if (triggerType == TriggerType::Stay) CheckTriggerType(other);
}

void CheckPointSystem::OnTriggerExit(Collider& other) {
    Debug::Log("trig");
    if (triggerType == TriggerType::Exit) {
        if (CheckTriggerType(other)) {
            Debug::Log("triging");
            Triggered();
        }
    } else if (triggerType == TriggerType::Enter) {
        // CheckTriggerType stands first in the condition, so it records the body or shows its
        // message even when no button is up. The two button tests then ask whether an offer is
        // still open. After a press the button is already off, so walking out during the action
        // does not bring the controls back from here.
        if (CheckTriggerType(other) && ActionTriggerButton->gameObject().activeSelf() &&
            ActionTriggerButton->enabled()) {
            ActionTriggerButton->gameObject().SetActive(false);
            ShowControls();
            Debug::Log("controls");
        }
    }
}

void CheckPointSystem::Triggered() {
    if (AutoAction) {
        PerformAction();
        return;
    }
    // The controls stay hidden for as long as the offer stands. Leaving an Enter checkpoint
    // restores them, and so does TaskOK; the AutoAction path above never hides them.
    ActionTriggerButton->gameObject().SetActive(true);
    HideControls();
    if (!bound_) {
        ActionTriggerButton->onClick.AddListener([this] { PerformAction(); }, this);
        bound_ = true;
    }
}

void CheckPointSystem::PerformAction() {
    // Closes the offer before the action starts, since OnTriggerExit takes an active button for an
    // open offer. With AutoAction there was no offer to close.
    ActionTriggerButton->gameObject().SetActive(false);
    switch (checkPointType) {
        case CheckPoint::Simple:
            StartCoroutine(poscheck());
            break;
        case CheckPoint::ObjectiveTask:
            StartCoroutine(ObjectiveCompletion());
            break;
        case CheckPoint::Cutscene:
            StartCoroutine(playcutscene());
            break;
        case CheckPoint::Dialogue:
            StartCoroutine(startdialogue());
            break;
        // The one kind that runs to its end inside this call; the others are coroutines and can
        // spread over several frames.
        case CheckPoint::SetActive:
            OnSetActiveObjects();
            break;
        case CheckPoint::animation:
            StartCoroutine(onanimplay());
            break;
        case CheckPoint::fader:
            StartCoroutine(fade());
            break;
        case CheckPoint::waiting:
            StartCoroutine(wait());
            break;
    }
}

// Needs a body recorded by CheckTriggerType. The log reads the rotation back from the body after
// the change, so its two values should agree.
void CheckPointSystem::TurnBody() {
    Transform& body = otherTrigger->transform();
    body.SetRotation(transform().rotation());
    Debug::Log("rotated" + Str(body.rotation()) + "   " + Str(transform().rotation()));
}

void CheckPointSystem::ActivateNextCheckPoint() {
    // The turn is passed as a callback, which leaves its moment to HandOver. It reads this
    // checkpoint's transform and otherTrigger, so it must run while this checkpoint still exists.
    checkpoints::HandOver(*this, [this] {
        if (RotationToCheckpoint) TurnBody();
    });
}

// Reports the objective while this checkpoint is still the current one, then hands over.
// ShowControls reads LM after the hand-over, so the removal must not take effect before this
// method returns.
void CheckPointSystem::TaskOK() {
    LM->TaskCompleted(ObjectiveName);
    ActivateNextCheckPoint();
    ShowControls();
}

void CheckPointSystem::HideControls() {
    LM->hudPopupManager->onhideControl();
}
void CheckPointSystem::ShowControls() {
    LM->hudPopupManager->onshowcontrol();
}

// Scene data names these values as text, so a renamed entry no longer matches existing scenes. The
// numbers must agree with the enums in the header.
BB_ENUM(Trigger, "Trigger", {{"Player", 0}, {"Vehicle", 1}});
BB_ENUM(TriggerType, "TriggerType", {{"Enter", 0}, {"Stay", 1}, {"Exit", 2}});
BB_ENUM(CheckPoint, "CheckPoint",
        {{"Simple", 0},
         {"ObjectiveTask", 1},
         {"Cutscene", 2},
         {"Dialogue", 3},
         {"SetActive", 4},
         {"animation", 5},
         {"fader", 6},
         {"waiting", 7}});
BB_ENUM(ObjectiveTaskType, "ObjectiveTaskType",
        {{"None", 0}, {"PickORPlace", 1}, {"OnlyAnimation", 2}, {"CallAFunction", 3}});

BB_STRUCT(Dilouges, "Dilouges") {
    s.Field("dialoguestrng", &Dilouges::dialoguestrng);
    s.Field("dialoguetime", &Dilouges::dialoguetime);
    s.Field("Speaker", &Dilouges::Speaker);
}

BB_STRUCT(SetActiveObjects, "SetActiveObjects") {
    s.Field("gameObject", &SetActiveObjects::gameObject);
    s.Field("state", &SetActiveObjects::state);
}

namespace {
// Each kind of action reads its own few fields; the rest stay empty on purpose, and the
// validator leaves them alone.
template <CheckPoint K>
bool Kind(const CheckPointSystem& c) {
    return c.checkPointType == K;
}
// Both tests are needed, because objectiveTaskType can hold a leftover value: a Dialogue
// checkpoint set to PickORPlace gives false here.
bool Picks(const CheckPointSystem& c) {
    return c.checkPointType == CheckPoint::ObjectiveTask &&
           c.objectiveTaskType == ObjectiveTaskType::PickORPlace;
}
bool Animates(const CheckPointSystem& c) {
    return Picks(c) || (c.checkPointType == CheckPoint::ObjectiveTask &&
                        c.objectiveTaskType == ObjectiveTaskType::OnlyAnimation);
}
// Read by no action: the navigation HUD's marker and two lists kept for the designers.
bool Unread(const CheckPointSystem&) {
    return false;
}
}  // namespace

// The optional last argument tells the validator when a field is read. For an unfilled PickORPlace
// task, Picks is true and the three empty object references draw warnings, while ActionDelay, a
// plain number, draws none.
BB_REGISTER(CheckPointSystem, "CheckPointSystem") {
    type.Static("instance", &CheckPointSystem::instance);
    type.Field("trigger", &CheckPointSystem::trigger);
    type.Field("triggerType", &CheckPointSystem::triggerType);
    type.Field("checkPointType", &CheckPointSystem::checkPointType);
    type.Field("AutoAction", &CheckPointSystem::AutoAction);
    type.State("ActionTriggerButton", &CheckPointSystem::ActionTriggerButton);
    type.State("LM", &CheckPointSystem::LM);
    type.Field("ObjectiveName", &CheckPointSystem::ObjectiveName);
    type.Field("objectiveTaskType", &CheckPointSystem::objectiveTaskType);
    type.Field("PostionToCheckpoint", &CheckPointSystem::PostionToCheckpoint);
    type.Field("RotationToCheckpoint", &CheckPointSystem::RotationToCheckpoint);
    type.Field("BeforeActionObject", &CheckPointSystem::BeforeActionObject, Picks);
    type.Field("AfterActionObject", &CheckPointSystem::AfterActionObject, Picks);
    type.Field("ActionDelay", &CheckPointSystem::ActionDelay, Picks);
    type.Field("ActionParticle", &CheckPointSystem::ActionParticle, Picks);
    type.Field("ActionAnimationName", &CheckPointSystem::ActionAnimationName, Animates);
    type.State("PlayerAnimator", &CheckPointSystem::PlayerAnimator);
    type.Field("ObjectiveCompletionDelay", &CheckPointSystem::ObjectiveCompletionDelay, Animates);
    type.Field("MapMarker", &CheckPointSystem::MapMarker, Unread);
    type.Field("ingamecutscene", &CheckPointSystem::ingamecutscene, Kind<CheckPoint::Cutscene>);
    type.Field("waittime", &CheckPointSystem::waittime, Kind<CheckPoint::Cutscene>);
    type.Field("usetimer", &CheckPointSystem::usetimer, Kind<CheckPoint::Dialogue>);
    type.Field("dialougeposimage", &CheckPointSystem::dialougeposimage, Kind<CheckPoint::Dialogue>);
    type.Field("Tasskbarr", &CheckPointSystem::Tasskbarr, Kind<CheckPoint::Dialogue>);
    type.Field("diolugeopos", &CheckPointSystem::diolugeopos, Kind<CheckPoint::Dialogue>);
    type.State("isskipsilougue", &CheckPointSystem::isskipsilougue);
    type.Field("dilogues", &CheckPointSystem::dilogues, Kind<CheckPoint::Dialogue>);
    // Differs only by its capital from objects below: this list holds the object and state pairs,
    // the other holds bare object references.
    type.Field("Objects", &CheckPointSystem::Objects, Kind<CheckPoint::SetActive>);
    type.State("otherTrigger", &CheckPointSystem::otherTrigger);
    type.Field("funcionname", &CheckPointSystem::funcionname, Unread);
    type.Field("objects", &CheckPointSystem::objects, Unread);
    // The fields from here on are numbers, strings and a flag, with no reference that could be
    // empty, so they need no condition.
    type.Field("layerno", &CheckPointSystem::layerno);
    type.Field("animationname", &CheckPointSystem::animationname);
    type.Field("timebeforeanim", &CheckPointSystem::timebeforeanim);
    type.Field("timeafteranim", &CheckPointSystem::timeafteranim);
    type.Field("val", &CheckPointSystem::val);
    type.Field("paraname", &CheckPointSystem::paraname);
    // Separate from waittime above, which is a whole number listed for cutscenes; this one takes
    // fractions such as 0.5.
    type.Field("waittimeval", &CheckPointSystem::waittimeval);
    type.Op("Triggered", &CheckPointSystem::Triggered);
    type.Op("PerformAction", &CheckPointSystem::PerformAction);
    type.Op("ActivateNextCheckPoint", &CheckPointSystem::ActivateNextCheckPoint);
    type.Op("TaskOK", &CheckPointSystem::TaskOK);
    type.Op("OnSetActiveObjects", &CheckPointSystem::OnSetActiveObjects);
    type.Op("function1", &CheckPointSystem::function1);
    type.Op("changescene", &CheckPointSystem::changescene);
}

}  // namespace brumbolt
