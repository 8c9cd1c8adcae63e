#pragma once
// Colliders: the shapes the physics world knows an object by. A collider on an object with no
// Rigidbody on it or above it is static geometry; under a Rigidbody it is part of that body.
// Colliders join the world while enabled on an active object and follow their transform
// (world position, rotation and lossy scale); what code sets takes effect at the next fixed
// step, or at once for a query.
//
// Trigger volumes (isTrigger) are not solid: they report what enters, stays in and leaves them
// to the behaviours of both objects, once per fixed step, as long as at least one of the two
// has a body (a Rigidbody or a CharacterController). Two pieces of static geometry never meet.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/primitive_shapes.h"
#include "platform/physics/shape_field.h"

class btCollisionShape;

namespace bb {

class Rigidbody;
namespace physics {
struct ColliderState;
}

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
};

class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;

    ShapeField<bool> isTrigger = false;

    // The body this collider moves with: a Rigidbody on its object or the nearest above it.
    Ref<Rigidbody> attachedRigidbody() const;
    // The world box around the shape; empty, at the object, while the collider is not in the
    // world.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The surface in world space, for building navigation meshes. Reads only the transform and
    // the fields, so it may run on a loader thread on a scene that is still being built.
    virtual void AppendTriangles(shapes::TriangleMesh& out) const = 0;
    // The surface closes round a volume nothing can stand inside (all shapes but a plane).
    virtual bool Solid() const { return true; }

    // --- used by the physics world --------------------------------------------------------
    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        std::shared_ptr<void> data;  // storage the shape points into, kept as long as it
    };
    // The shape for an object of lossy scale `scale`, in the frame of the object moved by the
    // centre offset (see Centre). A shape for a dynamic body must be convex.
    virtual Shape BuildShape(const Vector3& scale, bool forDynamicBody) const = 0;
    // The offset of the shape from the object's origin, in the object's own axes, unscaled.
    virtual Vector3 Centre() const { return {0, 0, 0}; }
    // The values BuildShape reads, so the world knows when a field change needs a new shape.
    using ShapeKey = std::array<float, 10>;
    virtual ShapeKey Key() const = 0;
    // A character controller moves itself and counts as a body of its own.
    virtual bool IsController() const { return false; }
    physics::ColliderState& state() const { return *state_; }

  private:
    std::unique_ptr<physics::ColliderState> state_;
};

// One point where two colliders touch.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // pointing from the other collider towards this one
    float separation = 0;     // negative while they overlap
};

// What OnCollisionEnter hands a behaviour: everything about the other side of the contact.
struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its body, if it has one
    // The velocity of this side relative to the other just before they met.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;  // the other collider's object; null once it is gone
    Transform* transform() const;
    Vector3 point() const { return contacts.empty() ? Vector3(0) : contacts.front().point; }
};

}  // namespace bb
