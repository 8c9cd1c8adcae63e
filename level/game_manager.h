#pragma once
// Everything around play in a level: the screen and the adverts when the scene starts, the
// start of play on OK, pause and resume through the global time scale, the success popup with
// its stars and the failure popup, and the popups' buttons. Every start, pause, success and
// failure shows an advert. It sits with the HUD popup manager on the object tagged
// "GameManager".
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/ad_service.h"
#include "platform/ui/text.h"

namespace brumbolt {

class HUD_PopupManager;
class AudioManager;
class LevelManager;

class GameManager : public bb::Behaviour {
  public:
    bb::Ref<HUD_PopupManager> hudPopupManager;
    bb::Ref<brumbolt::AudioManager> AudioManager;
    bb::Ref<LevelManager> levelManager;  // written by the level manager when the scene starts
    static bb::Ref<GameManager> Instance;
    bb::Ref<bb::GameObject> star1;
    bb::Ref<bb::GameObject> star2;
    bb::Ref<bb::GameObject> star3;
    bb::Ref<bb::GameObject> native;  // the native-ad holder: shows an ad while active
    bb::Ref<bb::Text> coinsText;     // on the success popup: what the win paid
    int coinsPaid = 0;               // set by the first success of the scene
    // Why the level was lost, shown under the failure popup's title; whoever fails the level
    // says so just before (SetFailReason). Left empty, the popup asks to try again.
    bb::Ref<bb::Text> failReasonText;
    std::string failReason;

    void onSuccess();
    void onFail();
    // A failure the player may take back (a teacher's catch, whose screen offers "Try again"):
    // `onFail`, remembered as resumable when it is what ended the level.
    void onFailResumable();
    // Takes that failure back: its popup never comes, and the level can still be won or lost.
    // False when the level ended otherwise (a time-out, a wrong answer, a win before), which
    // leaves everything as it was.
    bool ResumeAfterFail();
    void SetFailReason(const std::string& why);
    void ggggg();

    void StartOK();
    void OnPause();
    void OnResume();
    void onReload();
    void onHome();
    void onHomeSuccess();
    void onNextLevel();
    void onVideoSkip();
    void onRateUs();
    void OnRateUsLater();
    void onHideObjective();
    // The success or the failure sequence has begun.
    bool levelEnded() const { return ended_; }
    // The failure screen was put up without the failure sequence.
    void FailureShown() { ended_ = true; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Click();
    // Shows one advert: the first rewarded video of placements 2, 3, 4 that is there, else the
    // interstitial at `interstitial`.
    static void RewardedFirst(int interstitial);
    bb::Routine SuccessSequence();
    bb::Routine FailSequence();
    void SkipWatched();

    // Stars for the time left on the objective: one to three in a timed level, none otherwise.
    int Stars() const;

    std::vector<bb::AdService::HandlerId> skipHandlers_;
    bool paid_ = false;
    bool ended_ = false;
    bool won_ = false;
    bool resumable_ = false;  // the failure that ended the level may be taken back
    int resumes_ = 0;         // failures taken back; a failure sequence begun before one stops
};

}  // namespace brumbolt
