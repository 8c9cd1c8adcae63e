/*
 * Turns queued key events into per-frame key state, and routes pointer gestures to an installed
 * handler. Key events wait in a queue until BeginFrame applies them in order, so the key queries
 * give one steady answer between two calls of it. Names are lower-cased both when queued and when
 * asked for. Of the gestures, only Click does something without a handler; the others return
 * false.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace bb {
namespace {
struct InputState {
    std::set<std::string> held, down, up;
    std::vector<std::pair<std::string, bool>> queue;
};
InputState& S() {
    static InputState s;
    return s;
}
std::string Norm(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool Input::GetKey(std::string_view name) {
    return S().held.count(Norm(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) {
    return S().down.count(Norm(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) {
    return S().up.count(Norm(name)) > 0;
}
bool Input::anyKeyDown() {
    return !S().down.empty();
}

void Input::QueueKey(std::string_view name, bool down) {
    S().queue.push_back({Norm(name), down});
}

void Input::BeginFrame() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    for (auto& [key, isDown] : s.queue) {
        if (isDown) {
            // Only a real change counts: a repeated press of a held key is not a new "down". A
            // press and release queued together set both down and up, yet leave the key not held.
            if (s.held.insert(key).second) s.down.insert(key);
        } else if (s.held.erase(key)) {
            s.up.insert(key);
        }
    }
    s.queue.clear();
}

void Input::Reset() {
    S() = InputState{};
}

}  // namespace bb

#include "platform/core/engine.h"

namespace bb {
namespace {
// Not owned: whoever installs a handler must keep it alive, or set null before it goes.
PointerHandler* g_pointer = nullptr;
}

void Pointer::SetHandler(PointerHandler* h) {
    g_pointer = h;
}
PointerHandler* Pointer::handler() {
    return g_pointer;
}

bool Pointer::Click(GameObject& target) {
    if (g_pointer) return g_pointer->Click(target);
    if (!target.activeInHierarchy()) return false;
    bool taken = false;
    // Weak handles are gathered first because a handler may add or destroy components while it
    // runs; ones that died are skipped below.
    std::vector<RefBase> handlers;
    for (auto& c : target.components())
        if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled())
            handlers.emplace_back(c.get());
    for (auto& r : handlers) {
        auto* c = static_cast<Component*>(r.object());
        if (!c) continue;
        taken = true;
        Engine::Get().Guard(c, "OnPointerClick",
                            [&] { dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(); });
    }
    return taken;
}

bool Pointer::Drag(GameObject& from, GameObject& to) {
    return g_pointer ? g_pointer->Drag(from, to) : false;
}

bool Pointer::Hold(GameObject& target) {
    return g_pointer ? g_pointer->Hold(target) : false;
}

bool Pointer::LetGo(GameObject& target) {
    return g_pointer ? g_pointer->LetGo(target) : false;
}

}  // namespace bb
