#pragma once
// Keeps the last picture of a screen with nothing 3D in it, so the next frame redraws only
// where something changed and copies the rest. The front-end screens are a backdrop and panels
// that mostly stand still; on the software renderer a phone's budget is set by, shading their
// full-screen pictures is nearly the whole frame, and one copy costs a fraction of it.
//
// A frame is its backdrop and the UI's quad calls in order. Where the calls are the same as the
// kept picture's, one by one, only the boxes of those that changed (where they were and where
// they are) are drawn again, all calls clipped to them; with another backdrop or another count of
// calls the whole picture is. Outside those boxes the same calls drew the same pixels, so the
// screen is exactly what drawing it all would give.
#include <functional>
#include <optional>
#include <vector>

#include "platform/app/gl.h"
#include "platform/app/scene_drawer.h"

namespace bb {

class FrameCache {
  public:
    FrameCache() = default;
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Draws the frame into the frame buffer bound now: `drawScene` fills it behind the UI
    // (`backdrop` says with what, when that is plain), then `calls`, recorded on `quads`.
    void Draw(const std::optional<SceneDrawer::Backdrop>& backdrop,
              const std::function<void()>& drawScene, gl::QuadDrawer& quads,
              const std::vector<gl::QuadDrawer::Call>& calls, int width, int height);

    // How the last frame was drawn, for tests and the benchmarks.
    struct Stats {
        bool copied = false;  // from the kept picture
        long redrawn = 0;     // pixels drawn anew
    };
    const Stats& stats() const { return stats_; }

    // The first of `calls` that can show: the last one that covers the whole screen with an
    // opaque plain box (a tutorial page's backing, a fade at its darkest), or 0. What lies under
    // it, the 3D scene included, is not drawn at all.
    static size_t FirstShown(const std::vector<gl::QuadDrawer::Call>& calls, int width, int height);

  private:
    bool Fit(int width, int height);
    GLuint fbo_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    SceneDrawer::Backdrop keptBackdrop_;
    std::vector<gl::QuadDrawer::Call> kept_;  // what the picture holds, over its backdrop
    Stats stats_;
};

}  // namespace bb
