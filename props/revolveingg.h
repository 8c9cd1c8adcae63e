#pragma once
// A spinning UI element. The UI does not read the Transform's rotation, so the turn is kept on the
// Transform beside the rectangle and drawn from there.
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace brumbolt {

class revolveingg : public bb::Behaviour {
  public:
    bb::Ref<bb::RectTransform> rectComponent;
    float rotateSpeed = 200.0f;
    int32_t spinSpeed = 30;

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
