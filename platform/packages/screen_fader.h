#pragma once
// Our stand-in for the screen fader package: a colour laid over the whole screen and taken off
// again. Callers ask for a cover (FadeIn) or an uncover (FadeOut) over some seconds; requests
// queue up and run one after the other, each from wherever the last one left the screen, so a
// get-out can ask for "cover over 1 s, then uncover over 2 s" in one go. An uncover of a screen
// that is already clear still takes its time, which keeps later requests in their slot.
//
// The window lays the colour over the game with an eased opacity (slow at both ends, so a cover
// reads as a fade rather than a step), under the popups: a popup opened while the screen covers
// stays readable. Fades count game time, like the sequences that ask for them.
//
// Every request is kept in `requests`, so tests and the headless runner can read back what the
// level asked of it.
#include <deque>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_tree.h"

namespace bb {

struct FadeRequest {
    bool cover;  // true: fade in (cover); false: fade out (uncover)
    float seconds;
    double askedAt;  // game time
    friend bool operator==(const FadeRequest& a, const FadeRequest& b) {
        return a.cover == b.cover && a.seconds == b.seconds;
    }
};

class ScreenFader : public Behaviour {
  public:
    Color color{0, 0, 0, 1};
    // Levels open on a covered screen that their HUD then uncovers.
    bool startCovered = true;

    void FadeIn(float seconds);   // cover
    void FadeOut(float seconds);  // uncover

    // 0: the screen is clear; 1: fully covered. Set by the fader as it runs.
    float cover = 0;
    float coverAmount() const { return cover; }
    // How opaque the cover is drawn: the colour's alpha times the eased cover amount.
    float Opacity() const;
    bool fading() const { return running_ || !queue_.empty(); }
    std::vector<FadeRequest> requests;  // everything it was asked, oldest first

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The faders switched on, on active objects, for the window to draw.
    static std::vector<ScreenFader*> Live();

    // How far `seconds` of game time take the fader through its queue; Update calls it with
    // the frame's time.
    void Advance(double seconds);

  private:
    void Ask(bool covering, float seconds);
    std::deque<FadeRequest> queue_;
    bool running_ = false;
    FadeRequest current_{false, 0, 0};
    float from_ = 0;
    double elapsed_ = 0;
};

// The level HUD's fader, looked up or made from its template.
class SquaresFader : public ScreenFader {
  public:
    // The active squares fader of the running scene, or else a copy of `prefab` (which should
    // carry one); empty when neither gives one.
    static Ref<SquaresFader> FindOrCreate(const Template& prefab);
};

}  // namespace bb
