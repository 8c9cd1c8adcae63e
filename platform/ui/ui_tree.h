#pragma once
// Where the UI sits on screen, in what order it is drawn, and what a pointer hits.
//
// Canvas space: every canvas is laid out in a 1280x720 reference canvas scaled by the screen's
// height, so a wider phone held in landscape gets a wider canvas of the same height
// (2340x1080 -> 1560x720 canvas units, 1.5 pixels each). RectTransform values are canvas units
// with y up, anchors (0, 0) at the bottom left, as designers know them.
//
// Screen space: pixels, origin at the top left, y down, as the window (SDL) reports the pointer.
// Every rectangle and pointer position the UI hands out is in screen space.
//
// Order: canvases by sortingOrder (then scene order), and inside a canvas parents before
// children, siblings in order; the last drawn is the first hit.
#include <vector>

#include "platform/core/math.h"

namespace bb {

class GameObject;
class Graphic;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size, in pixels

    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How a laid-out rectangle is turned on screen by the z rotations of its object's Transform and
// of those above it: p -> R(angle) p + offset, in screen pixels, `angle` in radians clockwise as
// the screen shows it (a positive z rotation turns UI anticlockwise, as designers know it).
// Layout itself ignores rotation, so a turned parent carries its children round with it.
struct Turn {
    float angle = 0;
    Vector2 offset{0, 0};

    bool none() const { return angle == 0 && offset.x == 0 && offset.y == 0; }
    Vector2 Apply(Vector2 p) const;
    Vector2 Undo(Vector2 p) const;
    // This turn applied after turning by `radians` about `about` (a point of the unturned layout).
    Turn About(Vector2 about, float radians) const;
};

// One graphic as a drawer needs it. The pointers are valid until the scene next changes: read
// the list and draw it at once.
struct UiElement {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;  // an Image or a Text
    ScreenRect rect;             // as laid out, before `turn`
    Turn turn;                   // how the drawn rectangle is turned from `rect`
    float alpha = 1;             // the canvas groups' alphas above it, multiplied
    int sortingOrder = 0;        // of the canvas it is drawn on
    bool raycastable = false;    // raycastTarget, and no canvas group above lets rays through

    // A pointer hits what is drawn, turned or not.
    bool Contains(Vector2 p) const { return rect.Contains(turn.none() ? p : turn.Undo(p)); }
};

namespace ui {

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

// Screen pixels per canvas unit.
float Scale();
// The whole screen, where every top-level canvas lies.
ScreenRect ScreenArea();

// The object's rectangle on screen: a top-level canvas covers the screen, an object with a
// RectTransform is placed in its parent's rectangle, one without takes its parent's.
ScreenRect RectOf(const GameObject& g);
// Where the middle of the object's rectangle is drawn, turned with it: where a finger taps it.
Vector2 DrawnCentreOf(const GameObject& g);
bool IsUnderCanvas(const GameObject& g);
// Active, and no canvas above it (or on it) is switched off.
bool IsShown(const GameObject& g);

// Every shown graphic, in draw order.
std::vector<UiElement> Elements();
// The turn an object's own Transform gives its rectangle, about the rectangle's pivot.
float ScreenAngle(const GameObject& g);
// The topmost raycast target under `p`, or null.
GameObject* Raycast(Vector2 p);

Color Tinted(const Color& a, const Color& b);

}  // namespace ui
}  // namespace bb
