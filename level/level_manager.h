#pragma once
// The spine of a level. When the scene starts it records which level is played, copies the
// objective list into the HUD, puts the monster on foot or in its vehicle, loads the first
// objective and opens the level with its cutscene or its typed description. While the level
// runs it holds the player's state, the current objective and the level timer; components
// report finished objectives to it by name, and it hands the level to the game manager for the
// success or the failure popup.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace brumbolt {

class GameManager;
class ObjectiveManager;
class HUD_PopupManager;
class CutSceneManager;
class DialogueManager;
class AudioManager;

enum class PlayerState : int32_t { onFoot = 0, onRide = 1 };

class LevelManager : public bb::Behaviour {
  public:
    static bb::Ref<LevelManager> instance;

    std::string LevelName;
    int LevelNumber = 0;
    std::string LevelDescription;
    int LDTime = 0;  // seconds the description panel stays up
    bb::Ref<GameManager> gameManager;
    bb::Ref<ObjectiveManager> objectiveManager;
    bb::Ref<HUD_PopupManager> hudPopupManager;
    bb::Ref<CutSceneManager> cutsceneManager;
    bb::Ref<DialogueManager> dialogueManager;
    bb::Ref<brumbolt::AudioManager> AudioManager;
    bb::Ref<bb::GameObject> Player;  // the monster, tagged "Player"
    bb::Ref<bb::GameObject> Playervehicle;
    PlayerState PlayerStartState = PlayerState::onFoot;
    PlayerState PlayerCurrentState = PlayerState::onFoot;
    bool MovePlayerToTransform = false;
    bb::Ref<bb::Transform> PlayerInitialPosition;
    bool MoveVehicleToTransform = false;
    bb::Ref<bb::Transform> VehicleInitialPosition;
    bb::Ref<bb::Animator> PlayerAnimator;
    bb::Ref<bb::GameObject> PlayerCamera;  // the on-foot camera rig
    bb::Ref<bb::GameObject> VehiclesCamera;
    bb::Ref<bb::GameObject> EventCamera;  // the success camera
    bb::Ref<bb::GameObject> LevelStartCutsceneCamera;
    std::vector<bb::Ref<bb::GameObject>> MotionCapturingCamera;
    float LevelStartCutSceneTime = 0;
    bool UseLevelStartCutscene = false;
    bool UseTimer = false;  // the only switch of the level timer
    bool isTimeTrial = true;
    int minute = 0;
    int Seconds = 0;
    int ObjectiveCount = 0;
    int CurrentObjectiveCount = -1;  // the next objective to load
    int ObjectiveCompleted = 0;      // also the index of the current objective
    float ObjectiveTimer = 0;        // time left on the current objective
    std::string ObjectiveName;
    std::vector<std::string> des;
    bb::Coroutine crtn;  // the running opening cutscene
    static bb::Ref<LevelManager> Instance;
    std::string currentText;
    // A tap on the mission panel: the whole description at once, no more typing.
    void FinishTyping();

    void TaskCompleted(const std::string& taskName);
    void TaskFailed(int failedTask);
    void Failed();
    // A mission component whose own condition wins the level, whatever objective is current.
    void MissionSucceeded();
    void SetPlayerState(PlayerState state);
    PlayerState getPlayerState() const;
    int getLevelNumber() const;
    void ResetTimer();
    void cutscenefortutorial();
    void EndCutscene();
    void ResumeCheckPoint();
    // The level failed by a path that shows its own failure screen: the timer stops and nothing
    // reported afterwards counts, as after `Failed`, but no second failure sequence starts.
    void MarkFailed();
    bool hasFailed() const { return failed_; }
    // Takes back the failure, for a failure screen that offers to go on (the game manager
    // decides which failure may be): the timer runs again if it ran when the level failed.
    // False when there is no failure to take back or the level was won meanwhile.
    bool ResumeAfterFail();
    // Won or failed: a level ends once, and what comes after changes nothing.
    bool hasEnded() const { return ended(); }

    void Start() override;
    void Update() override;

  private:
    // The steps of Start, in their order.
    void BecomeInstance();
    void WakePlayer();
    void ReadLevel();
    void JoinGameManager();
    void CountObjectives();
    void CopyObjectiveList();
    void GetObjective();
    void SetPlayerStartState();
    void OpenLevel();
    bb::Routine StartCutscene(float time);
    bb::Routine StartLevel();
    bb::Routine ShowText();
    bb::Coroutine typing_;
    // The level's last objective was counted: what is reported after that changes nothing.
    bool won() const { return ObjectiveCount > 0 && ObjectiveCompleted >= ObjectiveCount; }
    // Won, failed, or ended by a mission component that called the game manager's success
    // itself (a rescue, a chase): a level ends once, and what comes after changes nothing.
    bool ended() const;
    bool failed_ = false;
    bool timerAtFail_ = false;  // whether the timer ran when the level failed
    bool succeeded_ = false;    // won by a mission component rather than by the last objective

    bb::Event::ListenerId skipListener_ = 0;
};

}  // namespace brumbolt
