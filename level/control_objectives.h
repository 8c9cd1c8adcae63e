#pragma once
// Keeps the objective list of an objective panel open: the drop-down would close on any click,
// so it is opened again every frame for as long as the panel is up.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/dropdown.h"

namespace brumbolt {

class ControlObjectives : public bb::Behaviour {
  public:
    bb::Ref<bb::Dropdown> ObjectiveList;
    bb::Asset sp;                          // the background of the list's items
    std::vector<std::string> optionTexts;  // authored with it; nothing reads it
    std::vector<bb::Asset> optionSprites;  // authored with it; nothing reads it

    void closeObjectivePopUp();

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
