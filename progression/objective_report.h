#pragma once
// Reports one objective to the level manager every frame while its object is active: what a
// shop panel's `task` object carries, so three purchases on the panel complete the shopping
// objective like three at the shop's counter.
#include <string>

#include "platform/core/engine.h"

namespace brumbolt {

class ObjectiveReport : public bb::Behaviour {
  public:
    std::string ObjectiveName;

    void Update() override;
};

}  // namespace brumbolt
