#include "platform/ui/event_system.h"

#include "platform/ui/selectable.h"

namespace bb {
namespace {

EventSystem* g_current = nullptr;
constexpr int kScriptPointer = -1;  // the runner's finger, apart from the window's
constexpr int kHoldPointer = -2;
constexpr int kDragSteps = 5;

bool Enabled(const Component& c) {
    return c.isActiveAndEnabled();
}

// The first object, from `g` up, with an enabled component that takes the event.
template <class... I>
GameObject* FindHandler(GameObject* g) {
    for (; g; g = g->parentObject())
        for (auto& c : g->components())
            if ((dynamic_cast<I*>(c.get()) || ...) && Enabled(*c)) return g;
    return nullptr;
}

// Calls `call` on every enabled component of `g` that takes the event, each its own callback
// boundary. Returns how many took it (`takes` decides for each, before its call).
template <class I, class F, class T>
int Send(GameObject* g, const char* what, F&& call, T&& takes) {
    if (!g) return 0;
    std::vector<Ref<Component>> targets;
    for (auto& c : g->components())
        if (dynamic_cast<I*>(c.get()) && Enabled(*c)) targets.emplace_back(c.get());
    int taken = 0;
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !Enabled(*c)) continue;
        if (takes(*c)) ++taken;
        Engine::Get().Guard(c, what, [&] { call(*dynamic_cast<I*>(c)); });
    }
    return taken;
}

template <class I, class F>
int Send(GameObject* g, const char* what, F&& call) {
    return Send<I>(g, what, std::forward<F>(call), [](Component&) { return true; });
}

// A control that cannot be used still swallows the click, but it did not take it.
int SendClick(GameObject* g) {
    return Send<IPointerClickHandler>(
        g, "OnPointerClick", [](IPointerClickHandler& h) { h.OnPointerClick(); },
        [](Component& c) {
            auto* s = dynamic_cast<Selectable*>(&c);
            return !s || s->IsInteractable();
        });
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(*this);
    Pointer::SetHandler(this);
    g_current = this;
}

EventSystem::~EventSystem() {
    if (Pointer::handler() == this) Pointer::SetHandler(nullptr);
    if (g_current == this) g_current = nullptr;
    if (Engine::Current() == &engine_) engine_.RemoveSystem(*this);
}

EventSystem* EventSystem::current() {
    return g_current;
}

void EventSystem::PointerDown(float x, float y, int id) {
    queue_.push_back({Raw::Down, {x, y}, id});
}
void EventSystem::PointerMove(float x, float y, int id) {
    queue_.push_back({Raw::Move, {x, y}, id});
}
void EventSystem::PointerUp(float x, float y, int id) {
    queue_.push_back({Raw::Up, {x, y}, id});
}

void EventSystem::ProcessInput() {
    auto events = std::move(queue_);
    queue_.clear();
    for (const Raw& e : events) {
        switch (e.kind) {
            case Raw::Down:
                Press(e.id, e.at);
                break;
            case Raw::Move:
                MoveTo(e.id, e.at);
                break;
            case Raw::Up:
                Release(e.id, e.at);
                break;
        }
    }
}

void EventSystem::SceneChanged() {
    pointers_.clear();
}

PointerEventData EventSystem::DataFor(int id, const PointerState& p, Vector2 delta,
                                      GameObject* under) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.pointerPress = p.press;
    d.pointerDrag = p.drag;
    d.pointerEnter = under;
    d.dragging = p.dragging;
    return d;
}

