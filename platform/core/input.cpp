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

bool Input::GetKey(std::string_view name) { return S().held.count(Norm(name)) > 0; }
bool Input::GetKeyDown(std::string_view name) { return S().down.count(Norm(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) { return S().up.count(Norm(name)) > 0; }
bool Input::anyKeyDown() { return !S().down.empty(); }

void Input::QueueKey(std::string_view name, bool down) { S().queue.push_back({Norm(name), down}); }

void Input::BeginFrame() {
    auto& s = S();
    s.down.clear();
    s.up.clear();
    for (auto& [key, isDown] : s.queue) {
        if (isDown) {
            if (s.held.insert(key).second) s.down.insert(key);
        } else if (s.held.erase(key)) {
            s.up.insert(key);
        }
    }
    s.queue.clear();
}

void Input::Reset() { S() = InputState{}; }

}  // namespace bb
