/*
 * Keeps what the game has asked of its surroundings in one process-wide AppState, and passes quit,
 * URL, clipboard, orientation and cursor requests on to a backend when one is set. Toasts, frame
 * rate and window size are only stored. State is changed before the backend is called, so a
 * backend that reads it back sees the new value. Nothing here locks, so the calls belong on one
 * thread.
 */
#include "platform/core/application.h"

#include "platform/core/engine.h"
#include "platform/core/event_log.h"

namespace bb {
namespace {
struct AppState {
    ApplicationBackend* backend = nullptr;
    bool quit = false;
    std::vector<std::string> urls;
    std::string clipboard;
    std::string toast;
    double toastUntil = 0;
    std::vector<std::string> toasts;
    int fps = -1;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int width = 1280, height = 720;
    bool cursorVisible = true;
    CursorLockMode lock = CursorLockMode::None;
};
AppState& S() {
    // Built on the first call, so static objects elsewhere can use it during start-up whatever
    // order they are constructed in.
    static AppState s;
    return s;
}
}  // namespace

void Application::Quit() {
    S().quit = true;
    if (auto* e = Engine::Current()) e->quitRequested = true;
    if (S().backend) S().backend->Quit();
}
bool Application::quitRequested() {
    return S().quit;
}

void Application::OpenURL(const std::string& url) {
    S().urls.push_back(url);
    EventLog::Record("url", url);
    if (S().backend) S().backend->OpenURL(url);
}
const std::vector<std::string>& Application::openedURLs() {
    return S().urls;
}

void Application::CopyToClipboard(const std::string& text) {
    S().clipboard = text;
    EventLog::Record("clipboard", text);
    if (S().backend) S().backend->SetClipboard(text);
}
const std::string& Application::clipboard() {
    return S().clipboard;
}

void Application::ShowToast(const std::string& text, double seconds) {
    S().toast = text;
    // The end is a moment on the unscaled clock, so slowing or pausing game time does not hold the
    // note on screen. Shown at 10 for 3 seconds, it is returned while the clock is below 13.
    S().toastUntil = Time::unscaledTime + seconds;
    S().toasts.push_back(text);
}
const std::string& Application::toast() {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string none;
    return Time::unscaledTime < S().toastUntil ? S().toast : none;
}
const std::vector<std::string>& Application::toasts() {
    return S().toasts;
}

int Application::targetFrameRate() {
    return S().fps;
}
void Application::SetTargetFrameRate(int fps) {
    S().fps = fps;
}

void Application::SetBackend(ApplicationBackend* backend) {
    // The pointer is borrowed and is not deleted here, so its owner keeps it alive until another
    // one or null is set.
    S().backend = backend;
}

void Application::Reset() {
    // The backend is carried over the wipe, so requests still reach the window after a reset.
    auto* backend = S().backend;
    S() = AppState{};
    S().backend = backend;
}

ScreenOrientation Screen::orientation() {
    return S().orientation;
}
void Screen::SetOrientation(ScreenOrientation o) {
    S().orientation = o;
    if (S().backend) S().backend->SetOrientation(o);
}
int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}

bool Cursor::visible() {
    return S().cursorVisible;
}
CursorLockMode Cursor::lockState() {
    return S().lock;
}
void Cursor::SetVisible(bool v) {
    S().cursorVisible = v;
    // The backend takes visibility and lock mode together, so the half that did not change is sent
    // from the stored state.
    if (S().backend) S().backend->SetCursor(v, S().lock);
}
void Cursor::SetLockState(CursorLockMode m) {
    S().lock = m;
    if (S().backend) S().backend->SetCursor(S().cursorVisible, m);
}

}  // namespace bb
