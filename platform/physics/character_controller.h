#pragma once
// An upright capsule that walks: Move slides it along whatever solid it runs into (static
// geometry and bodies alike, triggers never), climbs ledges up to stepOffset and stays off
// slopes steeper than slopeLimit. It moves its transform at once. To the rest of the world it
// is a kinematic body: trigger volumes see it enter and leave, dynamic bodies bounce off it.
#include "platform/physics/collider.h"

namespace bb {

enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float height = 2.0f;  // end to end, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;   // the gap kept to what it touches

    bool isGrounded = false;             // the last move ended standing on something
    Vector3 velocity{0, 0, 0};           // of the last move
    int collisionFlags = kCollidedNone;  // what the last move ran into

    // Moves by `motion` (world units), sliding along what is in the way. Returns the
    // CollisionFlags of the move.
    int Move(const Vector3& motion);
    // Walks at `speed` (units per second; its vertical part is ignored) for this frame and
    // falls under gravity. Returns whether it stands on the ground afterwards.
    bool SimpleMove(const Vector3& speed);

    void AppendTriangles(shapes::TriangleMesh& out) const override;
    Shape BuildShape(const Vector3& scale, bool forDynamicBody) const override;
    Vector3 Centre() const override { return center; }
    ShapeKey Key() const override;
    bool IsController() const override { return true; }
    void WorldSize(const Vector3& scale, float& r, float& h) const;

  private:
    float fallSpeed_ = 0;
};

}  // namespace bb
