/*
 * Opens an SDL2 window with an OpenGL 3.3 core context, turns SDL's events into engine input and
 * paces the frames drawn into it. PumpEvents is where the state shared by the other methods
 * changes: the drawable size used to scale pointers and size screenshots, the suspended flag that
 * WaitWhileSuspended blocks on, and the closed flag that ends the loop. Quit goes the same way, as
 * it only queues an event for PumpEvents to find. Offscreen windows take no part in focus handling
 * and are throttled with fences instead of a real swap.
 */
#include "platform/app/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/log.h"

namespace bb {

// The steps depend on their order: hints before SDL starts, GL attributes before the window, the
// window before its context. A failure after the Window object exists just returns null; the
// unique_ptr then runs the destructor, which skips the handles that were not made.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (noDisplay && !options.offscreen && !options.offscreenWithoutDisplay) {
        error = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    // A missing display gets this far only if the caller asked for offscreen or allowed the
    // fallback, so noDisplay alone is enough to choose it here.
    const bool offscreen = options.offscreen || noDisplay;
    // SDL picks its video driver while the video subsystem starts, so this hint has no effect if
    // it is set after SDL_InitSubSystem.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Phones are held in landscape; on desktop the hint does nothing.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Touches become pointer events of their own; mouse events must not double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction: a mouse click repeated as a made-up finger event would reach onPointer
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these when it creates the window and the context; set later, they would not apply
    // to this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = offscreen;
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why sizes below come from SDL_GL_GetDrawableSize.
    w->window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot get an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, and SDL_GL_CreateContext has just made the
    // new one current.
    if (options.vsync && !offscreen) SDL_GL_SetSwapInterval(1);
    // The size granted may differ from the one in the options, so the real one is read back before
    // the engine learns it.
    SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
    Screen::SetSize(w->width_, w->height_);
    // Missing PNG support is only logged, as the window itself works without it.
    if (IMG_Init(IMG_INIT_PNG) == 0)
        Debug::Log(std::string("SDL_image has no PNG support: ") + IMG_GetError());
    return w;
}

