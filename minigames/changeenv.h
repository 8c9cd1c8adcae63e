#pragma once
// Half a second after the monster or its vehicle arrives, one environment gives way to another.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class changeenv : public bb::Behaviour {
  public:
    std::string tagname;
    bb::Ref<bb::GameObject> env1;
    bb::Ref<bb::GameObject> env2;

    void st();
    void OnTriggerEnter(bb::Collider& other) override;
};

}  // namespace brumbolt
