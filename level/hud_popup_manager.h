#pragma once
// The level's HUD: its canvases, texts, buttons and popups. It shows and hides the HUD and the
// control canvas of the player's state, shows timed messages, fills the objective list, takes
// the on-screen controls away and gives them back, and sets up the level's screen fader. It
// sits with the game manager on the object tagged "GameManager", and learns the player's state
// through it.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/packages/screen_fader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"

namespace brumbolt {

class AudioManager;

class HUD_PopupManager : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> controlss;  // carries the on-screen joystick
    bb::Ref<bb::Canvas> HUD;
    bb::Ref<bb::Canvas> VehicleCanvas;
    bb::Ref<bb::Canvas> PlayerControls;
    bb::Ref<bb::GameObject> Minimap;  // carries the navigation HUD
    bb::Ref<bb::Text> ScoreText;
    bb::Ref<bb::Text> TimeText;  // its parent is the timer panel
    bb::Ref<bb::Text> SpecialMessage;
    bb::Ref<bb::Button> PauseButton;
    bb::Ref<bb::Button> SitInCar;
    bb::Ref<bb::Button> GetOutOfCar;
    bb::Ref<bb::Button> ActionButton;
    bb::Ref<bb::Canvas> PopCanvas;
    bb::Ref<bb::GameObject> PausePopup;
    bb::Ref<bb::GameObject> LevelUpPopup;
    bb::Ref<bb::GameObject> LevelFailPopup;
    bb::Ref<bb::GameObject> RateUsPopup;
    bb::Ref<bb::Button> StartOKButton;
    bb::Ref<bb::Text> LevelDescptionT;
    bb::Ref<bb::GameObject> LD;  // the level description panel
    bb::Template faderPrefab;    // a squares fader, made when the scene has none
    bb::Ref<bb::ScreenFader> fader;
    bb::Ref<AudioManager> AM;
    bb::Ref<bb::Dropdown> ObjectiveList;
    std::vector<std::string> ml;
    bb::Ref<bb::Button> CutSceneSkip;

    static bb::Ref<HUD_PopupManager> Instance;

    void setObjectiveList(const std::vector<std::string>& list, int selected);
    void onHideHUD();
    // The mission panel tapped: the level's description in full at once.
    void FinishTyping();
    void onShowHUD();
    void ShowMessage(const std::string& message, float time);
    void ShowMessage(const std::string& message);
    void HideMessage();
    void onhideControl();
    void onshowcontrol();

    void Start() override;
};

}  // namespace brumbolt
