#pragma once
// Our stand-in for the vehicle package's car controller. It drives the rigid body on its
// object: throttle pushes along the car's nose, the brake pushes against its motion, steering
// turns the body about its up axis as fast as its speed allows, and the tyres bleed off most
// sideways slide. It only drives while it may be controlled and its engine runs; switched off,
// it applies no force at all, which is how a scripted stop halts a chased car.
//
// Input comes from the keys (W/S/A/D or the arrows), from the on-screen pedals, and from an AI
// driver, which overrides the player's input while it holds the car. How the player steers is
// the shared settings' steering mode: the on-screen steering buttons (the keys A/D and the arrows
// act as those buttons), the device's tilt (on a desktop the keys lean a stand-in device, so
// the steering builds up and levels out as a tilted phone's would), or the on-screen wheel.
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace bb {

class VehicleController : public Behaviour {
  public:
    float acceleration = 8;  // m/s² at full throttle
    float brakeDeceleration = 14;
    float reverseSpeed = 5;  // the brake backs up a standing car to at most this
    float maxSpeed = 30;
    float turnRate = 70;    // degrees per second at full lock, once moving briskly
    float grip = 6;         // how fast sideways slide dies away, per second
    float tiltRate = 2.5f;  // how fast a held key leans the stand-in device, full lock per second

    bool canControl = false;
    bool engineRunning = false;

    // Held on-screen controls.
    bool gasHeld = false;
    bool brakeHeld = false;
    bool leftHeld = false;
    bool rightHeld = false;

    // Set by an AI driver; while `aiDriving` the player's input is ignored.
    bool aiDriving = false;
    float aiThrottle = 0;  // -1..1, below 0 brakes
    float aiSteer = 0;     // -1..1

    // What drove the car at the last step, -1..1.
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    // The keys' lean of the stand-in device while steering by tilt, -1..1.
    float lean = 0;

    float speed() const;
    Ref<Rigidbody> body() const;

    void StartEngine();
    // Receives the get-in request; the enter/exit component beside it acts on the same message.
    void Act(GameObject* driver);
    void GasDown() { gasHeld = true; }
    void GasUp() { gasHeld = false; }
    void BrakeDown() { brakeHeld = true; }
    void BrakeUp() { brakeHeld = false; }
    void LeftDown() { leftHeld = true; }
    void LeftUp() { leftHeld = false; }
    void RightDown() { rightHeld = true; }
    void RightUp() { rightHeld = false; }

    // Reads the player's controls into throttle, brake and steer.
    void ReadInput();
    // Moves the keys' lean `dt` seconds on towards the keys held (back to level when none are,
    // or when the mode is not tilting).
    void Lean(float dt);
    void FixedUpdate() override;
    void OnDisable() override;
};

}  // namespace bb
