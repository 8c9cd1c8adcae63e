#pragma once
// The pointer event system: turns presses, moves and releases into clicks, drags and drops on
// the UI. Create one per engine (tests, the headless runner, the window); it joins the frame
// and takes the runner's click and drag commands while it lives.
//
// The window queues raw pointer events at any time; they are handled at the frame's input step
// (step 4), in the order they came. The runner's commands are played at once, as a finger
// would: a press and release at the centre of the object's rectangle, so whatever is drawn over
// it gets the click.
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_tree.h"

namespace bb {

class EventSystem : public System, public PointerHandler {
  public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current();

    // Raw input, screen pixels (top-left origin, y down); `id` tells fingers apart.
    void PointerDown(float x, float y, int id = 0);
    void PointerMove(float x, float y, int id = 0);
    void PointerUp(float x, float y, int id = 0);

    // PointerHandler: false when nothing took the click, or nothing could be dragged.
    bool Click(GameObject& target) override;
    bool Drag(GameObject& from, GameObject& to) override;
    // One finger of its own for holds, so clicks and drags meanwhile do not lift it.
    bool Hold(GameObject& target) override;
    bool LetGo(GameObject& target) override;

    // System
    void ProcessInput() override;
    void SceneChanged() override;

    // What is drawn and hit, for the window and for tests.
    std::vector<UiElement> Elements() const { return ui::Elements(); }
    GameObject* Raycast(Vector2 screen) const { return ui::Raycast(screen); }

    // How far (pixels) a pressed pointer moves before it drags instead of clicking.
    float dragThreshold = 5;

  private:
    struct PointerState {
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        Ref<GameObject> press, click, drag;
    };
    struct Raw {
        enum Kind { Down, Move, Up } kind;
        Vector2 at;
        int id;
    };
    struct Outcome {
        bool clicked = false;
        bool dragged = false;
    };

    void Press(int id, Vector2 at);
    void MoveTo(int id, Vector2 at);
    Outcome Release(int id, Vector2 at);
    PointerEventData DataFor(int id, const PointerState& p, Vector2 delta, GameObject* under) const;

    Engine& engine_;
    std::vector<Raw> queue_;
    std::map<int, PointerState> pointers_;
};

}  // namespace bb
