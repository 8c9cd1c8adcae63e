#pragma once
// A body the physics world moves. Its solid colliders (on its object and on children without a
// body of their own) make up its shape. A dynamic body falls, is pushed and writes its pose to
// the transform after every fixed step; a kinematic one is moved by its transform (or by
// MovePosition/MoveRotation) and pushes dynamic bodies aside without being pushed itself.
//
// `velocity` and `angularVelocity` are read after each step; a value written by code replaces
// the body's at the next step. A transform set by code moves the body there at the next step.
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bb {

namespace physics {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass × distance / time², spread over the next step
    Acceleration,    // distance / time², whatever the mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;  // slows the body by 1 / (1 + drag × dt) every step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};  // radians per second, about the world axes

    float speed() const { return glm::length(velocity); }
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to nothing at `radius` (a radius of 0
    // pushes with the full force at any distance). `upwardsModifier` lowers the point the push
    // comes from, so bodies are thrown up as well as away.
    void AddExplosionForce(float force, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    // For kinematic bodies: where to be after the next step (a dynamic body is put there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    physics::BodyState& state() const { return *state_; }

  private:
    std::unique_ptr<physics::BodyState> state_;
};

}  // namespace bb
