#pragma once
// For the mini-games' tests: the small level scene with a canvas of big buttons of the test's
// own, each pressed through the UI as a finger would.
#include <string>

#include "combat/mission_test_fixture.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace bb::test {

// A full-screen canvas holding `children` (a JSON list).
inline std::string Board(const std::string& name, const std::string& children) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Canvas" },
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] } } ], "children": )" +
           children + "}";
}

// A 200-pixel square button at `x` (0 to 1 across the screen) calling `method` of `component`
// on the object `target`.
inline std::string Key(const std::string& id, float x, const std::string& target,
                       const std::string& component, const std::string& method,
                       bool interactable = true) {
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [)" +
           std::to_string(x) + R"(, 0.5], "anchorMax": [)" + std::to_string(x) +
           R"(, 0.5], "sizeDelta": [200, 200] } },
        { "type": "Image" },
        { "type": "Button", "fields": { "interactable": )" +
           (interactable ? "true" : "false") + R"(, "onClick": [ { "target": ")" + target +
           R"(", "component": ")" + component + R"(", "method": ")" + method + R"(" } ] } } ] })";
}

// An animation controller with these triggers and one idle state.
inline std::string Triggers(std::initializer_list<const char*> names) {
    std::string params;
    for (const char* n : names)
        params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + n +
                  R"(", "type": "trigger"})";
    return R"({"parameters": [)" + params +
           R"(], "layers": [{"states": [{"name": "Idle", "loop": true}]}]})";
}

class MiniGameTest : public MissionTest {
  protected:
    bool Fired(const std::string& path, const std::string& trigger) {
        return Get<Animator>(path).GetBool(trigger);
    }
    // A finger tap that the button may refuse (not usable): the test reads what followed.
    void Press(const std::string& path) { events->Click(Obj(path)); }
    static bool Logged(const std::string& line) {
        for (const auto& t : Debug::Texts())
            if (t == line) return true;
        return false;
    }
};

}  // namespace bb::test
