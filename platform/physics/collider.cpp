/*
 * Ties a collider's stay in the physics world to its enabled life and answers where it is and what
 * body it moves with. The registered flag in ColliderState guards removal and decides whether a
 * query reads the world's state, after a Sync, or falls back to the scene objects.
 */
#include "platform/physics/collider.h"

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_field_codec.h"

namespace bb {
using namespace physics;

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes meet when their centres are no further apart on each axis than the half sizes together.
// Touching counts: half sizes 1 and 2 at distance 3 intersect.
bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    // Normally gone already through OnDisable; this covers an object freed some other way.
    if (state_->registered && state_->world) state_->world->Remove(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    if (state_->registered) state_->world->Remove(*this);
}

void Collider::OnDestroy() {
    if (state_->registered) state_->world->Remove(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (IsController()) return {};
    // The cached body is read only after Sync, so pending changes are taken in first; outside the
    // world the hierarchy is searched instead.
    if (state_->registered) {
        state_->world->Sync();
        return Ref<Rigidbody>(state_->body);
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Bounds none{transform().position(), {0, 0, 0}};
    if (!state_->registered) return none;
    state_->world->Sync();
    btVector3 lo, hi;
    if (state_->mode == Mode::Standalone && state_->object) {
        state_->shape->getAabb(state_->object->getWorldTransform(), lo, hi);
    } else if (state_->mode == Mode::Child && state_->shape && state_->body->state().object) {
        // A child has no pose of its own here: the body's transform comes first, then the
        // collider's offset within it.
        state_->shape->getAabb(
            state_->body->state().object->getWorldTransform() * state_->childTransform, lo, hi);
    } else {
        return none;
    }
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

BB_REGISTER(Collider, "Collider") {
    type.Base<Behaviour>();
    type.Field("isTrigger", &Collider::isTrigger);
}

}  // namespace bb
