/*
 * Turns pushes, moves and sleep requests from game code into values the physics world picks up at
 * its next step. The body is handed to the world when enabled and taken out when disabled,
 * destroyed or destructed, with the registered flag guarding each removal. Lasting pushes add up
 * in the shared BodyState, instant ones change the public velocities at once, and move targets
 * wait in BodyState as well. Only the sleep calls touch the Bullet object directly, and they first
 * check that there is one.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace bb {
using namespace physics;

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (state_->registered && state_->world) state_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    if (state_->registered) state_->world->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (state_->registered) state_->world->Remove(*this);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic || !state_->registered) return;  // a body out of the world is not pushed
    switch (mode) {
        case ForceMode::Force:
            state_->force += force;
            break;
        case ForceMode::Acceleration:
            // Stored as a force, so it is multiplied by the mass that the step divides out again:
            // 100 on a 2 kg body is kept as 200, and 200 × 0.02 s / 2 gives 2 units per second. A
            // mass of zero or less counts as 0.001, here and in the impulse division.
            state_->force += force * (mass > 0 ? mass : 0.001f);
            break;
        case ForceMode::Impulse:
            velocity += force / (mass > 0 ? mass : 0.001f);
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic || !state_->registered) return;
    switch (mode) {
        case ForceMode::Force:
            state_->torque += torque;
            break;
        case ForceMode::Acceleration:
            state_->torque += torque * (mass > 0 ? mass : 0.001f);
            break;
        // Without the inertia at hand an impulse turns the body as a unit sphere of that mass.
        case ForceMode::Impulse:
            // 0.1 × mass is the inertia of a solid sphere of diameter 1, so an impulse of 1 on 2
            // kg adds 1 / 0.2 = 5 radians per second.
            angularVelocity += torque / (0.1f * (mass > 0 ? mass : 0.001f));
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 here = transform().position();
    const float distance = glm::length(here - position);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // The lowered source changes only the direction; distance and falloff above use the real
    // position. A body one unit to the side with a modifier of 1 is pushed along (1, 1, 0), at 45
    // degrees.
    Vector3 dir = here - (position - Vector3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);  // from inside: straight up
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Only notes the target, so the transform still reads the old position until a step has run,
    // and a second call before that replaces the first.
    state_->hasMoveTarget = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    state_->hasMoveRotation = true;
    // Only a quaternion of unit length is a pure rotation, so one that has drifted is brought back
    // here.
    state_->moveRotation = glm::normalize(q);
}

bool Rigidbody::IsSleeping() const {
    return state_->object && !isKinematic && !state_->object->isActive();
}

void Rigidbody::Sleep() {
    if (!state_->object || isKinematic) return;
    state_->object->setLinearVelocity(btVector3(0, 0, 0));
    state_->object->setAngularVelocity(btVector3(0, 0, 0));
    state_->object->setActivationState(ISLAND_SLEEPING);
    velocity = angularVelocity = Vector3(0);
    // The written copies are cleared together with the public velocities, so both pairs still
    // agree after the body was put to sleep.
    state_->velocityWritten = state_->angularWritten = Vector3(0);
}

void Rigidbody::WakeUp() {
    if (state_->object) state_->object->activate(true);
}

BB_REGISTER(Rigidbody, "Rigidbody") {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("freezeRotation", &Rigidbody::freezeRotation);
    type.State("velocity", &Rigidbody::velocity);
    type.State("angularVelocity", &Rigidbody::angularVelocity);
    type.Op("Sleep", &Rigidbody::Sleep);
    type.Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace bb
