#pragma once
// The monster's three attacks, each started by its own button: the attack's animation, the
// button greyed for the wind-up, then the blow (a melee damage area strikes) and a hit effect
// at the monster's hands, and the button back. Three more operations play the attack sounds,
// each after its own delay. It sits on the monster, beside its animation controller.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace brumbolt {

class attackmanager : public bb::Behaviour {
  public:
    static constexpr double kStrikeDelay = 1.8;  // press to blow, and the button's cool-down
    static constexpr double kA1SoundDelay = 1.0;
    static constexpr double kA2SoundDelay = 0.8;
    static constexpr double kJumpSoundDelay = 1.0;

    bb::Ref<bb::Transform> hands;
    bb::Ref<bb::GameObject> attackrradious;  // the damage area of attacks 1 and 3
    std::string animname;
    bb::Template a1particle;
    bb::Ref<bb::Button> AT1BUT;
    bb::Ref<bb::GameObject> attackrradious2;
    std::string animname2;
    bb::Template a2particle;
    bb::Ref<bb::Button> AT2BUT;
    bb::Ref<bb::Button> AT3BUT;
    bb::Ref<bb::AudioSource> jump;
    bb::Ref<bb::AudioSource> a1;
    bb::Ref<bb::AudioSource> a2;

    void attack1();
    void attack2();
    void attack3();
    void a1soundplay();
    void a2soundplay();
    void ajsoundplay();

  private:
    bb::Routine a1co();
    bb::Routine a2co();
    bb::Routine a3co();
    bb::Routine absoundplayco();
    bb::Routine ab2soundplayco();
    bb::Routine abjsoundplayco();
    void Strike(bb::GameObject& area);
    void Effect(const bb::Template& effect);
};

}  // namespace brumbolt
