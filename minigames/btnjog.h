#pragma once
// The weight button held down: pressing it starts the lift, and it counts how long it has been
// held; letting go before the lift is done loses the level. The pointer's press and release on
// the button drive it (press and hold on a phone).
#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"

namespace brumbolt {

class btnjog : public bb::Behaviour, public bb::IPointerDownHandler, public bb::IPointerUpHandler {
  public:
    bb::Ref<bb::GameObject> myplayer;
    float timeMouseDown = 0;
    static bool mouseDown;

    void OnPointerDown(bb::PointerEventData& data) override;
    void OnPointerUp(bb::PointerEventData& data) override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace brumbolt
