#pragma once
// Lines that mix left-to-right and right-to-left writing, cut into runs of one direction in the
// order they appear on screen, left to right (the Unicode bidirectional algorithm, by FriBidi).
// Each run keeps its characters in reading order: the shaper lays a right-to-left run out from
// the right and joins its letters.
#include <string>
#include <vector>

namespace bb::bidi {

struct Run {
    std::string text;  // UTF-8, reading order
    bool rightToLeft = false;
    bool arabic = false;  // holds Arabic letters: drawn with the Arabic font
};

struct Line {
    std::vector<Run> runs;     // screen order, left to right
    bool rightToLeft = false;  // the paragraph's own direction: where its lines align
};

// Whether any character of `text` is written right to left (Arabic, Hebrew, ...).
bool HasRightToLeft(const std::string& text);

// One paragraph (no line break in it) as runs in screen order.
Line Reorder(const std::string& paragraph);

}  // namespace bb::bidi
