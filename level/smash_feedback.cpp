#include "level/smash_feedback.h"

#include <cmath>

#include "level/follow_camera_rig.h"
#include "level/level_manager.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

namespace {
constexpr float kGravity = 9.81f;
}

void SmashFeedback::OnEnable() {
    if (LevelManager::instance && LevelManager::instance->PlayerCamera)
        if (auto rig = LevelManager::instance->PlayerCamera->GetComponent<FollowCameraRig>())
            rig->Shake(shakeStrength, shakeSeconds);
    pieces_.clear();
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        Transform& c = self.GetChild(i);
        // Every piece starts where the thing stood and comes down where it lies when broken:
        // its time in the air, from how high it is thrown, sets how fast it goes out.
        const Vector3 rest = c.localPosition();
        const float up = throwSpeed * (0.8f + 0.15f * static_cast<float>(i % 3));
        const float airborne = 2 * up / kGravity;
        const Vector3 start{0, rest.y, 0};
        const Vector3 out = (rest - start) / airborne;
        const float spin = (i % 2 ? 1.0f : -1.0f) * (360 + 90.0f * static_cast<float>(i));
        pieces_.push_back(
            {Ref<Transform>(&c), rest, c.localRotation(), start, {out.x, up, out.z}, spin, true});
        c.SetLocalPosition(start);
    }
    if (!message.empty() && messageText) {
        messageText->text = message;
        messageUntil_ = Time::time + messageSeconds;
    }
}

void SmashFeedback::Update() {
    const float dt = static_cast<float>(Time::deltaTime);
    for (Piece& p : pieces_) {
        if (!p.flying || !p.t) continue;
        p.velocity.y -= kGravity * dt;
        p.at += p.velocity * dt;
        // Down on the ground, or as far out as it lies when broken, it stops there.
        if (p.velocity.y < 0 && p.at.y <= p.rest.y) {
            p.at = p.rest;
            p.flying = false;
        }
        p.t->SetLocalPosition(p.at);
        p.t->SetLocalRotation(p.flying ? p.t->localRotation() * math::Euler(p.spin * dt, 0, 0)
                                       : p.restRotation);
    }
    if (messageUntil_ >= 0 && Time::time >= messageUntil_) {
        messageUntil_ = -1;
        if (messageText && messageText->text == message) messageText->text = "";
    }
}

BB_REGISTER(SmashFeedback, "SmashFeedback") {
    type.Field("shakeStrength", &SmashFeedback::shakeStrength);
    type.Field("shakeSeconds", &SmashFeedback::shakeSeconds);
    type.Field("throwSpeed", &SmashFeedback::throwSpeed);
    type.Field("message", &SmashFeedback::message);
    type.Field("messageText", &SmashFeedback::messageText);
    type.Field("messageSeconds", &SmashFeedback::messageSeconds);
}

}  // namespace brumbolt
