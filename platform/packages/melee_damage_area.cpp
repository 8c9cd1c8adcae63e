/*
 * Finds the colliders in a sphere around the component and, for each, looks for three things to
 * affect: a destructible parent, a fighter parent and an attached rigid body. One set of already
 * handled components spans the whole strike, and the counters describe the latest strike while
 * strikes keeps the total.
 */
#include "platform/packages/melee_damage_area.h"

#include <set>

#include "platform/core/registry.h"
#include "platform/packages/combatant_status.h"
#include "platform/packages/destructible.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bb {

namespace {
// The striker is the body tagged "Player": a collider on it, or on a child of its body.
bool IsStriker(Collider& c) {
    if (c.CompareTag("Player")) return true;
    // A limb's collider may lack the tag itself, so the body it is attached to is asked as well.
    auto body = c.attachedRigidbody();
    return body && body->CompareTag("Player");
}
}  // namespace

void MeleeDamageArea::Strike() {
    ++strikes;
    damagedLastStrike = pushedLastStrike = 0;
    const Vector3 centre = transform().position();
    // Several colliders may belong to one object or one body: each is hit once.
    std::set<const Object*> done;
    for (Ref<Collider>& c : Physics::OverlapSphere(centre, radius, false)) {
        if (!c || c->isTrigger || IsStriker(*c)) continue;
        GameObject& g = c->gameObject();
        // The insert comes last in the condition, so a component is marked only when it is really
        // handled. A crate with two colliders, a Destructible and a movable body is damaged once
        // and pushed once: the second collider finds both already in the set.
        if (auto d = g.GetComponentInParent<Destructible>(); d && done.insert(d.get()).second) {
            ++damagedLastStrike;
            d->ApplyDamage(damage);
        }
        if (auto s = g.GetComponentInParent<CombatantStatus>();
            s && !s->CompareTag("Player") && done.insert(s.get()).second) {
            ++damagedLastStrike;
            s->TakeHit(damage);
        }
        if (auto body = c->attachedRigidbody();
            body && !body->isKinematic && done.insert(body.get()).second) {
            ++pushedLastStrike;
            body->AddExplosionForce(pushForce, centre, radius, 0.5f, ForceMode::VelocityChange);
        }
    }
}

BB_REGISTER(MeleeDamageArea, "MeleeDamageArea") {
    type.Field("radius", &MeleeDamageArea::radius);
    type.Field("damage", &MeleeDamageArea::damage);
    type.Field("pushForce", &MeleeDamageArea::pushForce);
    type.State("strikes", &MeleeDamageArea::strikes);
    type.State("damagedLastStrike", &MeleeDamageArea::damagedLastStrike);
    type.State("pushedLastStrike", &MeleeDamageArea::pushedLastStrike);
    type.Op("Strike", &MeleeDamageArea::Strike);
}

}  // namespace bb
