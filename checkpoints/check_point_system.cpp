#include "checkpoints/check_point_system.h"

#include <cstdio>

#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/packages/joystick.h"
#include "platform/packages/screen_fader.h"
#include "platform/render/particle_system.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"

using namespace bb;

namespace brumbolt {

Ref<CheckPointSystem> CheckPointSystem::instance;

namespace {
// Rotations in the log read as the four parts of the turn, one decimal each, as our level
// designers are used to comparing them by eye.
std::string Str(const Quaternion& q) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f, %.1f)", q.x, q.y, q.z, q.w);
    return buf;
}
}  // namespace

void CheckPointSystem::Awake() {
    instance = this;
    LM = GameObject::FindWithTag("LevelManager")->GetComponent<LevelManager>();
    PlayerAnimator = LM->PlayerAnimator;
    ActionTriggerButton = LM->hudPopupManager->ActionButton;
    gameObject().SetTag("CP");
}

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
    ActionTriggerButton->gameObject().SetActive(true);
    HideControls();
    if (!bound_) {
        ActionTriggerButton->onClick.AddListener([this] { PerformAction(); }, this);
        bound_ = true;
    }
}

void CheckPointSystem::PerformAction() {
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

void CheckPointSystem::TurnBody() {
    Transform& body = otherTrigger->transform();
    body.SetRotation(transform().rotation());
    Debug::Log("rotated" + Str(body.rotation()) + "   " + Str(transform().rotation()));
}

void CheckPointSystem::ActivateNextCheckPoint() {
    Transform* chain = transform().parent();
    // The last checkpoint of a chain has nobody to hand over to; it stays armed.
    if (!chain || chain->childCount() < 2) return;
    if (RotationToCheckpoint) TurnBody();
    chain->GetChild(1).gameObject().SetActive(true);
    Destroy(gameObject());
}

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

Routine CheckPointSystem::poscheck() {
    if (PostionToCheckpoint) {
        Debug::Log("rotation");
        Transform& body = otherTrigger->transform();
        const Vector3 at = transform().position();
        body.SetPosition({at.x, body.position().y, at.z});
        co_await Wait(0.1);
    }
    if (RotationToCheckpoint) {
        TurnBody();
        co_await Wait(0.1);
    }
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::ObjectiveCompletion() {
    Destroy(transform().GetChild(0).gameObject());
    switch (objectiveTaskType) {
        case ObjectiveTaskType::None:
            TaskOK();
            co_return;
        case ObjectiveTaskType::PickORPlace: {
            if (!otherTrigger->CompareTag("Player")) co_return;
            Debug::Log(otherTrigger->gameObject().name());
            Invoke("TaskOK", ObjectiveCompletionDelay);
            if (PostionToCheckpoint) {
                Debug::Log("rotation");
                otherTrigger->transform().SetPosition(transform().position());
                co_await Wait(0.35);
            }
            if (RotationToCheckpoint) {
                TurnBody();
                co_await Wait(0.35);
            }
            PlayerAnimator->Play(ActionAnimationName, 5);
            co_await Wait(ActionDelay);
            if (AfterActionObject) AfterActionObject->SetActive(true);
            if (ActionParticle) {
                auto effect =
                    Instantiate(*ActionParticle, AfterActionObject->transform().position(),
                                BeforeActionObject->transform().rotation());
                Destroy(effect, ActionParticle->GetComponent<ParticleSystem>()->duration);
            }
            if (BeforeActionObject) BeforeActionObject->SetActive(false);
            co_return;
        }
        case ObjectiveTaskType::OnlyAnimation: {
            if (!otherTrigger->CompareTag("Player")) co_return;
            Invoke("TaskOK", ObjectiveCompletionDelay);
            if (PostionToCheckpoint) {
                Debug::Log("rotation");
                otherTrigger->transform().SetPosition(transform().position());
            }
            if (RotationToCheckpoint) otherTrigger->transform().SetRotation(transform().rotation());
            PlayerAnimator->CrossFadeInFixedTime(ActionAnimationName, 0.1f, 5);
            co_return;
        }
        case ObjectiveTaskType::CallAFunction:
            Debug::Log("its function");
            function1();
            ActivateNextCheckPoint();
            co_return;
    }
}

void CheckPointSystem::function1() {
    Debug::Log("it's my function");
    HideControls();
}

Routine CheckPointSystem::playcutscene() {
    HideControls();
    ingamecutscene->SetActive(true);
    LevelManager::instance->PlayerCamera->SetActive(false);
    co_await Wait(waittime);
    ingamecutscene->SetActive(false);
    LevelManager::instance->PlayerCamera->SetActive(true);
    ShowControls();
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::startdialogue() {
    HideControls();
    Tasskbarr->SetActive(false);
    for (size_t i = 0; i < dilogues.size(); ++i) {
        diolugeopos->gameObject().SetActive(false);
        dialougeposimage->SetActive(false);
        diolugeopos->text = dilogues[i].dialoguestrng;
        dilogues[i].Speaker->SetActive(true);
        dialougeposimage->SetActive(true);
        diolugeopos->gameObject().SetActive(true);
        if (isskipsilougue) {
            dilogues[i].dialoguetime = 0;
            isskipsilougue = false;
        }
        co_await Wait(dilogues[i].dialoguetime);
        diolugeopos->text.clear();
        dilogues[i].Speaker->SetActive(false);
        dialougeposimage->SetActive(false);
    }
    if (!usetimer) LM->UseTimer = true;
    ShowControls();
    Tasskbarr->SetActive(true);
    ActivateNextCheckPoint();
}

void CheckPointSystem::OnSetActiveObjects() {
    for (auto& o : Objects) o.gameObject->SetActive(o.state);
    ActivateNextCheckPoint();
    ShowControls();
}

Routine CheckPointSystem::onanimplay() {
    HideControls();
    co_await Wait(timebeforeanim);
    if (!paraname.empty()) PlayerAnimator->SetBool(paraname, val);
    PlayerAnimator->CrossFadeInFixedTime(animationname, 0.1f, layerno);
    co_await Wait(timeafteranim);
    if (!paraname.empty()) PlayerAnimator->SetBool(paraname, val);
    ActivateNextCheckPoint();
    ShowControls();
}

Routine CheckPointSystem::fade() {
    auto stick = LM->hudPopupManager->controlss->GetComponentInChildren<Joystick>(true);
    stick->SetLockInput(true);
    stick->Recenter();
    LM->hudPopupManager->fader->FadeIn(1);
    co_await Wait(1);
    LM->hudPopupManager->fader->FadeOut(1);
    stick->SetLockInput(false);
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::wait() {
    co_await Wait(waittimeval);
    ActivateNextCheckPoint();
}

void CheckPointSystem::changescene() {
    Screen::SetOrientation(ScreenOrientation::Portrait);
    SceneManager::LoadScene("select_map");
}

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

// Each kind of action reads its own few fields; the rest stay empty on purpose.
bool CheckPointSystem::UsesField(std::string_view name) const {
    const bool objective = checkPointType == CheckPoint::ObjectiveTask;
    const bool pick = objective && objectiveTaskType == ObjectiveTaskType::PickORPlace;
    const bool animated =
        pick || (objective && objectiveTaskType == ObjectiveTaskType::OnlyAnimation);
    static const std::pair<std::string_view, CheckPoint> kByKind[] = {
        {"ingamecutscene", CheckPoint::Cutscene},   {"waittime", CheckPoint::Cutscene},
        {"dilogues", CheckPoint::Dialogue},         {"diolugeopos", CheckPoint::Dialogue},
        {"dialougeposimage", CheckPoint::Dialogue}, {"Tasskbarr", CheckPoint::Dialogue},
        {"usetimer", CheckPoint::Dialogue},         {"Objects", CheckPoint::SetActive},
    };
    for (auto& [field, kind] : kByKind)
        if (name == field) return checkPointType == kind;
    if (name == "BeforeActionObject" || name == "AfterActionObject" || name == "ActionParticle" ||
        name == "ActionDelay")
        return pick;
    if (name == "ActionAnimationName" || name == "ObjectiveCompletionDelay") return animated;
    // Read by no action: the navigation HUD's marker and two lists kept for the designers.
    if (name == "MapMarker" || name == "objects" || name == "funcionname") return false;
    return true;
}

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
    type.Field("BeforeActionObject", &CheckPointSystem::BeforeActionObject);
    type.Field("AfterActionObject", &CheckPointSystem::AfterActionObject);
    type.Field("ActionDelay", &CheckPointSystem::ActionDelay);
    type.Field("ActionParticle", &CheckPointSystem::ActionParticle);
    type.Field("ActionAnimationName", &CheckPointSystem::ActionAnimationName);
    type.State("PlayerAnimator", &CheckPointSystem::PlayerAnimator);
    type.Field("ObjectiveCompletionDelay", &CheckPointSystem::ObjectiveCompletionDelay);
    type.Field("MapMarker", &CheckPointSystem::MapMarker);
    type.Field("ingamecutscene", &CheckPointSystem::ingamecutscene);
    type.Field("waittime", &CheckPointSystem::waittime);
    type.Field("usetimer", &CheckPointSystem::usetimer);
    type.Field("dialougeposimage", &CheckPointSystem::dialougeposimage);
    type.Field("Tasskbarr", &CheckPointSystem::Tasskbarr);
    type.Field("diolugeopos", &CheckPointSystem::diolugeopos);
    type.State("isskipsilougue", &CheckPointSystem::isskipsilougue);
    type.Field("dilogues", &CheckPointSystem::dilogues);
    type.Field("Objects", &CheckPointSystem::Objects);
    type.State("otherTrigger", &CheckPointSystem::otherTrigger);
    type.Field("funcionname", &CheckPointSystem::funcionname);
    type.Field("objects", &CheckPointSystem::objects);
    type.Field("layerno", &CheckPointSystem::layerno);
    type.Field("animationname", &CheckPointSystem::animationname);
    type.Field("timebeforeanim", &CheckPointSystem::timebeforeanim);
    type.Field("timeafteranim", &CheckPointSystem::timeafteranim);
    type.Field("val", &CheckPointSystem::val);
    type.Field("paraname", &CheckPointSystem::paraname);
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
