/*
 * Turns advert requests into at most one simulated advert on screen and a record of what was
 * asked. A show request is checked against the placement range, the advert already up and its own
 * kind's condition, then noted with the outcome, and only then fills the single showing slot. Once
 * a frame AdPlayback credits play time toward the interstitial cap and advances that slot by real
 * time. A rewarded video that runs its full length empties the slot and calls the completion
 * handlers whose owners still live.
 */
#include "platform/packages/ad_service.h"

#include <algorithm>

#include "platform/core/event_log.h"
#include "platform/core/fresh_start.h"
#include "platform/core/log.h"

namespace bb {
namespace {
const char* CallName(AdCall c) {
    switch (c) {
        case AdCall::LoadRewardedVideo:
            return "LoadRewardedVideo";
        case AdCall::IsRewardedVideoAvailable:
            return "IsRewardedVideoAvailable";
        case AdCall::ShowRewardedVideo:
            return "ShowRewardedVideo";
        case AdCall::ShowInterstitial:
            return "ShowInterstitial";
    }
    return "?";
}
}  // namespace

std::string ToString(const AdRequest& r) {
    return std::string(CallName(r.call)) + "(" + std::to_string(r.placement) + ")" +
           (r.answer ? "" : " refused");
}

// An availability answer is written as yes or no, because ToString would call a plain no
// "refused".
void AdService::Note(const AdRequest& r) {
    requests_.push_back(r);
    if (r.call == AdCall::IsRewardedVideoAvailable)
        EventLog::Record("ad", std::string(CallName(r.call)) + "(" + std::to_string(r.placement) +
                                   "): " + (r.answer ? "yes" : "no"));
    else
        EventLog::Record("ad", ToString(r));
}

AdService& AdService::Instance() {
    static AdService service;
    return service;
}

// Replaces the earlier set instead of adding to it: {2, 3, 7, -1} leaves just 2 and 3.
void AdService::SetRewardedPlacements(const std::set<int>& placements) {
    rewarded_.clear();
    for (int p : placements)
        if (Known(p)) rewarded_.insert(p);
}

void AdService::SetInterstitialCap(double playSeconds) {
    cap_ = playSeconds > 0 ? playSeconds : 0;
}

void AdService::AddPlayTime(double seconds) {
    // Until an interstitial has been shown there is no count to add to, which is what lets the
    // first one through.
    if (playSinceInterstitial_ && seconds > 0) *playSinceInterstitial_ += seconds;
}

void AdService::LoadRewardedVideo(int placement) {
    Note({AdCall::LoadRewardedVideo, placement, true});
}

bool AdService::IsRewardedVideoAvailable(int placement) {
    // Looks at the setting alone, so the answer can be yes while another advert is up and a show
    // would be refused.
    const bool yes = rewarded_.count(placement) != 0;
    Note({AdCall::IsRewardedVideoAvailable, placement, yes});
    return yes;
}

void AdService::ShowRewardedVideo(int placement) {
    const std::string what = "rewarded video at placement " + std::to_string(placement);
    bool shown = false;
    if (!Known(placement))
        Debug::Log("Ads: no placement " + std::to_string(placement));
    else if (showing_)
        Debug::Log("Ads: " + what + " refused, an advert is on screen");
    else if (!rewarded_.count(placement))
        Debug::Log("Ads: no " + what);
    else
        shown = true;
    Note({AdCall::ShowRewardedVideo, placement, shown});
    if (!shown) return;
    showing_ = ShowingAd{AdKind::RewardedVideo, placement, kRewardedSeconds, 0};
    Debug::Log("Ads: " + what);
}

// With a cap of 90, 89 seconds of play since the last one shown is refused and 90 passes; the
// epsilon forgives rounding in the summed frame times. A refused request leaves the count running.
void AdService::ShowInterstitial(int placement) {
    const std::string what = "interstitial at placement " + std::to_string(placement);
    bool shown = false;
    if (!Known(placement))
        Debug::Log("Ads: no placement " + std::to_string(placement));
    else if (showing_)
        Debug::Log("Ads: " + what + " refused, an advert is on screen");
    else if (cap_ > 0 && playSinceInterstitial_ && *playSinceInterstitial_ < cap_ - Time::kEpsilon)
        Debug::Log("Ads: " + what + " held back by the frequency cap");
    else
        shown = true;
    Note({AdCall::ShowInterstitial, placement, shown});
    if (!shown) return;
    playSinceInterstitial_ = 0.0;
    showing_ = ShowingAd{AdKind::Interstitial, placement, kInterstitialSeconds, 0};
    Debug::Log("Ads: " + what);
}

AdService::HandlerId AdService::AddRewardedVideoCompleted(const Component& owner,
                                                          std::function<void()> handler) {
    Prune();
    // Ids keep rising, even across Reset, so a stale id cannot remove a later registration.
    const HandlerId id = nextId_++;
    handlers_.push_back({id, RefBase(&owner), std::move(handler)});
    return id;
}

void AdService::RemoveRewardedVideoCompleted(HandlerId id) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.id == id; });
}

