#pragma once
// The dance game: every four seconds one of four buttons lights up and must be pressed before
// the next one does. A right press scores, a wrong or a missing one costs one of three lives;
// ten points win, no lives left loses.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace brumbolt {

class AudioManager;

class Lvl7scr : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> gamemanager;
    bb::Ref<brumbolt::AudioManager> AM;
    std::vector<bb::Ref<bb::Button>> buttons;
    int lives = 3;
    int score = 0;
    int currentval = 0;
    bool canpress = false;
    bool runonce = false;
    std::vector<bb::Ref<bb::Text>> livesnscore;
    bb::Ref<bb::Animator> playeranimator;

    static constexpr int kDanceLayer = 5;

    void chooserand();
    void dance0() { Dance(0); }
    void dance1() { Dance(1); }
    void dance2() { Dance(2); }
    void dance3() { Dance(3); }

    void Start() override;
    void Update() override;

  private:
    void Dance(int n);
    void DimAll();
};

}  // namespace brumbolt
