/*
 * Passes a click on a list item to its dropdown, provided that still exists and is interactable.
 */
#include "platform/ui/dropdown_item.h"

#include "platform/core/registry.h"
#include "platform/ui/dropdown.h"

namespace bb {

void DropdownItem::OnPointerClick() {
    if (dropdown && dropdown->IsInteractable()) dropdown->SelectOption(index);
}

BB_REGISTER(DropdownItem, "DropdownItem") {
    type.State("dropdown", &DropdownItem::dropdown);
    type.State("index", &DropdownItem::index);
}

}  // namespace bb