size_t AdService::rewardedHandlerCount() {
    Prune();
    return handlers_.size();
}

void AdService::Prune() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.owner.alive(); });
}

void AdService::Advance(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // time.
    if (!showing_ || !(realSeconds > 0)) return;
    showing_->elapsed += realSeconds;
    if (showing_->elapsed < showing_->length - Time::kEpsilon) return;
    // Copied out and cleared before the handlers run, so a handler can show the next advert
    // straight away without being refused.
    const ShowingAd done = *showing_;
    showing_.reset();
    if (done.kind != AdKind::RewardedVideo) return;
    Debug::Log("Ads: rewarded video at placement " + std::to_string(done.placement) +
               " watched to the end");
    EventLog::Record("ad", "RewardedVideoCompleted(" + std::to_string(done.placement) + ")");
    FireCompleted();
}

void AdService::Close() {
    if (!showing_) return;
    Debug::Log(std::string("Ads: ") +
               (showing_->kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial") +
               " at placement " + std::to_string(showing_->placement) + " closed");
    showing_.reset();
}

// Handlers run in the order they were added; one added during the round waits for the next
// completed video.
void AdService::FireCompleted() {
    Prune();
    // A copy: a handler may add or remove handlers, or destroy its own scene.
    const auto handlers = handlers_;
    Engine* engine = Engine::Current();
    for (const Handler& h : handlers) {
        // The owner is looked up again for each handler, since an earlier one in this round may
        // have destroyed it.
        auto* owner = dynamic_cast<Component*>(h.owner.object());
        if (!owner) continue;
        if (engine) {
            engine->Guard(owner, "a rewarded-video handler", h.fn);
        } else {
            // Without a running engine there is no Guard, so exceptions are caught here to let the
            // remaining handlers run.
            try {
                h.fn();
            } catch (...) {
                Debug::Log("Ads: a rewarded-video handler failed");
            }
        }
    }
}

void AdService::Reset() {
    rewarded_.clear();
    requests_.clear();
    showing_.reset();
    handlers_.clear();
    cap_ = 0;
    playSinceInterstitial_.reset();
}

// Holds a reference to the engine and unregisters in the destructor, so it must be destroyed
// before the engine is.
AdPlayback::AdPlayback(Engine& engine) : engine_(engine) {
    engine_.AddSystem(*this);
}

AdPlayback::~AdPlayback() {
    engine_.RemoveSystem(*this);
}

void AdPlayback::ProcessInput() {
    AdService& ads = AdService::Instance();
    // Time under an advert is no play, whatever the time scale says.
    if (!ads.showing()) ads.AddPlayTime(Time::deltaTime);
    // Advancing comes after the play-time check, so the frame in which an advert ends still earns
    // no play.
    ads.Advance(Time::unscaledDeltaTime);
}

namespace {
// Initialising this constant registers the reset; its value is not read.
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { AdService::Instance().Reset(); });
}  // namespace

}  // namespace bb
