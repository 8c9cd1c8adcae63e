#pragma once
// Our stand-in for the ad mediation package: rewarded videos and interstitials by placement
// number, an availability question answered at once, and an event for a rewarded video watched
// to the end. There is one service for the whole run, so an advert asked for just before a scene
// change keeps playing over the next scene.
//
// It records every request in order, answered or not, so tests and the headless runner can read
// back what the game asked. Which placements have a rewarded video is a setting (the --ads flag);
// interstitials are always there. A shown advert stays up for a fixed stretch of real time,
// advanced by AdPlayback once a frame; the window draws a placeholder over the game meanwhile.
//
// Interstitials are held to a frequency cap as real mediation does: the game still asks at every
// moment it means to, but one is shown only after enough play since the last one shown (the first
// of a run is free). Play is game time, so a paused level or an advert on screen earns nothing.
// The cap is a setting; a fresh start leaves it off, and the programs turn it on.
//
// Handlers of the completion event belong to a component: a handler never runs once its owner
// is gone, and the service lets go of it then, so a registration cannot outlive its scene.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bb {

enum class AdCall {
    LoadRewardedVideo,
    IsRewardedVideoAvailable,
    ShowRewardedVideo,
    ShowInterstitial
};
enum class AdKind { RewardedVideo, Interstitial };

struct AdRequest {
    AdCall call;
    int placement;
    bool answer;  // available, or shown; true for a load
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};
std::string ToString(const AdRequest& r);  // "ShowInterstitial(0)", as a test failure shows it

struct ShowingAd {
    AdKind kind;
    int placement;
    double length;   // real seconds
    double elapsed;  // real seconds so far
};

class AdService {
  public:
    static constexpr int kPlacements = 5;  // placement numbers 0 to 4
    static constexpr double kRewardedSeconds = 2.0;
    static constexpr double kInterstitialSeconds = 1.0;
    static constexpr double kDefaultInterstitialCap = 90.0;  // seconds of play
    using HandlerId = uint64_t;

    static AdService& Instance();

    // Which placements have a rewarded video to show; numbers outside 0..4 are left out.
    void SetRewardedPlacements(const std::set<int>& placements);

    // Seconds of play needed between two interstitials shown; 0 turns the cap off.
    void SetInterstitialCap(double playSeconds);
    double interstitialCap() const { return cap_; }
    // Game time that passed in play (AdPlayback adds the frame's scaled time).
    void AddPlayTime(double seconds);

    void LoadRewardedVideo(int placement);
    bool IsRewardedVideoAvailable(int placement);
    // Show requests return at once; the advert plays over the game. A request is refused (and
    // still recorded) for an unknown placement, a rewarded video that is not there, while
    // another advert is on screen, or for an interstitial the cap holds back.
    void ShowRewardedVideo(int placement);
    void ShowInterstitial(int placement);

    // Runs `handler` each time a rewarded video was watched to the end, for as long as `owner`
    // lives.
    HandlerId AddRewardedVideoCompleted(const Component& owner, std::function<void()> handler);
    void RemoveRewardedVideoCompleted(HandlerId id);
    size_t rewardedHandlerCount();  // live ones

    // Real time passing while an advert is up; a rewarded video that reaches its end fires the
    // completion event, on the calling (main) thread.
    void Advance(double realSeconds);
    const std::optional<ShowingAd>& showing() const { return showing_; }
    // The player's tap on the advert's close button: it goes at once, and a rewarded video
    // closed before its end earns nothing.
    void Close();
    const std::vector<AdRequest>& requests() const { return requests_; }

    // Everything back to a fresh run: no requests, no advert, no handlers, no rewarded videos.
    void Reset();

  private:
    struct Handler {
        HandlerId id;
        RefBase owner;
        std::function<void()> fn;
    };
    void Note(const AdRequest& r);  // kept here and in the run's event log
    static bool Known(int placement) { return placement >= 0 && placement < kPlacements; }
    void Prune();
    void FireCompleted();

    std::set<int> rewarded_;
    std::vector<AdRequest> requests_;
    std::optional<ShowingAd> showing_;
    std::vector<Handler> handlers_;
    HandlerId nextId_ = 1;
    double cap_ = 0;
    std::optional<double> playSinceInterstitial_;  // empty until the first one is shown
};

// Plays the advert on screen forward by the frame's real time, at the input step (an advert
// closing is like a tap on its close button). One per engine, made by the program.
class AdPlayback : public System {
  public:
    explicit AdPlayback(Engine& engine);
    ~AdPlayback() override;
    AdPlayback(const AdPlayback&) = delete;
    AdPlayback& operator=(const AdPlayback&) = delete;
    void ProcessInput() override;

  private:
    Engine& engine_;
};

}  // namespace bb
