/*
 * Answers ray, sweep and overlap queries against the Bullet world and turns what Bullet reports
 * into colliders, bodies, points and normals. A query looks up the current engine's world, brings
 * Bullet in line with the transforms through Sync, then runs one Bullet test with a callback
 * struct that filters and gathers hits. ColliderOf maps a Bullet object and child index back to
 * the component. Sync has to come before the test, or Bullet answers with stale poses. With no
 * world yet, queries come back empty rather than creating one. The codec at the end handles a hit
 * stored in a component's field.
 */
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/json.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bb {
using namespace physics;

namespace {

// Longer rays than this are cut: Bullet's broadphase does not like infinities.
constexpr float kLongestRay = 1e5f;

// Trigger volumes are told apart by the no-contact-response flag, which the physics world sets on
// a collider's object when it builds it as a trigger.
bool Wanted(const btCollisionObject* o, bool triggers) {
    if (o->getUserIndex() == kNoOwner) return false;
    return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Ray hits at the very origin come from a ray that starts inside a shape; those are not hits.
constexpr btScalar kInsideFraction = 1e-6f;

// Bullet's own closest-hit callback, extended to remember which child of a compound was hit, since
// the base keeps only the object.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    bool triggers;
    int child = -1;
    ClosestRay(const btVector3& from, const btVector3& to, bool t)
        : ClosestRayResultCallback(from, to), triggers(t) {
        m_flags |=
            btTriangleRaycastCallback::kF_FilterBackfaces;  // a mesh is seen from outside only
    }
    // Replaces Bullet's group and mask test instead of adding to it. A query has Bullet's default
    // group 1, while static geometry is added with mask kDynamicGroup (4); 1 & 4 is 0, so the base
    // test would hide static geometry from rays.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Returning the bound unchanged drops the hit without shortening the ray, so colliders
        // further on are still found.
        if (r.m_hitFraction < kInsideFraction) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Gathers hits in whatever order Bullet reports them; one collider may appear several times, for
// instance once per mesh triangle. RaycastAll sorts and thins the list afterwards.
struct AllRays : btCollisionWorld::RayResultCallback {
    bool triggers;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    AllRays(const btVector3& f, const btVector3& t, bool tr) : triggers(tr), from(f), to(t) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction < kInsideFraction) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit h;
        h.collider = Ref<Collider>(c);
        if (c->state().body) h.rigidbody = Ref<Rigidbody>(c->state().body);
        // Bullet may give the normal in the object's own frame; only the rotation is applied, as a
        // direction has no position.
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.distance = r.m_hitFraction * (to - from).length();
        hits.push_back(h);
        return m_closestHitFraction;  // keep looking past this one
    }
};

// Collects the colliders that a probe object touches, each once however many contact points it
// yields.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Ref<Collider>> found;
    Overlaps(bool t, const btCollisionObject* p) : triggers(t), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // A positive distance means the surfaces are still apart, so the point is no overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so the collider is taken from the side that
        // is not the probe, along with that side's index.
        Collider* c = w0->getCollisionObject() == probe ? ColliderOf(w1->getCollisionObject(), i1)
                                                        : ColliderOf(w0->getCollisionObject(), i0);
        if (c && std::find(found.begin(), found.end(), Ref<Collider>(c)) == found.end())
            found.emplace_back(c);
        return 0;
    }
};

// Keeps the nearest collider met by a moving shape, passing over `ignore` and its descendants.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    bool triggers;
    const Transform* ignore;
    Collider* collider = nullptr;
    ClosestSweep(const btVector3& from, const btVector3& to, bool t, const Transform* i)
        : ClosestConvexResultCallback(from, to), triggers(t), ignore(i) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        // Tested per hit rather than in needsCollision, because one body's compound can hold both
        // ignored and wanted colliders. The bound stays as it was, so an ignored collider does not
        // hide one behind it.
        if (!c || (ignore && c->transform().IsChildOf(*ignore))) return m_closestHitFraction;
        // A sweep that starts inside a shape touches it at once; that shape is behind us.
        if (r.m_hitFraction < kInsideFraction) return m_closestHitFraction;
        // Bullet narrows the bound with each accepted hit, so the last collider stored here
        // belongs to the closest fraction.
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The ray from the origin, its direction made unit length; false for no direction at all.
bool RayEnds(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
             btVector3& to) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails too. On false, `from` and `to` are left
    // unset and must not be read.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    from = ToBt(origin);
    // Direction (0, 0, 2) has length 2, so with maxDistance 10 the ray ends 10 along z, not 20. An
    // infinite maxDistance becomes kLongestRay.
    to = ToBt(origin + direction / len * std::min(maxDistance, kLongestRay));
    return true;
}

}  // namespace

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

