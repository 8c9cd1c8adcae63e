#pragma once
// Immediate-mode drawing from OnGUI hooks: each frame's labels are collected, then the window
// draws them over the UI. Only the windowed game runs OnGUI; headless runs have no such pass.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bb {

struct GuiLabel {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, top-left origin
    std::string text;
    int fontSize = 24;  // pixels
    Color color{1, 1, 1, 1};
};

class GUI {
  public:
    static void Label(float x, float y, float width, float height, const std::string& text,
                      int fontSize = 24, const Color& color = {1, 1, 1, 1}) {
        Items().push_back({x, y, width, height, text, fontSize, color});
    }
    static std::vector<GuiLabel>& Items() {
        static std::vector<GuiLabel> items;
        return items;
    }
};

}  // namespace bb
