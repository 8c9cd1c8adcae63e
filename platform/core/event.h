#pragma once
// A list of calls made when something happens (a button's onClick). Persistent calls come from
// the scene file and reach operations through the registry; runtime listeners are added by code,
// accumulate, and can be removed. A listener whose owner was destroyed is never called.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace bb {

struct PersistentCall {
    Ref<Component> target;
    std::string component;  // type name as written in the file
    std::string method;
    const OpInfo* op = nullptr;
    const TypeInfo* opOwner = nullptr;
    Value argument;
};

class Event {
  public:
    using ListenerId = uint64_t;

    // `owner`, when given, ties the listener to that object's life.
    ListenerId AddListener(std::function<void()> fn, const Object* owner = nullptr);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();  // runtime listeners only, as mainstream engines do

    // Each call is its own callback boundary: one failing does not stop the others.
    void Invoke() const;

    size_t runtimeListenerCount() const { return listeners_.size(); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }

  private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
        bool owned;
        RefBase owner;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Listener> listeners_;
    ListenerId next_ = 1;
};

template <>
struct Codec<Event> {
    static std::string Name() { return "list of calls"; }
    static void Read(Event& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Event& e, DumpContext& ctx, Json& out);
    static void Visit(Event& e, const RefVisitor& f, const std::string& path);
};

}  // namespace bb
