#pragma once
// Our stand-in for the vehicle package's shared settings: one set for the whole game, read by
// every vehicle and by the components that put the monster into one. The steering mode lives
// here so that a settings popup can switch it while a car is being driven.
#include <string>

namespace bb {

class VehicleSettings {
  public:
    std::string enterExitKey = "F";
    // Off: a car left by its driver stops its engine, so parked cars do not creep away.
    bool keepEnginesAlive = false;
    int controllerType = 0;  // 0: keyboard; anything else: touch
    bool steerByTilt = false;
    bool steeringWheel = false;  // with both off, on-screen left/right buttons steer
    // What the device's tilt and the on-screen wheel read, -1 (full left) to 1 (full right).
    float tilt = 0;
    float wheel = 0;

    static VehicleSettings& Instance();
    // Back to the defaults, for a fresh game (and a fresh test).
    static void Reset();
};

}  // namespace bb
