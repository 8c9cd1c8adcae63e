#pragma once
// Keeps a prop facing the camera, or turns it once when the scene starts.
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace brumbolt {

class LookAtCamera : public bb::Behaviour {
  public:
    bb::Ref<bb::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void Start() override;
    void Update() override;

  private:
    void Face();
};

}  // namespace brumbolt
