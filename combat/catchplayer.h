#pragma once
// The chaser: the monster must keep clear of it for a minute. Every touch takes a fifth of the
// catch bar; an empty bar loses the level, the end of the minute wins it. A level that goes on
// after the minute names the objective the minute stands for: the end of the minute then reports
// it to the level manager, which moves on to the next objective, instead of winning at once.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace brumbolt {

class AudioManager;

class catchplayer : public bb::Behaviour {
  public:
    bool timerIsRunning = false;
    float timeRemaining = 60.0f;
    bb::Ref<bb::Text> timeText;
    bb::Ref<bb::Image> Mask;
    bb::Ref<AudioManager> AM;
    bb::Ref<bb::GameObject> progresBarr;
    bb::Ref<bb::GameObject> moral;
    bb::Ref<bb::GameObject> timeeText;
    bool d = false;
    std::string ObjectiveName;  // empty: the minute wins the level

    void Start() override;
    void Update() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnCollisionEnter(bb::Collision& collision) override;

  private:
    void Caught();
    void TimeUp();
    bool failed_ = false;
};

}  // namespace brumbolt
