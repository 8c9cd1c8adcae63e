/*
 * Works out where UI objects land on screen, in what order they draw and which one a point hits.
 * Place climbs from one object to its root to answer questions about that object, while Collector
 * walks down from each root canvas and builds the whole draw list. Both apply layout and then turn
 * at each level, so a change to one must be matched in the other. Raycast reads the same list
 * backwards, so hits follow drawing. Results are computed afresh on each call.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bb::ui {
namespace {

struct Placed {
    ScreenRect rect;
    bool underCanvas = false;
    Turn turn;
};

// Turned about the rectangle's pivot by the object's own z rotation, after what turns above it.
Turn TurnedBy(const GameObject& g, const RectTransform& rt, const ScreenRect& rect, Turn above) {
    const float a = ScreenAngle(g);
    if (a == 0) return above;
    // Pivots count y upwards and the screen counts it downwards, hence 1 - pivot.y: pivot (0, 0.5)
    // in a 200x100 rectangle at (540, 310) is the point (540, 360).
    return above.About({rect.x + rt.pivot.x * rect.width, rect.y + (1 - rt.pivot.y) * rect.height},
                       a);
}

Placed Place(const GameObject& g) {
    const bool canvas = static_cast<bool>(g.GetComponent<Canvas>());
    const GameObject* parent = g.parentObject();
    Placed above = parent ? Place(*parent) : Placed{ScreenArea(), false, {}};
    // The outermost canvas ignores its own RectTransform and anything above it. A nested canvas is
    // laid out like any other object.
    if (canvas && !above.underCanvas) return {ScreenArea(), true, {}};
    if (auto rt = g.GetComponent<RectTransform>()) {
        above.rect = rt->Layout(above.rect);
        above.turn = TurnedBy(g, *rt, above.rect, above.turn);
    }
    above.underCanvas = above.underCanvas || canvas;
    return above;
}

// Sibling indices from the scene root down: compares as the hierarchy is drawn.
std::vector<int> HierarchyKey(const GameObject& g) {
    // Vectors compare element by element, so {0, 2} sorts after {0, 1, 5} and before its own child
    // {0, 2, 1}.
    std::vector<int> key;
    for (const GameObject* o = &g; o; o = o->parentObject())
        key.push_back(o->transform().GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

struct Layer {
    int order = 0;
    std::vector<int> key;
    std::vector<UiElement> items;
};

class Collector {
  public:
    std::vector<Layer> layers;

    void Root(GameObject& g) {
        layers.push_back({0, HierarchyKey(g), {}});
        Visit(g, ScreenArea(), Turn{}, layers.size() - 1, 1.0f, true, true);
    }

  private:
    // turn, layer, alpha and rays are passed by value, so what an object changes reaches its
    // subtree but not its siblings.
    void Visit(GameObject& g, const ScreenRect& parentRect, Turn turn, size_t layer, float alpha,
               bool rays, bool root) {
        if (!g.activeSelf()) return;
        ScreenRect rect = parentRect;
        if (root) {
            rect = ScreenArea();
        } else if (auto rt = g.GetComponent<RectTransform>()) {
            rect = rt->Layout(parentRect);
            turn = TurnedBy(g, *rt, rect, turn);
        }

        // Canvases and groups are read before any graphic is added, so a group listed after an
        // Image on the same object still fades it.
        for (auto& c : g.components()) {
            if (c->destroyed()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                if (!canvas->enabled()) return;
                if (root)
                    layers[layer].order = canvas->sortingOrder;
                else if (canvas->overrideSorting) {
                    // The layer is kept as an index because this push_back may move the vector's
                    // storage.
                    layers.push_back({canvas->sortingOrder, HierarchyKey(g), {}});
                    layer = layers.size() - 1;
                }
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                if (!group->enabled()) continue;
                alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
                // Once a group blocks rays, no group below can let them through again.
                rays = rays && group->blocksRaycasts;
            }
        }
        for (auto& c : g.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || graphic->destroyed() || !graphic->enabled()) continue;
            layers[layer].items.push_back({&g, graphic, rect, turn, alpha, layers[layer].order,
                                           rays && graphic->raycastTarget});
        }
        for (auto& child : g.children()) Visit(*child, rect, turn, layer, alpha, rays, false);
    }
};

}  // namespace

float ScreenAngle(const GameObject& g) {
    // Only the turn in the canvas plane shows; where the object's x axis points says how far.
    const Vector3 x = g.transform().localRotation() * Vector3(1, 0, 0);
    // An x axis pointing straight out of the canvas plane has no direction in it.
    if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
    const float a = std::atan2(x.y, x.x);
    // The sign flips because screen y runs down: z +90 gives about -1.5708.
    return std::abs(a) < 1e-6f ? 0.0f : -a;
}

float Scale() {
    const int h = Screen::height();
    // Only height counts: 1080 against a reference of 720 gives 1.5.
    return h > 0 ? static_cast<float>(h) / kReferenceHeight : 1.0f;
}

ScreenRect ScreenArea() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

ScreenRect RectOf(const GameObject& g) {
    return Place(g).rect;
}

Vector2 DrawnCentreOf(const GameObject& g) {
    const Placed p = Place(g);
    return p.turn.Apply(p.rect.center());
}

bool IsUnderCanvas(const GameObject& g) {
    return Place(g).underCanvas;
}

bool IsShown(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    for (const GameObject* o = &g; o; o = o->parentObject())
        for (auto& c : o->components())
            if (auto* canvas = dynamic_cast<const Canvas*>(c.get()))
                if (!canvas->enabled() || canvas->destroyed()) return false;
    return true;
}

std::vector<UiElement> Elements() {
    Collector collect;
    // Nested canvases are reached from their root's walk; starting from them too would list their
    // graphics twice.
    for (Canvas* canvas : Canvas::Live())
        if (canvas->isRootCanvas()) collect.Root(canvas->gameObject());
    std::stable_sort(collect.layers.begin(), collect.layers.end(),
                     [](const Layer& a, const Layer& b) {
                         return a.order != b.order ? a.order < b.order : a.key < b.key;
                     });
    std::vector<UiElement> out;
    for (auto& layer : collect.layers)
        out.insert(out.end(), layer.items.begin(), layer.items.end());
    return out;
}

GameObject* Raycast(Vector2 p) {
    const std::vector<UiElement> all = Elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->raycastable && it->Contains(p)) return it->object;
    return nullptr;
}

}  // namespace bb::ui

namespace bb {

Vector2 Turn::Apply(Vector2 p) const {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y + offset.x, s * p.x + c * p.y + offset.y};
}

Vector2 Turn::Undo(Vector2 p) const {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vector2 q = p - offset;
    // Undoes Apply in reverse order: the offset comes off first, then the rotation by the opposite
    // angle.
    return {c * q.x + s * q.y, -s * q.x + c * q.y};
}

Turn Turn::About(Vector2 about, float radians) const {
    // M(R(a)(p - q) + q) = R(angle + a) p + M(q) - R(angle + a) q
    Turn t{angle + radians, {0, 0}};
    const Vector2 turned = t.Apply(about);
    const Vector2 placed = Apply(about);
    // Chosen so that the pivot stays where this turn already put it. From no turn, -90 degrees
    // about (640, 360) rotates the pivot to (360, -640), so the offset is (280, 1000), and (740,
    // 360) lands on (640, 260).
    t.offset = placed - turned;
    return t;
}

}  // namespace bb

namespace bb::ui {

Color Tinted(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace bb::ui
