#include "level/star_pop.h"

#include <algorithm>

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

float StarPop::ScaleAt(double elapsed) const {
    const double t = seconds > 0 ? std::clamp((elapsed - delay) / seconds, 0.0, 1.0)
                                 : (elapsed >= delay ? 1.0 : 0.0);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Back-out easing: past full size near the end, then settling on it.
    constexpr double k = 1.70158;
    const double u = t - 1;
    return static_cast<float>(1 + (k + 1) * u * u * u + k * u * u);
}

// The UI lays out by rectangle, so the star grows by its size about its pivot.
void StarPop::Size(float s) {
    auto rt = GetComponent<RectTransform>();
    if (!rt) return;
    if (!sized_) {
        full_ = rt->sizeDelta;
        sized_ = true;
    }
    rt->sizeDelta = full_ * s;
}

void StarPop::OnEnable() {
    elapsed_ = 0;
    chimed_ = false;
    Size(ScaleAt(0));
}

void StarPop::Update() {
    elapsed_ += Time::unscaledDeltaTime;
    Size(ScaleAt(elapsed_));
    if (!chimed_ && elapsed_ >= delay) {
        chimed_ = true;
        if (chime) chime->Play();
    }
}

BB_REGISTER(StarPop, "StarPop") {
    type.Field("delay", &StarPop::delay);
    type.Field("seconds", &StarPop::seconds);
    type.Field("chime", &StarPop::chime);
}

}  // namespace brumbolt
