#pragma once
// The input setting that turns touches into mouse events. On a phone it lets code written for
// the mouse (the vehicle's and the camera's drag controls) see fingers; on the desktop the
// window's pointer already is the mouse, so here it is a recorded switch that the HUD flips
// whenever it hands the controls back or takes them away.
namespace bb {

class TouchInput {
  public:
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);
    static void Reset();  // off, as a fresh run starts
};

}  // namespace bb