// Asking for gravity does not create a world; without one the answer is 9.81 downwards.
Vector3 Physics::gravity() {
    if (auto* w = PhysicsWorld::Find()) return w->gravity();
    return {0, -9.81f, 0};
}

// Unlike the queries, this creates the world if there is none, so the value has somewhere to be
// kept.
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, bool queryTriggers) {
    // Cleared before any early return, so a miss never leaves an earlier result in the caller's
    // hit.
    hit = RaycastHit{};
    PhysicsWorld* w = PhysicsWorld::Find();
    btVector3 from, to;
    if (!w || !RayEnds(origin, direction, maxDistance, from, to)) return false;
    w->Sync();
    ClosestRay ray(from, to, queryTriggers);
    w->bullet().rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    Collider* c = ColliderOf(ray.m_collisionObject, ray.child);
    if (!c) return false;
    hit.collider = Ref<Collider>(c);
    if (c->state().body) hit.rigidbody = Ref<Rigidbody>(c->state().body);
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld.normalized());
    // The fraction is of the ray as cut by RayEnds: 0.25 on a ray of length 20 gives 5.
    hit.distance = ray.m_closestHitFraction * (to - from).length();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      bool queryTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, bool queryTriggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    btVector3 from, to;
    if (!w || !RayEnds(origin, direction, maxDistance, from, to)) return {};
    w->Sync();
    AllRays rays(from, to, queryTriggers);
    w->bullet().rayTest(from, to, rays);
    // Sorting first lets the loop below keep a collider's nearest hit. Hits A at 7, B at 3 and A
    // at 5 become B at 3, then A at 5.
    std::stable_sort(
        rays.hits.begin(), rays.hits.end(),
        [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::vector<RaycastHit> out;
    for (auto& h : rays.hits)
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

// Sweeps a sphere between the ray's ends and reports the closest fraction as distance travelled by
// its centre. The hit point lies on the touched surface, so it is not origin plus distance along
// the ray.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, RaycastHit& hit, const Transform* ignore,
                         bool queryTriggers) {
    hit = RaycastHit{};
    PhysicsWorld* w = PhysicsWorld::Find();
    btVector3 from, to;
    if (!w || !(radius > 0) || !RayEnds(origin, direction, maxDistance, from, to)) return false;
    w->Sync();
    btSphereShape sphere(radius);
    ClosestSweep sweep(from, to, queryTriggers, ignore);
    // The same rotation at both ends makes the sweep a pure translation.
    const btQuaternion still = btQuaternion::getIdentity();
    w->bullet().convexSweepTest(&sphere, btTransform(still, from), btTransform(still, to), sweep);
    if (!sweep.hasHit() || !sweep.collider) return false;
    hit.collider = Ref<Collider>(sweep.collider);
    if (sweep.collider->state().body) hit.rigidbody = Ref<Rigidbody>(sweep.collider->state().body);
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(sweep.m_hitNormalWorld.normalized());
    hit.distance = sweep.m_closestHitFraction * (to - from).length();
    return true;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& centre, float radius,
                                                  bool queryTriggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w || !(radius >= 0)) return {};
    w->Sync();
    // A radius of zero is allowed here, unlike in SphereCast, and is raised to 1e-4 so that it
    // acts as a point test. Negative or NaN radii have already returned an empty list.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; contactTest needs just its shape and transform, and
    // both can live on the stack for the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Overlaps test(queryTriggers, &probe);
    w->bullet().contactTest(&probe, test);
    // `found` is a member of a local, so without the move the list would be copied.
    return std::move(test.found);
}

// --- the codec of a kept ray hit ----------------------------------------------------------------

void Codec<RaycastHit>::Read(RaycastHit& out, const Json& v, LoadContext& ctx,
                             const std::string& path) {
    // The field ends up empty whatever the file holds; a value other than null is also reported as
    // an error at its path.
    out = RaycastHit{};
    if (!v.is_null()) ctx.Error(path, "a ray hit is set while the game runs; leave it out or null");
}

void Codec<RaycastHit>::Write(const RaycastHit& v, DumpContext& ctx, Json& out) {
    // An empty hit is written as null, the one value Read takes without complaint. A filled hit is
    // written for inspection and cannot be loaded back.
    if (!v.collider) {
        out = Json();
        return;
    }
    out = Json{{"collider", ctx.RefTo(v.collider.get())},
               {"point", ToJson(v.point, ctx)},
               {"normal", ToJson(v.normal, ctx)},
               {"distance", v.distance}};
}

// Passes on both references, including the rigidbody that Write leaves out.
void Codec<RaycastHit>::Visit(RaycastHit& v, const RefVisitor& f, const std::string& path) {
    f(v.collider, path + ".collider");
    f(v.rigidbody, path + ".rigidbody");
}

}  // namespace bb
