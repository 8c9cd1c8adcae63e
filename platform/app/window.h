#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It turns SDL's events into the
// engine's input (keys by SDL name, pointer presses and moves, touches as pointers), keeps the
// application requests (quit, open URL, orientation, cursor) and can write the frame to a PNG.
// With no display (or for screenshots) it runs on SDL's offscreen driver through EGL.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/application.h"

struct SDL_Window;

namespace bb {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool vsync = true;
    // Without a display: fall back to the offscreen driver (true) or refuse (false).
    bool offscreenWithoutDisplay = false;
    std::string title = "Brumbolt";
};

enum class PointerPhase { Down, Move, Up };

class Window : public ApplicationBackend {
  public:
    // Null with `error` set when no window or GL context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window() override;

    // Handles every waiting event; false once the player closed the window.
    bool PumpEvents();
    // Lost focus or sent to the background: the game loop stops and sound pauses.
    bool suspended() const { return suspended_; }
    void WaitWhileSuspended();
    // Shows the drawn frame. Offscreen, a swap hands nothing to the driver: llvmpipe would go on
    // queueing every frame in memory (gigabytes within a minute), so the frame is flushed and the
    // one before it waited for, as a swap chain of two buffers would.
    void Present();
    // For a frame drawn but not shown (the screenshot's run reads the last one back): the same
    // flush and wait, without the swap that would leave the back buffer undefined.
    void EndUnshownFrame();
    bool SaveScreenshot(const std::string& file, std::string& error) const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return offscreen_; }

    // Pointer events in window pixels, top-left origin; touches arrive here too.
    std::function<void(PointerPhase, float x, float y)> onPointer;
    std::function<void(bool suspended)> onSuspend;

    // ApplicationBackend
    void Quit() override;
    void OpenURL(const std::string& url) override;
    void SetOrientation(ScreenOrientation o) override;
    void SetCursor(bool visible, CursorLockMode mode) override;
    void SetClipboard(const std::string& text) override;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool offscreen_ = false;
    bool suspended_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    void* lastFrame_ = nullptr;  // the fence after the last flushed frame
    void KeepOneFrameInFlight();
};

}  // namespace bb
