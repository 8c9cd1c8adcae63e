#pragma once
// One checkpoint of a level's mission chain. The checkpoints of a level are the children of one
// parent, in order, and only the first is active; it waits for the monster on foot or the
// driven vehicle to pass its volume, then acts at once or offers the HUD's action button. Every
// action ends by waking the next child and removing this one, so the checkpoint being played is
// always the first child of the chain.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace brumbolt {

class LevelManager;

enum class Trigger : int32_t { Player = 0, Vehicle = 1 };
enum class TriggerType : int32_t { Enter = 0, Stay = 1, Exit = 2 };
enum class CheckPoint : int32_t {
    Simple = 0,
    ObjectiveTask = 1,
    Cutscene = 2,
    Dialogue = 3,
    SetActive = 4,
    animation = 5,
    fader = 6,
    waiting = 7,
};
enum class ObjectiveTaskType : int32_t {
    None = 0,
    PickORPlace = 1,
    OnlyAnimation = 2,
    CallAFunction = 3
};

struct Dilouges {
    std::string dialoguestrng;
    float dialoguetime = 0;
    bb::Ref<bb::GameObject> Speaker;
};

struct SetActiveObjects {
    bb::Ref<bb::GameObject> gameObject;
    bool state = false;
};

class CheckPointSystem : public bb::Behaviour {
  public:
    static bb::Ref<CheckPointSystem> instance;  // the checkpoint armed most recently

    Trigger trigger = Trigger::Player;
    TriggerType triggerType = TriggerType::Enter;
    CheckPoint checkPointType = CheckPoint::Simple;
    bool AutoAction = false;
    bb::Ref<bb::Button> ActionTriggerButton;
    bb::Ref<LevelManager> LM;
    std::string ObjectiveName;
    ObjectiveTaskType objectiveTaskType = ObjectiveTaskType::None;
    bool PostionToCheckpoint = false;
    bool RotationToCheckpoint = false;
    bb::Ref<bb::GameObject> BeforeActionObject;
    bb::Ref<bb::GameObject> AfterActionObject;
    float ActionDelay = 0;
    bb::Ref<bb::GameObject> ActionParticle;
    std::string ActionAnimationName;
    bb::Ref<bb::Animator> PlayerAnimator;
    float ObjectiveCompletionDelay = 0;
    bb::Ref<bb::GameObject> MapMarker;
    bb::Ref<bb::GameObject> ingamecutscene;
    int waittime = 0;
    bool usetimer = false;
    bb::Ref<bb::GameObject> dialougeposimage;
    bb::Ref<bb::GameObject> Tasskbarr;
    bb::Ref<bb::Text> diolugeopos;
    bool isskipsilougue = false;
    std::vector<Dilouges> dilogues;
    std::vector<SetActiveObjects> Objects;
    bb::Ref<bb::Collider> otherTrigger;
    std::string funcionname;
    std::vector<bb::Ref<bb::GameObject>> objects;
    int layerno = 0;
    std::string animationname;
    int timebeforeanim = 0;
    int timeafteranim = 0;
    bool val = false;
    std::string paraname;
    float waittimeval = 0;

    bool CheckTriggerType(bb::Collider& other);
    void Triggered();
    void PerformAction();
    void ActivateNextCheckPoint();
    void TaskOK();

    bb::Routine poscheck();
    bb::Routine ObjectiveCompletion();
    bb::Routine playcutscene();
    bb::Routine startdialogue();
    void OnSetActiveObjects();
    bb::Routine onanimplay();
    bb::Routine fade();
    bb::Routine wait();
    void function1();
    void changescene();

    void Awake() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerStay(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;

  private:
    void HideControls();
    void ShowControls();
    void TurnBody();
    // The button press stays bound until the checkpoint goes, so a body that leaves and comes
    // back must not bind it a second time.
    bool bound_ = false;
};

}  // namespace brumbolt
