#pragma once
// The fuse box: reached with the fuse in hand it offers its button, and the fuse brings the
// light back.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class fuseplce : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> btn, lightt;
    std::string ObjectiveName;
    bb::Ref<bb::GameObject> fuse;

    void lightfnn();
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
