/*
 * Runs queued cover and uncover requests against game time and reports how opaque the screen
 * should be drawn. FadeIn and FadeOut only add to the queue through Ask; Update passes the frame's
 * time to Advance, which moves cover, and Opacity eases that value for drawing. Enabled faders
 * share one list, which Live copies out.
 */
#include "platform/packages/screen_fader.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/scene/instantiate.h"

namespace bb {
namespace {
std::vector<ScreenFader*>& LiveList() {
    static std::vector<ScreenFader*> list;
    return list;
}
}  // namespace

void ScreenFader::Awake() {
    cover = startCovered ? 1.0f : 0.0f;
}

void ScreenFader::OnEnable() {
    LiveList().push_back(this);
}

void ScreenFader::OnDisable() {
    // Must mirror OnEnable, or the list would keep a pointer to a fader that is switched off or
    // gone.
    std::erase(LiveList(), this);
}

std::vector<ScreenFader*> ScreenFader::Live() {
    return LiveList();
}

void ScreenFader::FadeIn(float seconds) {
    Ask(true, seconds);
}

void ScreenFader::FadeOut(float seconds) {
    Ask(false, seconds);
}

void ScreenFader::Ask(bool covering, float seconds) {
    // A length that is not a number would hold the queue up for ever; it counts as at once.
    if (!(seconds > 0)) seconds = 0;
    FadeRequest r{covering, seconds, Time::time};
    requests.push_back(r);
    queue_.push_back(r);
}

void ScreenFader::Update() {
    Advance(Time::deltaTime);
}

// One step can span several fades: 0.75 s into a 1 s cover, a 0.5 s step spends 0.25 s finishing
// it and 0.25 s on a following 2 s uncover, leaving cover at 0.875.
void ScreenFader::Advance(double seconds) {
    double left = seconds;
    for (;;) {
        if (!running_) {
            if (queue_.empty()) return;
            current_ = queue_.front();
            queue_.pop_front();
            running_ = true;
            from_ = cover;
            elapsed_ = 0;
        }
        const float to = current_.cover ? 1.0f : 0.0f;
        const double length = current_.seconds;
        // The epsilon lets frame times that add up to just under the length count as its end. A
        // zero length never gets in here, so the division below is by more than zero.
        if (elapsed_ + left < length - Time::kEpsilon) {
            elapsed_ += left;
            cover = from_ + (to - from_) * static_cast<float>(elapsed_ / length);
            return;
        }
        // This fade ends inside the step; what is left of the step goes to the next one.
        left -= std::max(0.0, length - elapsed_);
        cover = to;
        running_ = false;
        // Goes round again even with no time left, so zero-length fades next in the queue finish
        // in this same step.
        if (!(left > 0)) left = 0;
    }
}

float ScreenFader::Opacity() const {
    // Clamped first because the curve only holds from 0 to 1: 0.1 gives 0.028, but 2 would give
    // -4.
    const float t = std::clamp(cover, 0.0f, 1.0f);
    return std::clamp(color.a, 0.0f, 1.0f) * t * t * (3 - 2 * t);
}

Ref<SquaresFader> SquaresFader::FindOrCreate(const Template& prefab) {
    if (Engine* engine = Engine::Current())
        for (auto& root : engine->scene().roots())
            if (auto found = root->GetComponentInChildren<SquaresFader>()) return found;
    Ref<GameObject> made = Instantiate(prefab);
    if (!made) return {};
    return made->GetComponentInChildren<SquaresFader>();
}

BB_REGISTER(ScreenFader, "ScreenFader") {
    type.Field("color", &ScreenFader::color);
    type.Field("startCovered", &ScreenFader::startCovered);
    type.State("coverAmount", &ScreenFader::cover);
    type.Op("FadeIn", &ScreenFader::FadeIn);
    type.Op("FadeOut", &ScreenFader::FadeOut);
}

BB_REGISTER(SquaresFader, "SquaresFader") {
    // Takes over the base's fields, so a scene can set startCovered on this type too.
    type.Base<ScreenFader>();
}

}  // namespace bb
