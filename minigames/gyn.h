#pragma once
// The gym workout: four exercise buttons fill the energy bar against its drain; once it is full
// the monster holds a weight for ten seconds. Letting go early loses the level, holding through
// wins it.
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace brumbolt {

class LevelManager;
class GameManager;
class AudioManager;

class gyn : public bb::Behaviour {
  public:
    bb::Ref<LevelManager> LM;
    float timeRemaining = 10.0f;
    bb::Ref<bb::Text> timeText;
    float startTime = 0;
    bb::Ref<GameManager> GM;
    bb::Ref<bb::Image> Mask;
    bb::Ref<bb::GameObject> myplayer;
    bb::Ref<bb::GameObject> btn;
    bb::Ref<bb::GameObject> btn1;
    bb::Ref<brumbolt::AudioManager> AM;
    bb::Ref<bb::GameObject> weighlong;
    bool c = true;
    bool a = false;
    bool timerIsRunning = false;
    bool d = false;

    void gym1();
    void gym2();
    void gym3();
    void gym4();
    void gym5();
    void gym5fail();

    void Start() override;
    void Update() override;

  private:
    void Exercise(const char* trigger);
    bb::Routine Fade();
    void TimeUp();
    bool ended_ = false;
};

}  // namespace brumbolt
