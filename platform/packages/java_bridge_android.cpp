// The Java bridge over JNI, for the Android build: SDL's activity hosts the game, and SDL hands
// out the thread's JNIEnv and the running activity. Method calls go through reflection
// (Class.getMethod with the arguments' classes, then Method.invoke), so a call by name needs no
// signature written out. Handles are JNI global references, numbered here. Elsewhere this file
// only says there is no such backend.
#include "platform/packages/java_bridge.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <jni.h>

#include <map>

#include "platform/core/log.h"

namespace bb {
namespace {

// Methods look up incoming numbers with Get and pass object results to Keep, which turns a local
// reference into a numbered global one. JNI forbids most calls while a Java exception is pending,
// so look-ups by name are followed by Failed before their result is used.
class JniBackend : public JavaBackend {
  public:
    int FindClass(const std::string& name) override {
        JNIEnv* env = Env();
        std::string path = name;
        // JNI wants slashes in class names: "android.content.Intent" is looked up as
        // "android/content/Intent".
        for (char& c : path)
            if (c == '.') c = '/';
        jclass cls = env->FindClass(path.c_str());
        if (Failed(env, "class " + name)) return 0;
        return Keep(env, cls);
    }

    std::string GetStaticString(int cls, const std::string& field) override {
        JNIEnv* env = Env();
        auto c = static_cast<jclass>(Get(cls));
        if (!c) return {};
        // The signature limits this to fields declared as String; one of another type raises an
        // exception, which Failed clears, and the answer is empty.
        jfieldID id = env->GetStaticFieldID(c, field.c_str(), "Ljava/lang/String;");
        if (Failed(env, "static field " + field)) return {};
        auto value = static_cast<jstring>(env->GetStaticObjectField(c, id));
        if (Failed(env, "static field " + field) || !value) return {};
        const char* chars = env->GetStringUTFChars(value, nullptr);
        // The characters are copied before their buffer goes back to Java. The string itself never
        // passes through Keep, so its local reference is deleted here.
        std::string out = chars ? chars : "";
        if (chars) env->ReleaseStringUTFChars(value, chars);
        env->DeleteLocalRef(value);
        return out;
    }

    // SDL's activity keeps no such field; the running activity is what SDL holds.
    int GetStaticObject(int cls, const std::string& field) override {
        JNIEnv* env = Env();
        // Answered before the class handle is looked at, so it works even when that handle is 0.
        // SDL returns a local reference, which Keep consumes.
        if (field == "currentActivity") {
            auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
            return activity ? Keep(env, activity) : 0;
        }
        auto c = static_cast<jclass>(Get(cls));
        if (!c) return 0;
        jfieldID id = env->GetStaticFieldID(c, field.c_str(), "Ljava/lang/Object;");
        if (Failed(env, "static field " + field)) return 0;
        jobject value = env->GetStaticObjectField(c, id);
        if (Failed(env, "static field " + field) || !value) return 0;
        return Keep(env, value);
    }

    int NewObject(int cls) override {
        JNIEnv* env = Env();
        auto c = static_cast<jclass>(Get(cls));
        if (!c) return 0;
        // "<init>" is JNI's name for a constructor and "()V" means no arguments. A class without
        // such a constructor raises an exception and gives 0.
        jmethodID ctor = env->GetMethodID(c, "<init>", "()V");
        if (Failed(env, "constructor")) return 0;
        jobject made = env->NewObject(c, ctor);
        if (Failed(env, "constructor") || !made) return 0;
        return Keep(env, made);
    }

    int Call(int object, const std::string& method, const std::vector<JavaArg>& args) override {
        JNIEnv* env = Env();
        jobject target = Get(object);
        if (!target) return 0;
        // The frame collects the local references made below so that one pop frees them. It
        // reserves 16 for the fixed look-ups and two per argument, the value and its class: three
        // arguments ask for 22. A non-zero answer means no frame was pushed, so returning without
        // a pop is right.
        if (env->PushLocalFrame(16 + 2 * static_cast<jint>(args.size())) != 0) return 0;
        jclass classClass = env->FindClass("java/lang/Class");
        jclass objectClass = env->FindClass("java/lang/Object");
        jclass methodClass = env->FindClass("java/lang/reflect/Method");
        jmethodID getClass = env->GetMethodID(objectClass, "getClass", "()Ljava/lang/Class;");
        jmethodID getMethod =
            env->GetMethodID(classClass, "getMethod",
                             "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
        jmethodID invoke = env->GetMethodID(
            methodClass, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;");
        const auto n = static_cast<jsize>(args.size());
        jobjectArray types = env->NewObjectArray(n, classClass, nullptr);
        jobjectArray values = env->NewObjectArray(n, objectClass, nullptr);
        // Fills two parallel arrays, the values for invoke and their runtime classes for
        // getMethod. getMethod compares parameter types exactly, so two texts find a method
        // declared with (String, String). Values from Get are global references that the frame
        // does not free.
        for (jsize i = 0; i < n; ++i) {
            jobject value = nullptr;
            if (!args[i].isObject)
                value = env->NewStringUTF(args[i].text.c_str());
            else
                value = Get(args[i].object.id);
            env->SetObjectArrayElement(values, i, value);
            env->SetObjectArrayElement(types, i,
                                       value ? env->CallObjectMethod(value, getClass) : nullptr);
        }
        jobject cls = env->CallObjectMethod(target, getClass);
        jobject found =
            env->CallObjectMethod(cls, getMethod, env->NewStringUTF(method.c_str()), types);
        int result = 0;
        // A missing method and an exception thrown inside the called method both surface as a
        // pending exception and leave the result 0. A void method returns null through invoke and
        // also gives 0, while a primitive comes back boxed and gets a handle.
        if (!Failed(env, "method " + method) && found) {
            jobject returned = env->CallObjectMethod(found, invoke, target, values);
            if (!Failed(env, "method " + method) && returned) result = Keep(env, returned);
        }
        // Must be reached once the frame is pushed. The result survives it because Keep has
        // already made a global reference.
        env->PopLocalFrame(nullptr);
        return result;
    }

    void Release(int handle) override {
        // Unknown or already released numbers are ignored; numbers are not reused, so an old one
        // cannot hit a newer object.
        auto it = refs_.find(handle);
        if (it == refs_.end()) return;
        Env()->DeleteGlobalRef(it->second);
        refs_.erase(it);
    }

  private:
    // Asked for on each call, since a JNIEnv is valid only on its own thread.
    static JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

    // A Java exception is cleared and logged, and the call gives nothing back.
    static bool Failed(JNIEnv* env, const std::string& what) {
        // Looks only at exceptions: a null result without one is not a failure here, so callers
        // test for null themselves.
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        Debug::Log("Java bridge: " + what + " failed");
        return true;
    }

    // Takes over the local reference, which the caller must not use afterwards. The global one
    // lives until Release.
    int Keep(JNIEnv* env, jobject local) {
        const int id = next_++;
        refs_[id] = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        return id;
    }

    // The reference stays owned by the table, so callers must not delete it. Handle 0 gives null,
    // as numbering starts at 1.
    jobject Get(int handle) const {
        auto it = refs_.find(handle);
        return it == refs_.end() ? nullptr : it->second;
    }

    std::map<int, jobject> refs_;
    int next_ = 1;
};

}  // namespace

JavaBackend* AndroidJavaBackend() {
    // Created on the first call and shared by all callers, who must not delete it.
    static JniBackend backend;
    return &backend;
}

}  // namespace bb

#else

namespace bb {
JavaBackend* AndroidJavaBackend() {
    return nullptr;
}
}  // namespace bb

#endif