// Handlers may press, drag or load scenes themselves, so each step settles the pointer's state
// before it calls out and works from a copy.
void EventSystem::Press(int id, Vector2 at) {
    if (pointers_[id].down) Release(id, pointers_[id].position);  // a release that never came
    GameObject* hit = ui::Raycast(at);
    PointerState p;
    p.down = true;
    p.eligibleForClick = true;
    p.position = p.pressPosition = at;
    p.press = FindHandler<IPointerDownHandler>(hit);
    p.click = FindHandler<IPointerClickHandler>(hit);
    p.drag = FindHandler<IDragHandler, IBeginDragHandler>(hit);
    pointers_[id] = p;
    PointerEventData data = DataFor(id, p, {0, 0}, hit);
    Send<IPointerDownHandler>(p.press.get(), "OnPointerDown",
                              [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::MoveTo(int id, Vector2 at) {
    PointerState& state = pointers_[id];
    const Vector2 delta = at - state.position;
    state.position = at;
    if (!state.down) return;
    const bool begins =
        !state.dragging && state.drag && glm::length(at - state.pressPosition) >= dragThreshold;
    const bool pressLost = begins && state.press && state.press != state.drag;
    if (begins) {
        state.dragging = true;
        state.eligibleForClick = false;
    }
    const PointerState p = state;
    if (pressLost) state.press.reset();
    if (!p.dragging) return;

    GameObject* under = ui::Raycast(at);
    PointerEventData data = DataFor(id, p, delta, under);
    if (pressLost)  // the press turned into a drag of something else: the pressed control lets go
        Send<IPointerUpHandler>(p.press.get(), "OnPointerUp",
                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (begins)
        Send<IBeginDragHandler>(p.drag.get(), "OnBeginDrag",
                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    Send<IDragHandler>(p.drag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

EventSystem::Outcome EventSystem::Release(int id, Vector2 at) {
    if (!pointers_[id].down) {
        pointers_[id].position = at;
        return {};
    }
    if (at != pointers_[id].position) MoveTo(id, at);
    const PointerState p = pointers_[id];
    pointers_[id] = PointerState{};
    pointers_[id].position = at;

    Outcome out;
    GameObject* under = ui::Raycast(at);
    PointerEventData data = DataFor(id, p, {0, 0}, under);
    Send<IPointerUpHandler>(p.press.get(), "OnPointerUp",
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (p.eligibleForClick && !p.dragging) {
        GameObject* click = FindHandler<IPointerClickHandler>(under);
        if (click && p.click.get() == click) out.clicked = SendClick(click) > 0;
    }
    if (p.dragging) {
        out.dragged = true;
        // The drop goes to what is under the pointer now: a picture that lets rays through
        // while it is dragged uncovers the slot beneath it.
        Send<IDropHandler>(FindHandler<IDropHandler>(under), "OnDrop",
                           [&](IDropHandler& h) { h.OnDrop(data); });
        Send<IEndDragHandler>(p.drag.get(), "OnEndDrag",
                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    return out;
}

bool EventSystem::Click(GameObject& target) {
    if (!target.activeInHierarchy()) return false;
    // Not UI (a 3D object that takes clicks): nothing is drawn over it here, so it gets the click.
    if (!ui::IsUnderCanvas(target)) return SendClick(&target) > 0;
    if (!ui::IsShown(target)) return false;
    const Vector2 at = ui::DrawnCentreOf(target);
    Press(kScriptPointer, at);
    return Release(kScriptPointer, at).clicked;
}

bool EventSystem::Drag(GameObject& from, GameObject& to) {
    if (!ui::IsShown(from) || !ui::IsUnderCanvas(from)) return false;
    const Vector2 a = ui::DrawnCentreOf(from);
    const Vector2 b = ui::DrawnCentreOf(to);
    Press(kScriptPointer, a);
    for (int i = 1; i < kDragSteps; ++i)
        MoveTo(kScriptPointer, a + (b - a) * (static_cast<float>(i) / kDragSteps));
    return Release(kScriptPointer, b).dragged;
}

bool EventSystem::Hold(GameObject& target) {
    if (!ui::IsShown(target) || !ui::IsUnderCanvas(target)) return false;
    Press(kHoldPointer, ui::DrawnCentreOf(target));
    return true;
}

bool EventSystem::LetGo(GameObject&) {
    auto p = pointers_.find(kHoldPointer);
    if (p == pointers_.end() || !p->second.down) return false;
    // Lifted where it was put down, even if the object has moved or gone since.
    Release(kHoldPointer, p->second.position);
    return true;
}

}  // namespace bb