// Tears down in reverse: the fence needs a living context, the context goes before its window, and
// SDL's subsystems go last. The null checks also serve Open, which may drop a half-built window.
Window::~Window() {
    if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drains the whole queue, even after a quit event. closed_ is never set back, so once this returns
// false it keeps doing so.
bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat sends further key-down events while a key is held; dropping them
                // leaves one press and one release.
                if (!e.key.repeat)
                    Input::QueueKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                // The phone's back key arrives as AC Back; the game knows it as Escape.
                if (e.key.keysym.sym == SDLK_AC_BACK && !e.key.repeat)
                    Input::QueueKey("Escape", e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // mouseDown_ follows the left button only, and only while onPointer is set; the
                // motion case below relies on it.
                if (e.button.button == SDL_BUTTON_LEFT && onPointer) {
                    mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                    // Mouse positions come in window units, while onPointer wants drawable pixels.
                    // With a 1280-unit window over 2560 pixels, sx is 2560 / 1280 = 2, so a press
                    // at x 100 is reported at 200. The max guards the division against a window of
                    // size zero.
                    float sx = static_cast<float>(width_), sy = static_cast<float>(height_);
                    int ww, wh;
                    SDL_GetWindowSize(window_, &ww, &wh);
                    sx /= std::max(1, ww);
                    sy /= std::max(1, wh);
                    onPointer(mouseDown_ ? PointerPhase::Down : PointerPhase::Up, e.button.x * sx,
                              e.button.y * sy);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are passed on only between a press and its release; hovering is not
                // reported.
                if (mouseDown_ && onPointer) {
                    int ww, wh;
                    SDL_GetWindowSize(window_, &ww, &wh);
                    onPointer(PointerPhase::Move,
                              e.motion.x * static_cast<float>(width_) / std::max(1, ww),
                              e.motion.y * static_cast<float>(height_) / std::max(1, wh));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                if (onPointer) {
                    PointerPhase p = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
                    // SDL gives finger positions as fractions of the window, so the drawable size
                    // alone scales them: 0.5 across 1280 pixels is 640.
                    onPointer(p, e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The event carries window units, so the drawable is measured again; later
                    // pointer scaling and screenshots use the new size.
                    SDL_GL_GetDrawableSize(window_, &width_, &height_);
                    Screen::SetSize(width_, height_);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising can bring both a focus loss and a minimise event; the flag lets
                    // onSuspend run once for the pair. Offscreen windows are left out, so a run
                    // without focus never stops.
                    if (!suspended_ && !offscreen_) {
                        suspended_ = true;
                        if (onSuspend) onSuspend(true);
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    if (suspended_) {
                        suspended_ = false;
                        if (onSuspend) onSuspend(false);
                    }
                }
                break;
            // The phone's counterpart of losing focus. It shares suspended_ with the window
            // events, so whichever comes second is silent.
            case SDL_APP_WILLENTERBACKGROUND:
                if (!suspended_) {
                    suspended_ = true;
                    if (onSuspend) onSuspend(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (suspended_) {
                    suspended_ = false;
                    if (onSuspend) onSuspend(false);
                }
                break;
            default:
                break;
        }
    }
    return !closed_;
}

// Blocks the caller until the window is active again or closed. Both flags change inside
// PumpEvents, so the loop must keep calling it.
void Window::WaitWhileSuspended() {
    while (suspended_ && !closed_) {
        // With a null event pointer SDL leaves the event in the queue, where PumpEvents then finds
        // it. The 100 ms limit avoids a busy loop.
        SDL_WaitEventTimeout(nullptr, 100);
        PumpEvents();
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (offscreen_) KeepOneFrameInFlight();
}

// Unlike Present, this waits whether or not the window is offscreen.
void Window::EndUnshownFrame() {
    KeepOneFrameInFlight();
}

// Puts a fence behind this frame's commands, then waits for the one before. The first call finds
// no earlier fence and returns at once; the second waits for the first frame, the third for the
// second. Unless a wait times out, only the latest frame can still be unfinished on return.
void Window::KeepOneFrameInFlight() {
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (lastFrame_) {
        auto previous = static_cast<GLsync>(lastFrame_);
        // A second at most: a wedged driver should slow the game, not hang it.
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        // Dropped even if the wait timed out, so a late frame is not waited for again.
        glDeleteSync(previous);
    }
    lastFrame_ = done;
}

// Reads the back buffer, so call it after drawing and before the swap. On failure it returns false
// with SDL's or SDL_image's message in `error`.
bool Window::SaveScreenshot(const std::string& file, std::string& error) const {
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
    // Rows are packed without padding, as the `row` size used for flipping expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up; a picture's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    // Output row y comes from row height - 1 - y: in a picture 720 high, row 0 is taken from row
    // 719.
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height_ - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    // The surface borrows the pixels instead of copying them, so `flipped` must outlive it.
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie as R, G, B,
    // A, the order glReadPixels wrote.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        flipped.data(), width_, height_, 32, static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

// Nothing closes here: the event waits in the queue until PumpEvents reads it and returns false.
void Window::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void Window::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Debug::Log("Cannot open " + url + ": " + SDL_GetError());
}

// Both portrait values allow either way up, and every other value allows both landscapes, so the
// device may still turn between the two.
void Window::SetOrientation(ScreenOrientation o) {
    const char* hint =
        o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown
            ? "Portrait PortraitUpsideDown"
            : "LandscapeLeft LandscapeRight";
    SDL_SetHint(SDL_HINT_ORIENTATIONS, hint);
}

void Window::SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Debug::Log(std::string("Cannot use the clipboard: ") + SDL_GetError());
}

// Only Locked switches relative mode on; any other mode switches it off. While it is on, SDL hides
// the cursor whatever `visible` says.
void Window::SetCursor(bool visible, CursorLockMode mode) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace bb
