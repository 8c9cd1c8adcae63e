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
        if (elapsed_ + left < length - Time::kEpsilon) {
            elapsed_ += left;
            cover = from_ + (to - from_) * static_cast<float>(elapsed_ / length);
            return;
        }
        // This fade ends inside the step; what is left of the step goes to the next one.
        left -= std::max(0.0, length - elapsed_);
        cover = to;
        running_ = false;
        if (!(left > 0)) left = 0;
    }
}

std::vector<ScreenRect> SquaresFader::Squares(int width, int height) const {
    std::vector<ScreenRect> out;
    const float amount = coverAmount();
    if (!(amount > 0) || width <= 0 || height <= 0) return out;
    const int cols = std::max(1, columns), rws = std::max(1, rows);
    // How far behind the first square the last one starts growing, as a share of the fade.
    constexpr float kSpread = 0.5f;
    const float diagonal = static_cast<float>(std::max(1, cols + rws - 2));
    out.reserve(static_cast<size_t>(cols) * rws);
    for (int j = 0; j < rws; ++j) {
        for (int i = 0; i < cols; ++i) {
            const float reached = static_cast<float>(i + j) / diagonal;
            const float grown = std::clamp(amount * (1 + kSpread) - reached * kSpread, 0.0f, 1.0f);
            if (grown <= 0) continue;
            const float x0 = static_cast<float>(width) * i / cols,
                        x1 = static_cast<float>(width) * (i + 1) / cols;
            const float y0 = static_cast<float>(height) * j / rws,
                        y1 = static_cast<float>(height) * (j + 1) / rws;
            const float w = (x1 - x0) * grown, h = (y1 - y0) * grown;
            out.push_back({x0 + (x1 - x0 - w) / 2, y0 + (y1 - y0 - h) / 2, w, h});
        }
    }
    return out;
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
    type.Base<ScreenFader>();
    type.Field("columns", &SquaresFader::columns);
    type.Field("rows", &SquaresFader::rows);
}

}  // namespace bb
