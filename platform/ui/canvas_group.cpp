/*
 * Registers the group's three settings under the names scene files use for them.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/registry.h"

namespace bb {

BB_REGISTER(CanvasGroup, "CanvasGroup") {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace bb
