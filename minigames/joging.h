#pragma once
// The exercise game: the energy bar drains all the time and every tap on the exercise button
// tops it up, the monster and three friends alternating two exercises. A bar at 95 % wins, an
// empty one loses.
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace brumbolt {

class AudioManager;

class joging : public bb::Behaviour {
  public:
    bb::Ref<brumbolt::AudioManager> AM;
    bb::Ref<bb::GameObject> myPlayer;
    bb::Ref<bb::GameObject> y1;
    bb::Ref<bb::GameObject> y2;
    bb::Ref<bb::GameObject> y3;
    bb::Ref<bb::GameObject> GM;
    bb::Ref<bb::Image> Mask;
    bool a = true;
    bool d = false;
    bool e = false;

    void btn();

    void Start() override;
    void Update() override;

  private:
    void Fire(const char* trigger);
    bool ended_ = false;
};

}  // namespace brumbolt
