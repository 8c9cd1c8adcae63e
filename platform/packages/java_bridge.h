#pragma once
// The phone's Java side, reached by name: a class handle, a static field, an object made by its
// no-argument constructor, and a method call with texts and objects as arguments. Every call is
// recorded in order before it goes anywhere, on every platform, so a test reads the sequence the
// phone would run. On Android a backend carries the calls out through JNI; elsewhere there is no
// Java, the bridge only records, and handles stand for what the phone would have answered.
#include <string>
#include <utility>
#include <vector>

namespace bb {

// 0 is no handle: what a failed look-up or a call without a result gives.
struct JavaRef {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};

// A method argument: a text or an object.
struct JavaArg {
    JavaArg(std::string t) : text(std::move(t)) {}
    JavaArg(const char* t) : text(t) {}
    JavaArg(JavaRef o) : object(o), isObject(true) {}
    std::string text;
    JavaRef object;
    bool isObject = false;
};

class JavaBackend {
  public:
    virtual ~JavaBackend() = default;
    // Each gives a fresh handle of the backend's own numbering (0 on failure).
    virtual int FindClass(const std::string& name) = 0;
    virtual std::string GetStaticString(int cls, const std::string& field) = 0;
    virtual int GetStaticObject(int cls, const std::string& field) = 0;
    virtual int NewObject(int cls) = 0;
    virtual int Call(int object, const std::string& method, const std::vector<JavaArg>& args) = 0;
    virtual void Release(int handle) = 0;
};

class JavaBridge {
  public:
    // The class whose static field "currentActivity" holds the running activity.
    static constexpr const char* kPlayerClass = "org.libsdl.app.SDLActivity";

    static JavaRef FindClass(const std::string& name);
    static std::string GetStaticString(JavaRef cls, const std::string& field);
    static JavaRef GetStaticObject(JavaRef cls, const std::string& field);
    static JavaRef NewObject(JavaRef cls);
    // The object the method returned, when it returned one.
    static JavaRef Call(JavaRef object, const std::string& method,
                        const std::vector<JavaArg>& args = {});
    // Lets go of a handle; not a Java call, so not recorded.
    static void Release(JavaRef handle);

    // True when a real Java side answers (Android).
    static bool live();
    static void SetBackend(JavaBackend* backend);  // null: record only

    // One line a call: `class android.content.Intent`, `new android.content.Intent`,
    // `static android.content.Intent.ACTION_SEND`, `call
    // android.content.Intent#1.setType("text/plain")`. An object is named by its class and the
    // order it was made in.
    static const std::vector<std::string>& calls();
    static void ClearCalls();
};

// The JNI backend of the Android build (java_bridge_android.cpp); null elsewhere.
JavaBackend* AndroidJavaBackend();

}  // namespace bb
