#pragma once
// A line or block of text in a rectangle.
#include <string>

#include "platform/ui/graphic.h"

namespace bb {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }  // the dark grey designers expect of new text

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace bb
