/*
 * Gives each Java class, object and result a small integer handle, kept in one process-wide table
 * with a readable description and the backend's own number. A request is first written to the call
 * log from those descriptions, then, if a backend is set, passed on with the handles translated to
 * backend numbers. The answer goes through Make, which enters it in the table under a description
 * built from its parent's, so later log lines read as a chain of names.
 */
#include "platform/packages/java_bridge.h"

#include <map>

#include "platform/core/fresh_start.h"

namespace bb {
namespace {

struct Handle {
    int backend = 0;          // the backend's own handle, when there is a backend
    std::string description;  // how the record names it
    std::string className;    // for objects made here: the class they were made of
};

struct BridgeState {
    JavaBackend* backend = nullptr;
    std::map<int, Handle> handles;
    // Starts at 1 and only grows between resets, so 0 never names an entry and an erased handle's
    // number is not given out again.
    int next = 1;
    std::vector<std::string> calls;
};
BridgeState& B() {
    static BridgeState s;
    return s;
}

// Without Java, the static texts the game reads answer with the values Android gives them.
std::string KnownStaticText(const std::string& cls, const std::string& field) {
    static const std::map<std::string, std::string> known = {
        {"android.content.Intent.ACTION_SEND", "android.intent.action.SEND"},
        {"android.content.Intent.EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"android.content.Intent.EXTRA_TEXT", "android.intent.extra.TEXT"},
    };
    // A class handle's description is its full name, so "android.content.Intent" and "ACTION_SEND"
    // join into the key of the first entry. A field not listed gives an empty string.
    auto it = known.find(cls + "." + field);
    return it == known.end() ? std::string() : it->second;
}

const Handle* Find(JavaRef ref) {
    auto it = B().handles.find(ref.id);
    return it == B().handles.end() ? nullptr : &it->second;
}

std::string Name(JavaRef ref) {
    const Handle* h = Find(ref);
    return h ? h->description : "null";
}

int BackendOf(JavaRef ref) {
    const Handle* h = Find(ref);
    return h ? h->backend : 0;
}

// A handle of ours for what the backend answered; with no backend every answer is a handle,
// except where the phone would have given none.
JavaRef Make(int backendHandle, std::string description, std::string className = {}) {
    // With a backend, 0 means the look-up failed and no entry is made. Without one, 0 is the
    // normal value and the entry exists only to carry its names.
    if (B().backend && backendHandle == 0) return {};
    const int id = B().next++;
    B().handles[id] = Handle{backendHandle, std::move(description), std::move(className)};
    return {id};
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

JavaRef JavaBridge::FindClass(const std::string& name) {
    B().calls.push_back("class " + name);
    const int h = B().backend ? B().backend->FindClass(name) : 0;
    return Make(h, name);
}

std::string JavaBridge::GetStaticString(JavaRef cls, const std::string& field) {
    B().calls.push_back("static " + Name(cls) + "." + field);
    if (B().backend) return B().backend->GetStaticString(BackendOf(cls), field);
    return Find(cls) ? KnownStaticText(Name(cls), field) : std::string();
}

JavaRef JavaBridge::GetStaticObject(JavaRef cls, const std::string& field) {
    B().calls.push_back("static " + Name(cls) + "." + field);
    // The request is logged even for an unknown class, but without a backend it must stop here, or
    // Make would hand out a valid handle named "null." plus the field.
    if (!B().backend && !Find(cls)) return {};
    const int h = B().backend ? B().backend->GetStaticObject(BackendOf(cls), field) : 0;
    return Make(h, Name(cls) + "." + field);
}

JavaRef JavaBridge::NewObject(JavaRef cls) {
    B().calls.push_back("new " + Name(cls));
    if (!B().backend && !Find(cls)) return {};
    const int h = B().backend ? B().backend->NewObject(BackendOf(cls)) : 0;
    int made = 1;
    // Counts the objects of this class still in the table, released ones included. After two
    // Intents the next is "#3", even if the first was released; a creation that the backend failed
    // left no entry and used up no number.
    for (const auto& [id, each] : B().handles)
        if (each.className == Name(cls)) ++made;
    return Make(h, Name(cls) + "#" + std::to_string(made), Name(cls));
}

JavaRef JavaBridge::Call(JavaRef object, const std::string& method,
                         const std::vector<JavaArg>& args) {
    std::string line = "call " + Name(object) + "." + method + "(";
    std::vector<JavaArg> passed;
    passed.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        // Each argument goes two ways: as readable text into the log line, and into the list for
        // the backend, where an object's bridge id is replaced by its backend number.
        if (!args[i].isObject) {
            line += Quoted(args[i].text);
            passed.emplace_back(args[i].text);
        } else {
            line += Name(args[i].object);
            passed.emplace_back(JavaRef{BackendOf(args[i].object)});
        }
    }
    B().calls.push_back(line + ")");
    if (!B().backend) return {};
    const int h = B().backend->Call(BackendOf(object), method, passed);
    return h ? Make(h, Name(object) + "." + method + "()") : JavaRef{};
}

void JavaBridge::Release(JavaRef handle) {
    auto it = B().handles.find(handle.id);
    if (it == B().handles.end()) return;
    // A made object's entry outlives this with its backend number set to 0, so a second Release of
    // it does not reach the backend again.
    if (B().backend && it->second.backend) B().backend->Release(it->second.backend);
    // An object's name stays taken, so the next one made of its class gets the next number.
    if (it->second.className.empty())
        B().handles.erase(it);
    else
        it->second.backend = 0;
}

bool JavaBridge::live() {
    return B().backend != nullptr;
}

void JavaBridge::SetBackend(JavaBackend* backend) {
    // The pointer is not owned. Existing handles keep the numbers they got earlier, so a backend
    // belongs here before the first handle is made.
    B().backend = backend;
}

const std::vector<std::string>& JavaBridge::calls() {
    return B().calls;
}

void JavaBridge::ClearCalls() {
    B().calls.clear();
}

namespace {
// A fresh start drops handles, log and numbering but keeps the backend, which would otherwise have
// to be set again.
[[maybe_unused]] const bool kFresh = AddServiceReset([](const FreshStart&) {
    auto* backend = B().backend;
    B() = BridgeState{};
    B().backend = backend;
});
}  // namespace

}  // namespace bb
