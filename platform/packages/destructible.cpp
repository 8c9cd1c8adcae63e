/*
 * Turns damage into lost hit points and, at most once, into a break. ApplyDamage counts the hit,
 * subtracts it and at zero or below calls Break, which puts the pieces, the effect and the sound
 * where the object stood, reports to the tally and destroys the object. Break sets `destroyed`
 * before anything else, so a hit that arrives while the object is on its way out changes nothing.
 */
#include "platform/packages/destructible.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/packages/combat_reports.h"
#include "platform/packages/effects.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/instantiate.h"

namespace bb {

void Destructible::Start() {
    if (CombatReports* r = CombatReports::Receiver())
        Debug::Log(std::to_string(r->DestroyedCount()));
}

void Destructible::ApplyDamage(float amount) {
    if (destroyed) return;
    ++hitsTaken;
    lastDamage = amount;
    // An invulnerable object has already counted the hit and kept its damage by now; only the hit
    // points are spared.
    if (invulnerable) return;
    hitPoints -= amount;
    if (hitPoints <= 0 && canBeDestroyed) Break();
}

void Destructible::Break() {
    destroyed = true;
    const Vector3 at = transform().position();
    const Quaternion facing = transform().rotation();
    // The object that will carry the sound. It cannot be this one, which is destroyed below, so
    // the pieces are preferred, then the effect, then an empty object made for the purpose.
    GameObject* sounding = nullptr;
    if (brokenVersion) {
        if (Ref<GameObject> pieces = Instantiate(brokenVersion, at, facing)) {
            for (auto& body : pieces->GetComponentsInChildren<Rigidbody>()) {
                Vector3 away = body->position() - at;
                away.y = 0;
                const float length = glm::length(away);
                // A piece right at the centre has no direction along the ground; it gets zero
                // instead of a division by zero and flies straight up. A piece offset by (3, 1, 4)
                // gets (0.6, 0, 0.8), which at scatterSpeed 6 becomes a velocity change of (3.6,
                // 6, 4.8).
                away = length > 1e-4f ? away / length : Vector3(0, 0, 0);
                body->AddForce((away + Vector3(0, 1, 0)) * scatterSpeed, ForceMode::VelocityChange);
            }
            Destroy(*pieces, piecesLifetime);
            sounding = pieces.get();
        }
    }
    if (effect)
        if (Ref<GameObject> puff = Instantiate(effect, at, facing)) {
            DestroyWhenPlayed(*puff, piecesLifetime);
            if (!sounding) sounding = puff.get();
        }
    if (breakSound) {
        if (!sounding) {
            Ref<GameObject> carrier = GameObject::Create(gameObject().name() + " wreck sound");
            carrier->transform().SetPosition(at);
            Destroy(*carrier, piecesLifetime);
            sounding = carrier.get();
        }
        AudioSource& source = sounding->AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.PlayOneShot(breakSound);
    }
    if (CombatReports* r = CombatReports::Receiver()) r->ObjectDestroyed();
    Destroy(gameObject());
}

BB_REGISTER(Destructible, "Destructible") {
    type.Field("hitPoints", &Destructible::hitPoints);
    type.Field("invulnerable", &Destructible::invulnerable);
    type.Field("canBeDestroyed", &Destructible::canBeDestroyed);
    type.Field("brokenVersion", &Destructible::brokenVersion);
    type.Field("effect", &Destructible::effect);
    type.Field("breakSound", &Destructible::breakSound);
    type.Field("scatterSpeed", &Destructible::scatterSpeed);
    type.Field("piecesLifetime", &Destructible::piecesLifetime);
    type.State("destroyed", &Destructible::destroyed);
    type.State("hitsTaken", &Destructible::hitsTaken);
    type.State("lastDamage", &Destructible::lastDamage);
    type.Op("ApplyDamage", &Destructible::ApplyDamage);
}

}  // namespace bb
