#pragma once
// What the windowed game adds to the engine: drawing the scene and its UI each frame, and
// turning the window's pointer events into the UI's. Kept apart from the runner's loop so the
// headless runner stays free of SDL and OpenGL.
#include <memory>
#include <string>

#include "platform/app/frame_cache.h"
#include "platform/app/mixer_audio.h"
#include "platform/app/scene_drawer.h"
#include "platform/app/ui_drawer.h"
#include "platform/app/window.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"

namespace bb::app {

class WindowPresenter : public System {
  public:
    WindowPresenter(Engine& engine, Window& window, std::string assetsDir);
    ~WindowPresenter() override;
    void Draw() override;
    bool ready() const { return ready_; }  // false when its programs could not be built

  private:
    void DrawAdvert();
    void DrawToast();
    void DrawGuiLabels();
    Engine& engine_;
    Window& window_;
    std::string assetsDir_;
    SceneDrawer scene_;
    UiDrawer ui_;
    FrameCache frame_;
    std::unique_ptr<MixerAudio> audio_;  // none offscreen: nobody is there to hear it
    bool ready_ = false;
};

}  // namespace bb::app
