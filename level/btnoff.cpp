/*
 * Deactivates the object set in btn, which stays inactive until something else activates it.
 */
#include "level/btnoff.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void btnoff::btnofff() {
    btn->SetActive(false);
}

BB_REGISTER(btnoff, "btnoff") {
    type.Field("btn", &btnoff::btn);
    type.Op("btnofff", &btnoff::btnofff);
}

}  // namespace brumbolt
