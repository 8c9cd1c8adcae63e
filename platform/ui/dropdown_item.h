#pragma once
// One option of an open drop-down list; made by Dropdown::Show, never by designers.
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace bb {

class Dropdown;

class DropdownItem : public Behaviour, public IPointerClickHandler {
  public:
    Ref<Dropdown> dropdown;
    int index = 0;

    void OnPointerClick() override;
};

}  // namespace bb
