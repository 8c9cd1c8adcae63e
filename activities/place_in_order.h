#pragma once
// Ordering: boards shown one after the other, each done when all its slots hold their picture;
// after the last board the next part of the scene comes up.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace brumbolt {

class PlaceInOrder : public bb::Behaviour {
  public:
    static constexpr double kBoardDelay = 0.5;

    std::vector<bb::Ref<bb::GameObject>> Order;  // the boards
    int OrderSlotLength = 0;                     // right drops that finish one board
    bb::Ref<bb::Button> TaptoStart;
    bb::Ref<bb::GameObject> NextObject;
    int RightDecisions = 0;
    int WrongDecision = 0;
    int currentIndex = 0;  // right drops on the board shown
    int OrderIndex = 0;    // the board shown

    void Start() override;

    void TaptooStart();
    void Slotted();
    void NotSlotted();

  private:
    bb::Routine ShowBoard();
    void Complete();
};

}  // namespace brumbolt
