#pragma once
// Keys for the frame. Events queued by the window or the runner's script are applied at the
// input step, so "down this frame" means the same thing to every behaviour in the frame.
#include <string>
#include <string_view>

namespace bb {

class Input {
  public:
    // Key names are SDL's ("0", "Escape", "F", "Left"); matching ignores case.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKeyDown();

    static void QueueKey(std::string_view name, bool down);
    static void BeginFrame();  // the engine's input step
    static void Reset();
};

}  // namespace bb

namespace bb {

class GameObject;

// Something that takes a click (a button). The UI's event system finds the topmost one under
// the pointer; without it, a click aimed at an object goes straight to these on that object.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

// Pointer gestures aimed at objects, as the runner's script gives them. The UI installs a
// handler that turns them into presses, drags and drops at the objects' places on screen.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool Click(GameObject& target) = 0;  // false: nothing took it
    virtual bool Drag(GameObject& from, GameObject& to) = 0;
    // A finger put down on the object and kept there, then lifted where it is: press-and-hold
    // buttons. False when nothing is there to press.
    virtual bool Hold(GameObject&) { return false; }
    virtual bool LetGo(GameObject&) { return false; }
};

class Pointer {
  public:
    static void SetHandler(PointerHandler* h);
    static PointerHandler* handler();
    // The engine's own fallback when no UI is installed: the click goes to the object's
    // IPointerClickHandler components. False when none took it.
    static bool Click(GameObject& target);
    static bool Drag(GameObject& from, GameObject& to);
    static bool Hold(GameObject& target);
    static bool LetGo(GameObject& target);
};

}  // namespace bb
