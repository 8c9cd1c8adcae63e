#pragma once
// What the game asks of the application around it. The window backend carries the requests
// out; every request is also recorded so tests and the headless runner can read it back.
#include <functional>
#include <string>
#include <vector>

namespace bb {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};
enum class CursorLockMode { None, Locked, Confined };

class ApplicationBackend {
  public:
    virtual ~ApplicationBackend() = default;
    virtual void Quit() {}
    virtual void OpenURL(const std::string&) {}
    virtual void SetOrientation(ScreenOrientation) {}
    virtual void SetCursor(bool /*visible*/, CursorLockMode) {}
    virtual void SetClipboard(const std::string&) {}
};

class Application {
  public:
    static void Quit();
    static bool quitRequested();
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    // Desktop sharing puts the text on the clipboard; recorded like every request.
    static void CopyToClipboard(const std::string& text);
    static const std::string& clipboard();
    // A short note over the game for `seconds` of real time ("copied to the clipboard"); the
    // window draws it, and a later one replaces it.
    static void ShowToast(const std::string& text, double seconds);
    static const std::string& toast();                // empty once its time is up
    static const std::vector<std::string>& toasts();  // every one shown since the start

    static int targetFrameRate();  // -1: the platform's default
    static void SetTargetFrameRate(int fps);

    static void SetBackend(ApplicationBackend* backend);  // null: record only
    static void Reset();
};

class Screen {
  public:
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    static int width();
    static int height();
    static void SetSize(int w, int h);  // the window reports its size
};

class Cursor {
  public:
    static bool visible();
    static CursorLockMode lockState();
    static void SetVisible(bool v);
    static void SetLockState(CursorLockMode m);
};

}  // namespace bb
