#pragma once
// Labelling: an instruction on the start button, then every picture dropped on its label; when
// all are placed the next part of the scene comes up. `Language` names the version of the
// activity (its texts are the scene's) and is kept in the settings store for the rest of the game.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace brumbolt {

class LabeImage : public bb::Behaviour {
  public:
    static constexpr double kInstructionTime = 8;
    static constexpr const char* kLanguageKey = "Language";

    std::string Language = "English";
    std::vector<bb::Ref<bb::GameObject>> Draggables;
    bb::Ref<bb::Button> TaptoStart;  // its first child carries the text
    bb::Ref<bb::GameObject> NextObject;
    std::string Instruction;
    int RightDecisions = 0;
    int WrongDecisions = 0;

    void Start() override;

    void TaptooStart();
    virtual void Slotted();
    void NotSlotted();

  protected:
    void Complete();

  private:
    bb::Routine ShowInstruction();
};

}  // namespace brumbolt
