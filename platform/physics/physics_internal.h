#pragma once
// The Bullet side of colliders and bodies, shared by the physics sources and nothing else: game
// code sees only the components.
//
// Every Bullet object we add carries, in its user index and pointer, the component it stands
// for: a Collider for one that stands alone (static geometry, trigger volumes, character
// controllers), a Rigidbody for a body whose compound shape holds its solid colliders.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace bb {
class Collider;
class Rigidbody;
class GameObject;
class PhysicsWorld;

namespace physics {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Broadphase groups. The masks keep pairs Bullet would only throw away: nothing pairs with a
// trigger (trigger tests run by themselves after the step), static and kinematic things meet
// only dynamic bodies.
enum Group : int {
    kStaticGroup = 1,
    kKinematicGroup = 2,
    kDynamicGroup = 4,
    kTriggerGroup = 8,
};

enum OwnerKind : int { kNoOwner = 0, kColliderOwner = 1, kBodyOwner = 2 };

// The world pose of an object as read off its transform.
struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool SameAs(const Pose& o) const {
        return position == o.position && rotation == o.rotation && scale == o.scale;
    }
};

enum class Mode { None, Standalone, Child };

struct ColliderState {
    Mode mode = Mode::None;
    Rigidbody* body = nullptr;         // the attached body, if any
    GameObject* parentSeen = nullptr;  // parent when the body was looked up
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> shapeData;      // what the shape points into (mesh triangles)
    std::unique_ptr<btRigidBody> object;  // Standalone only
    std::array<float, 10> key{};          // Collider::Key() when the shape was built
    Pose pose;                            // the pose the Bullet object was last placed at
    Vector3 frameOffset{0, 0, 0};         // the centre, scaled, in the object's frame
    bool trigger = false;
    bool still = false;             // Standalone and nothing but code moves it
    bool dynamicShape = false;      // built for a dynamic body (convex only)
    bool registered = false;        // in the world's list
    PhysicsWorld* world = nullptr;  // while registered
    size_t slot = 0;
    // Places in the world's shorter lists; kNoSlot when not in one.
    size_t movingSlot = static_cast<size_t>(-1);
    size_t triggerSlot = static_cast<size_t>(-1);
    size_t pendingSlot = static_cast<size_t>(-1);
    int childIndex = -1;
    btTransform childTransform = btTransform::getIdentity();
};

struct BodyState {
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> children;
    // Shapes of children that left, still in the compound until the body is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<std::shared_ptr<void>> retiredData;
    bool childrenDirty = true;
    bool inWorld = false;
    bool registered = false;
    PhysicsWorld* world = nullptr;
    size_t slot = 0;
    // What the body was last built or written with; a difference is a change made by code.
    Pose written;
    Vector3 velocityWritten{0, 0, 0};
    Vector3 angularWritten{0, 0, 0};
    float massBuilt = -1;
    bool kinematicBuilt = false;
    bool gravityBuilt = true;
    bool freezeBuilt = false;
    // Pushes waiting for the next step.
    Vector3 force{0, 0, 0};
    Vector3 torque{0, 0, 0};
    bool hasMoveTarget = false;
    Vector3 movePosition{0, 0, 0};
    bool hasMoveRotation = false;
    Quaternion moveRotation{1, 0, 0, 0};
    Vector3 preStepVelocity{0, 0, 0};
};

// The collider a contact on `object` (child `index` of a compound) stands for.
Collider* ColliderOf(const btCollisionObject* object, int index);

}  // namespace physics
}  // namespace bb
