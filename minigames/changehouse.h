#pragma once
// Shows one of three house sets by the selected level number, so one level file can dress the
// street for the levels that share it.
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class changehouse : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::GameObject>> houses;

    void Start() override;
};

}  // namespace brumbolt
