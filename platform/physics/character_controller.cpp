#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace bb {
using namespace physics;

namespace {

// What a controller walks into: anything solid but itself.
bool Blocks(const btCollisionObject* o, const btCollisionObject* self) {
    if (o == self || o->getUserIndex() == kNoOwner) return false;
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 direction;
    Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestConvexResultCallback(from, to), self(s), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule is leaving does not stop it.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The deepest overlap with solid things, to be pushed out of.
struct Overlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
    Overlap(const btCollisionObject* p, const btCollisionObject* s) : probe(p), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            // The normal points from the second object towards the first.
            push = cp.m_normalWorldOnB * (w0->getCollisionObject() == probe ? 1.0f : -1.0f);
        }
        return 0;
    }
};

}  // namespace

void CharacterController::WorldSize(const Vector3& scale, float& r, float& h) const {
    const Vector3 s = glm::abs(scale);
    r = std::max(std::fabs(radius) * std::max(s.x, s.z), 1e-3f);
    h = std::max(std::fabs(height) * s.y, 2 * r);
}

void CharacterController::AppendTriangles(shapes::TriangleMesh& out) const {
    float r, h;
    WorldSize(transform().lossyScale(), r, h);
    shapes::TriangleMesh capsule = shapes::Capsule(r, h);
    const Vector3 middle =
        transform().position() + transform().rotation() * (center * transform().lossyScale());
    for (auto& v : capsule.vertices) v += middle;
    out.Add(capsule);
}

Collider::Shape CharacterController::BuildShape(const Vector3& scale, bool) const {
    float r, h;
    WorldSize(scale, r, h);
    return {std::make_unique<btCapsuleShape>(r, h - 2 * r), nullptr};
}

Collider::ShapeKey CharacterController::Key() const {
    return {center.x, center.y, center.z, radius, height, 0, 0, 0, 0, 0};
}

int CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled() || !state().registered) {
        Debug::Log("CharacterController.Move on '" + gameObject().path() +
                   "': the controller is switched off or its object is inactive");
        return kCollidedNone;
    }
    PhysicsWorld& world = *state().world;
    world.Sync();
    btDiscreteDynamicsWorld& bullet = world.bullet();
    const btCollisionObject* self = state().object.get();
    Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    float r, h;
    WorldSize(scale, r, h);
    // Every sweep stops a skin short of what it meets, so the capsule never quite touches.
    const float skin = std::clamp(skinWidth, 0.001f, r * 0.5f);
    btCapsuleShape capsule(r, h - 2 * r);
    const Vector3 offset = t.rotation() * (center * scale);
    const Vector3 start = t.position() + offset;
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    Vector3 p = start;
    int flags = kCollidedNone;
    bool grounded = false;

    Vector3 hitPoint{0, 0, 0};
    auto sweep = [&](const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) {
        Sweep s(ToBt(from), ToBt(to), self);
        bullet.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                               btTransform(btQuaternion::getIdentity(), ToBt(to)), s);
        if (!s.hasHit()) return false;
        fraction = s.m_closestHitFraction;
        normal = glm::normalize(FromBt(s.m_hitNormalWorld));
        hitPoint = FromBt(s.m_hitPointWorld);
        return true;
    };
    // The rounded foot meets the edge of a ledge at a slant; what counts is the surface the
    // edge belongs to, found by a short look straight down just past the edge.
    float foot = 0;  // where it stood before this move, set below
    auto edgeOfGround = [&](const Vector3& towards) {
        if (hitPoint.y - foot > std::max(stepOffset, 0.0f) + skin)
            return false;  // too high to step on
        Vector3 across2(towards.x, 0, towards.z);
        const float len = glm::length(across2);
        const Vector3 inward = len > 1e-6f ? across2 / len * 0.02f : Vector3(0);
        const btVector3 from = ToBt(hitPoint + inward + Vector3(0, 0.05f, 0));
        const btVector3 to = ToBt(hitPoint + inward - Vector3(0, 0.05f, 0));
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
            }
        } ray(from, to, self);
        bullet.rayTest(from, to, ray);
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= cosLimit;
    };

    // Out of anything it was put inside of (a teleport, a door closing on it).
    {
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
            Overlap o(&probe, self);
            bullet.contactTest(&probe, o);
            if (o.deepest > -1e-4f) break;
            p += FromBt(o.push) * (-o.deepest + skin * 0.5f);
        }
    }

    // Moves along d, sliding along what it meets; `horizontal` keeps steep slopes from being
    // climbed like ramps.
    auto slide = [&](Vector3 d, bool horizontal) {
        for (int i = 0; i < 5; ++i) {
            const float len = glm::length(d);
            if (len < 1e-6f) return;
            float f;
            Vector3 n;
            if (!sweep(p, p + d, f, n)) {
                p += d;
                return;
            }
            const float travel = len * f - skin;
            if (travel > 0) p += d / len * travel;
            if (n.y >= cosLimit) {
                flags |= kCollidedBelow;
                grounded = true;
            } else if (n.y <= -0.7f) {
                flags |= kCollidedAbove;
            } else {
                flags |= kCollidedSides;
                if (horizontal) {
                    const Vector3 flat(n.x, 0, n.z);
                    if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
                }
            }
            d *= 1 - f;
            d -= n * glm::dot(d, n);
            if (horizontal) d.y = std::max(d.y, 0.0f) * (n.y >= cosLimit ? 1.0f : 0.0f);
        }
    };

    const Vector3 across(motion.x, 0, motion.z);
    const bool wasGrounded = isGrounded;
    // One try at the move: up by `step` first (so a low ledge is walked over rather than
    // into), across, then down again by the step and as far as asked. A walker that was on
    // the ground keeps to it going down small steps and slopes.
    auto attempt = [&](float step) {
        float raised = 0;
        if (step > 0) {
            float f;
            Vector3 n;
            raised =
                sweep(p, p + Vector3(0, step, 0), f, n) ? std::max(step * f - skin, 0.0f) : step;
            p.y += raised;
        }
        slide(across, true);
        const float fall = raised - motion.y;
        if (fall < 0) {
            slide(Vector3(0, -fall, 0), false);
            return;
        }
        const float reach = fall + 2 * skin + (wasGrounded ? std::max(stepOffset, 0.0f) : 0.0f);
        float f;
        Vector3 n;
        if (!sweep(p, p - Vector3(0, reach, 0), f, n)) {
            p.y -= fall;
            return;
        }
        const float below = reach * f;
        if (n.y >= cosLimit || edgeOfGround(hitPoint - p)) {
            if (below > fall + 2 * skin && !wasGrounded) {
                p.y -= fall;
                return;
            }
            p.y -= std::max(below - skin, 0.0f);
            grounded = true;
            flags |= kCollidedBelow;
        } else {
            // Steep under foot: down it by what is left, sliding off.
            p.y -= std::min(std::max(below - skin, 0.0f), fall);
            flags |= kCollidedSides;
            if (below < fall) slide(Vector3(0, -(fall - below), 0), false);
        }
    };
    const Vector3 origin = p;
    foot = p.y - h / 2;
    if (stepOffset > 0 && glm::length(across) > 1e-6f && (wasGrounded || motion.y <= 0)) {
        attempt(stepOffset);
        // The step is kept only when it lands on walkable ground further on than a plain move.
        const Vector3 stepped = p;
        const int steppedFlags = flags;
        const bool steppedGrounded = grounded;
        p = origin;
        flags = kCollidedNone;
        grounded = false;
        attempt(0);
        const auto progress = [&](const Vector3& q) {
            return glm::length(Vector3(q.x - origin.x, 0, q.z - origin.z));
        };
        if (steppedGrounded && progress(stepped) > progress(p) + 1e-4f) {
            p = stepped;
            flags = steppedFlags;
            grounded = true;
        }
    } else {
        attempt(0);
    }
    if (!grounded && std::fabs(motion.y) < 1e-6f) {
        // Standing still on the ground is still standing on it.
        float f;
        Vector3 n;
        if (sweep(p, p - Vector3(0, 2 * skin, 0), f, n) && n.y >= cosLimit) grounded = true;
    }

    t.SetPosition(p - offset);
    world.Moved(*this);
    velocity = Time::deltaTime > 0 ? (p - start) / static_cast<float>(Time::deltaTime) : Vector3(0);
    isGrounded = grounded;
    collisionFlags = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = static_cast<float>(Time::deltaTime);
    const float g = state().world ? state().world->gravity().y : -9.81f;
    if (isGrounded && fallSpeed_ < 0) fallSpeed_ = 0;
    fallSpeed_ += g * dt;
    const int flags = Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded || ((flags & kCollidedAbove) && fallSpeed_ > 0)) fallSpeed_ = 0;
    return isGrounded;
}

BB_REGISTER(CharacterController, "CharacterController") {
    type.Base<Collider>();
    type.Field("center", &CharacterController::center);
    type.Field("height", &CharacterController::height);
    type.Field("radius", &CharacterController::radius);
    type.Field("stepOffset", &CharacterController::stepOffset);
    type.Field("slopeLimit", &CharacterController::slopeLimit);
    type.Field("skinWidth", &CharacterController::skinWidth);
    type.State("isGrounded", &CharacterController::isGrounded);
    type.State("velocity", &CharacterController::velocity);
    type.State("collisionFlags", &CharacterController::collisionFlags);
}

}  // namespace bb
