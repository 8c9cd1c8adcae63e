/*
 * Each physics step turns keys, pedals or AI values into throttle, brake and steer, and those into
 * a push, a fading slide and a turn rate on the rigid body. FixedUpdate keeps the order: Lean
 * comes first because ReadInput adds the lean to the tilt, and the check for control and engine
 * comes after both, so it can zero what they read. The steering mode is looked up again at each
 * step, so a switch counts from the next one.
 */
#include "platform/packages/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/packages/vehicle_settings.h"

namespace bb {

float VehicleController::speed() const {
    auto rb = body();
    return rb ? rb->speed() : 0.0f;
}

Ref<Rigidbody> VehicleController::body() const {
    return GetComponent<Rigidbody>();
}

void VehicleController::StartEngine() {
    engineRunning = true;
}

void VehicleController::Act(GameObject*) {}

namespace {
// The steering keys held: 1 right, -1 left, 0 neither or both.
float SteeringKeys() {
    float keys = 0;
    if (Input::GetKey("D") || Input::GetKey("Right")) keys += 1;
    if (Input::GetKey("A") || Input::GetKey("Left")) keys -= 1;
    return keys;
}
}  // namespace

void VehicleController::ReadInput() {
    if (aiDriving) {
        // One signed value feeds both pedals: -0.4 gives throttle 0 and brake 0.4, so an AI driver
        // never presses both at once.
        throttle = std::clamp(aiThrottle, 0.0f, 1.0f);
        brake = std::clamp(-aiThrottle, 0.0f, 1.0f);
        steer = std::clamp(aiSteer, -1.0f, 1.0f);
        return;
    }
    const bool up = Input::GetKey("W") || Input::GetKey("Up") || gasHeld;
    const bool down = Input::GetKey("S") || Input::GetKey("Down") || brakeHeld;
    throttle = up ? 1.0f : 0.0f;
    brake = down ? 1.0f : 0.0f;
    const VehicleSettings& settings = VehicleSettings::Instance();
    float wanted = 0;
    if (settings.steerByTilt) {
        wanted = settings.tilt + lean;
    } else if (settings.steeringWheel) {
        wanted = settings.wheel;
    } else {
        const float keys = SteeringKeys();
        // Keys win over the on-screen buttons; A and D together cancel to 0, which leaves the
        // choice to the buttons.
        wanted = keys != 0 ? keys : (rightHeld ? 1.0f : 0.0f) - (leftHeld ? 1.0f : 0.0f);
    }
    steer = std::clamp(wanted, -1.0f, 1.0f);
}

void VehicleController::Lean(float dt) {
    const float target = VehicleSettings::Instance().steerByTilt ? SteeringKeys() : 0.0f;
    const float step = tiltRate * dt;
    // The min and max stop the lean on its target instead of letting it swing past. At a rate of
    // 2.5 and a step of 0.02 s it moves 0.05, so full lock takes 0.4 s.
    lean = target > lean ? std::min(target, lean + step) : std::max(target, lean - step);
}

void VehicleController::FixedUpdate() {
    auto rb = body();
    if (!rb) return;
    const float dt = static_cast<float>(Time::deltaTime);
    Lean(dt);
    ReadInput();
    // Returns before the body is touched, so a car that loses control or its engine keeps its
    // velocity and rolls on.
    if (!(canControl || aiDriving) || !engineRunning) {
        throttle = brake = steer = 0;
        return;
    }
    const Vector3 forward = transform().forward();
    const Vector3 right = transform().right();
    const float along = glm::dot(rb->velocity, forward);
    Vector3 push = forward * (throttle * acceleration);
    // With the default values a full brake gives -14 above 0.2 m/s, -4 from there down to -5 m/s,
    // and nothing once the car backs up at 5 m/s or faster.
    if (brake > 0) {
        // The brake pedal backs a standing car up once it has stopped rolling forward.
        if (along > 0.2f)
            push -= forward * (brake * brakeDeceleration);
        else if (along > -reverseSpeed)
            push -= forward * (brake * acceleration * 0.5f);
    }
    if (along >= maxSpeed && throttle > 0) push = Vector3{0, 0, 0};
    rb->AddForce(push, ForceMode::Acceleration);

    // Tyres: the sideways slide fades, so the car goes where its nose points.
    const float side = glm::dot(rb->velocity, right);
    // The exponential makes the fade independent of the step length and never flips the slide's
    // sign. Grip 6 over 0.02 s keeps about 0.89 of it.
    const float keep = std::exp(-grip * dt);
    rb->velocity -= right * (side * (1 - keep));

    // A standing car cannot turn on the spot; backing up turns the other way.
    const float bite = std::clamp(std::fabs(along) / 5.0f, 0.0f, 1.0f);
    const float dir = along < 0 ? -1.0f : 1.0f;
    Vector3 spin = rb->angularVelocity;
    // Only the yaw is replaced; pitch and roll keep what the physics gave them. At 2.5 m/s, bite
    // is 0.5, so full lock turns 35 of the default 70 degrees per second.
    spin.y = glm::radians(turnRate) * steer * bite * dir;
    rb->angularVelocity = spin;
}

void VehicleController::OnDisable() {
    // FixedUpdate no longer refreshes these while disabled, so the last step's values would
    // linger. The held flags and engineRunning stay as they are.
    throttle = brake = steer = lean = 0;
}

BB_REGISTER(VehicleController, "VehicleController") {
    type.Field("acceleration", &VehicleController::acceleration);
    type.Field("brakeDeceleration", &VehicleController::brakeDeceleration);
    type.Field("reverseSpeed", &VehicleController::reverseSpeed);
    type.Field("maxSpeed", &VehicleController::maxSpeed);
    type.Field("turnRate", &VehicleController::turnRate);
    type.Field("grip", &VehicleController::grip);
    type.Field("tiltRate", &VehicleController::tiltRate);
    type.State("canControl", &VehicleController::canControl);
    type.State("engineRunning", &VehicleController::engineRunning);
    type.State("aiDriving", &VehicleController::aiDriving);
    type.State("throttle", &VehicleController::throttle);
    type.State("brake", &VehicleController::brake);
    type.State("steer", &VehicleController::steer);
    type.State("lean", &VehicleController::lean);
    type.Op("StartEngine", &VehicleController::StartEngine);
    type.Op("Act", &VehicleController::Act);
    type.Op("GasDown", &VehicleController::GasDown);
    type.Op("GasUp", &VehicleController::GasUp);
    type.Op("BrakeDown", &VehicleController::BrakeDown);
    type.Op("BrakeUp", &VehicleController::BrakeUp);
    type.Op("LeftDown", &VehicleController::LeftDown);
    type.Op("LeftUp", &VehicleController::LeftUp);
    type.Op("RightDown", &VehicleController::RightDown);
    type.Op("RightUp", &VehicleController::RightUp);
}

}  // namespace bb
