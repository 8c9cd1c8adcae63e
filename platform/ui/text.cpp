/*
 * Registers Text and its alignment names, so that scene data can set them by name; there is no
 * layout or drawing here.
 */
#include "platform/ui/text.h"

#include "platform/core/registry.h"

namespace bb {

// The numbers equal the enumerators' positions in TextAnchor; reordering one without the other
// would load the wrong alignment.
BB_ENUM(TextAnchor, "TextAnchor",
        {{"UpperLeft", 0},
         {"UpperCenter", 1},
         {"UpperRight", 2},
         {"MiddleLeft", 3},
         {"MiddleCenter", 4},
         {"MiddleRight", 5},
         {"LowerLeft", 6},
         {"LowerCenter", 7},
         {"LowerRight", 8}});

BB_REGISTER(Text, "Text") {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("color", &Text::color);
    type.Field("alignment", &Text::alignment);
    type.Field("raycastTarget", &Text::raycastTarget);
    type.State("tint", &Text::tint);
}

}  // namespace bb
