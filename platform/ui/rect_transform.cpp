/*
 * Turns anchors, pivot, offset and size into a screen rectangle, and turns screen or local
 * positions back into an anchored offset. Layout does the forward step for one object given its
 * parent's rectangle; ui::RectOf chains it down the hierarchy. The position calls measure the
 * pivot through RectOf and write only anchoredPosition.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/registry.h"

namespace bb {
namespace {

// The pivot counts y from the bottom and the screen from the top, hence 1 - p.y. An object without
// a RectTransform counts as pivoted at its centre.
Vector2 PivotOnScreen(const GameObject& g) {
    const ScreenRect r = ui::RectOf(g);
    const Ref<RectTransform> rt = g.GetComponent<RectTransform>();
    const Vector2 p = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    return {r.x + p.x * r.width, r.y + (1 - p.y) * r.height};
}

}  // namespace

ScreenRect RectTransform::Layout(const ScreenRect& parent) const {
    const float s = ui::Scale();
    // Worked out y up from the parent's bottom-left corner, then turned to screen space.
    const float minX = anchorMin.x * parent.width, maxX = anchorMax.x * parent.width;
    // Anchors are fractions of a parent already in pixels, so only sizeDelta and anchoredPosition
    // take the canvas scale. Example at scale 1: parent {20, 20, 1240, 680}, anchors and pivot (1,
    // 0), offset (-10, 10), size 100x50 give pivot (1230, 10), left 1130, bottom 10, and so {1150,
    // 640, 100, 50}.
    const float minY = anchorMin.y * parent.height, maxY = anchorMax.y * parent.height;
    // The Transform's scale grows the rectangle about its pivot, for a pulse or a pop.
    const Vector3 k = transform().localScale();
    const float w = (maxX - minX + sizeDelta.x * s) * k.x;
    const float h = (maxY - minY + sizeDelta.y * s) * k.y;
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x * s;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y * s;
    const float left = pivotX - pivot.x * w;
    const float bottom = pivotY - pivot.y * h;
    return {parent.x + left, parent.y + parent.height - (bottom + h), w, h};
}

Vector2 RectTransform::position() const {
    return PivotOnScreen(gameObject());
}

// Moves by the difference from the present pivot, so anchors and size need not be known: one unit
// of anchoredPosition shifts the pivot by s pixels.
void RectTransform::SetPosition(Vector2 screen) {
    const Vector2 d = screen - position();
    const float s = ui::Scale();
    anchoredPosition += Vector2{d.x / s, -d.y / s};
}

Vector2 RectTransform::localPosition() const {
    const GameObject* parent = gameObject().parentObject();
    const Vector2 origin = parent ? PivotOnScreen(*parent) : ui::ScreenArea().center();
    const Vector2 d = position() - origin;
    const float s = ui::Scale();
    return {d.x / s, -d.y / s};
}

// At scale 1.5 with the parent's pivot at (1170, 540), local (10, 20) becomes screen (1185, 510).
void RectTransform::SetLocalPosition(Vector2 local) {
    const GameObject* parent = gameObject().parentObject();
    const Vector2 origin = parent ? PivotOnScreen(*parent) : ui::ScreenArea().center();
    const float s = ui::Scale();
    SetPosition(origin + Vector2{local.x * s, -local.y * s});
}

BB_REGISTER(RectTransform, "RectTransform") {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace bb
