#pragma once
// Questions game code asks the physics world: what a ray meets, what lies within a sphere.
// Queries see every transform as it is now, including moves made since the last fixed step.
// Trigger volumes are skipped unless `queryTriggers` is set; a ray that starts inside a
// collider does not report that collider.
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace bb {

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, if it has one
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Transform* transform() const;  // the hit collider's; null when nothing was hit
    explicit operator bool() const { return collider.alive(); }
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The nearest collider along the ray, within maxDistance of the origin.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        RaycastHit& hit, bool queryTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, bool queryTriggers = false);
    // Every collider along the ray, nearest first, each once.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              bool queryTriggers = false);
    // The nearest collider a sphere of `radius` meets when swept along the ray; the hit distance
    // is how far the sphere's centre travels before it touches. Colliders on `ignore` and below it
    // are not seen (the one casting, say), nor are any the sphere already overlaps at the origin.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           float maxDistance, RaycastHit& hit, const Transform* ignore = nullptr,
                           bool queryTriggers = false);
    // Every collider that touches or lies within the sphere.
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& centre, float radius,
                                                    bool queryTriggers = false);
};

// A ray hit kept in a component's field: dumped as the collider, point, normal and distance;
// a file may only leave it empty.
template <>
struct Codec<RaycastHit> {
    static std::string Name() { return "ray hit"; }
    static void Read(RaycastHit& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const RaycastHit& v, DumpContext& ctx, Json& out);
    static void Visit(RaycastHit& v, const RefVisitor& f, const std::string& path);
};

}  // namespace bb
