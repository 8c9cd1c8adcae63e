#pragma once
// Sorting: the pictures come up one at a time in a shuffled order, each to be dropped on the slot
// it belongs to. Eight right drops win the level and two wrong ones lose it.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace brumbolt {

class AudioManager;
class GameManager;

class ClassificationActivity : public bb::Behaviour {
  public:
    static constexpr int kRightToWin = 8;
    static constexpr int kWrongToLose = 2;
    static constexpr double kShowStep = 0.5;
    static constexpr double kFeedbackTime = 1;

    bb::Ref<brumbolt::AudioManager> AM;
    bb::Ref<bb::GameObject> RightImage;
    bb::Ref<bb::GameObject> wrongimage;
    bb::Ref<GameManager> gm;
    std::vector<bb::Ref<bb::GameObject>> Draggables;
    bb::Ref<bb::Button> TaptoStart;
    bb::Ref<bb::GameObject> NextObject;  // kept for the boards that share the scene layout
    int RightDecisions = 0;
    int WrongDecision = 0;
    int Rand = 0;
    int currentIndex = 0;
    std::vector<int> list;  // a permutation of 1..N: the order the pictures come up in
    bool d = false;         // the lose sound has played
    bool e = false;         // the win sound has played

    void Start() override;
    void Update() override;

    void TaptooStart();
    void Slotted();
    void NotSlotted();

  private:
    bb::Routine ShowNext();
    bb::Routine Feedback(bb::Ref<bb::GameObject> picture);
    bb::GameObject& PictureAt(int position);
    void Complete();
};

}  // namespace brumbolt
