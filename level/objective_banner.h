#pragma once
// Announces a new objective: when the objective list moves on to another line, the banner shows
// it across the middle of the screen for a few seconds. The list's own sound plays with it. The
// first objective is shown by the mission panel, so only changes after play starts are announced.
#include "platform/core/engine.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"

namespace brumbolt {

class ObjectiveBanner : public bb::Behaviour {
  public:
    bb::Ref<bb::Dropdown> list;
    bb::Ref<bb::Text> banner;
    float seconds = 2.5f;

    void Start() override;
    void Update() override;

  private:
    int seen_ = 0;
    std::string shown_;
    double until_ = -1;
};

}  // namespace brumbolt
