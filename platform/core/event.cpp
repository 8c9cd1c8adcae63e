/*
 * Runs an event's calls and moves them between scene JSON and memory. An event holds two kinds of
 * call: persistent ones, described by text in the data, and listeners added from code. Reading has
 * two stages: Read checks the shape of each entry and keeps its names, then the callback given to
 * DeferRef receives the target object and binds the component, operation and argument. Invoke goes
 * through the persistent calls first and the listeners after them. Write and Visit deal only with
 * the persistent calls.
 */
#include "platform/core/event.h"

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/json.h"

namespace bb {

Event::ListenerId Event::AddListener(std::function<void()> fn, const Object* owner) {
    const ListenerId id = next_++;
    // Whether an owner was given is kept beside the handle, so Invoke can tell a listener that
    // never had one, which still runs, from one whose owner is gone, which is skipped.
    listeners_.push_back({id, std::move(fn), owner != nullptr, RefBase(owner)});
    return id;
}

// An id that matches no listener changes nothing.
void Event::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

// Persistent calls stay; only listeners added from code go.
void Event::RemoveAllListeners() {
    listeners_.clear();
}

void Event::Invoke() const {
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Copies: a call may add or remove listeners, or destroy this event's owner.
    auto persistent = persistent_;
    // Because the loops walk copies, a listener removed during this run is still called in it, and
    // one added waits for the next Invoke.
    auto listeners = listeners_;
    for (auto& call : persistent) {
        Component* c = call.target.get();
        // An entry that failed to bind has no operation and is passed over here.
        if (!c || c->destroyed() || !call.op) continue;
        engine->CallOp(*c, *call.op, call.argument, call.method.c_str());
    }
    for (auto& l : listeners) {
        if (l.owned && !l.owner.alive()) continue;
        // An owner that is not a Component gives null here, so a failure is then reported without
        // a component.
        auto* owner = dynamic_cast<Component*>(l.owner.object());
        // Guard catches what the listener throws, so the listeners after it still run.
        engine->Guard(owner, "a listener", [&] { l.fn(); });
    }
}

void Codec<Event>::Read(Event& out, const Json& v, LoadContext& ctx, const std::string& path) {
    out.persistentCalls().clear();
    if (v.is_null()) return;
    if (!v.is_array()) {
        ctx.Error(path,
                  "expected a list of calls [{ \"target\", \"component\", \"method\" }], found " +
                      Describe(v));
        return;
    }
    // Sized once, before the loop: the deferred callbacks hold references to these elements, so
    // the vector must not be resized or cleared until they have run. A faulty entry keeps its
    // slot, so indexes go on matching the JSON.
    out.persistentCalls().resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string p = path + "[" + std::to_string(i) + "]";
        const Json& e = v[i];
        if (!e.is_object()) {
            ctx.Error(p, "expected a call { \"target\", \"component\", \"method\" }, found " +
                             Describe(e));
            continue;
        }
        // Problems are collected per entry, so one load can report several of them.
        bool ok = true;
        for (auto& [k, x] : e.items()) {
            // The argument's type can't be checked yet: it depends on the operation, which is
            // known only once the target is resolved.
            if (k == "argument") continue;
            if (k != "target" && k != "component" && k != "method") {
                ctx.Error(p + "." + k,
                          "unexpected key in a call (expected target, component, "
                          "method, argument)");
                ok = false;
            } else if (!x.is_string()) {
                ctx.Error(p + "." + k, "expected a text, found " + Describe(x));
                ok = false;
            }
        }
        for (const char* need : {"target", "component", "method"})
            if (!e.contains(need)) {
                ctx.Error(p, std::string("a call needs \"") + need + "\"");
                ok = false;
            }
        if (!ok) continue;
        PersistentCall& call = out.persistentCalls()[i];
        call.component = e["component"].get<std::string>();
        call.method = e["method"].get<std::string>();
        // A missing argument and an explicit null both end up as null, and the binding treats them
        // alike. The callback captures its own copy.
        Json arg = e.contains("argument") ? e["argument"] : Json();
        LoadContext* c = &ctx;
        // The callback returns an error text, or an empty string on success.
        ctx.DeferRef(
            p + ".target", e["target"].get<std::string>(),
            [&call, arg, c, p](GameObject& target) -> std::string {
                const TypeInfo* type = Registry::Find(call.component);
                if (!type) return "unknown component type \"" + call.component + "\"";
                Component* comp = target.GetComponent(*type);
                if (!comp)
                    return "the object '" + target.name() + "' has no " + call.component +
                           " component";
                const OpInfo* op = type->FindOp(call.method, &call.opOwner);
                if (!op) {
                    std::string names;
                    // Walks up the base types so that the message also lists inherited operations.
                    for (const TypeInfo* t = type; t; t = t->base)
                        for (auto& o : t->ops) names += (names.empty() ? "" : ", ") + o.name;
                    return "unknown operation \"" + call.method + "\" of " + call.component +
                           (names.empty() ? "" : " (it has: " + names + ")");
                }
                if (op->arg == ArgKind::None) {
                    if (!arg.is_null()) return call.method + " takes no argument";
                } else if (arg.is_null()) {
                    return call.method + " needs " + ArgKindName(op->arg) + " argument";
                } else if (op->arg == ArgKind::Int) {
                    // A number written as 2.0 is refused here, although its value is whole.
                    if (!arg.is_number_integer() && !arg.is_number_unsigned())
                        return call.method + " needs an integer argument, found " + Describe(arg);
                    // The unsigned test has to come first: 18446744073709551615 read as a signed
                    // long long would become -1 and pass the range test.
                    if ((arg.is_number_unsigned() &&
                         arg.get<unsigned long long>() >
                             static_cast<unsigned long long>(INT_MAX)) ||
                        arg.get<long long>() < INT_MIN || arg.get<long long>() > INT_MAX)
                        return call.method + " needs an integer argument, found " + arg.dump() +
                               ", out of range for an integer";
                    call.argument = arg.get<int>();
                } else if (op->arg == ArgKind::Float) {
                    // Whole numbers are accepted too: 2 becomes 2.0f.
                    if (!arg.is_number())
                        return call.method + " needs a number argument, found " + Describe(arg);
                    // Tested as a double before narrowing: 1e39, for example, is beyond the
                    // largest float, about 3.4e38.
                    if (std::fabs(arg.get<double>()) > std::numeric_limits<float>::max())
                        return call.method + " needs a number argument, found " + arg.dump() +
                               ", too large for a number";
                    call.argument = arg.get<float>();
                } else if (op->arg == ArgKind::Text) {
                    if (!arg.is_string())
                        return call.method + " needs a text argument, found " + Describe(arg);
                    call.argument = arg.get<std::string>();
                } else {
                    if (!arg.is_object() || !arg.contains("ref") || !arg["ref"].is_string())
                        return call.method + " needs an object argument { \"ref\": ID }";
                    GameObject* o = c->FindById(arg["ref"].get<std::string>());
                    if (!o) return "no object has the id \"" + arg["ref"].get<std::string>() + "\"";
                    call.argument = Ref<Object>(o);
                }
                // Target and operation are set only after every check has passed, so an entry that
                // failed one stays unbound.
                call.target.assign(comp);
                call.op = op;
                return {};
            });
    }
}

void Codec<Event>::Write(const Event& e, DumpContext& ctx, Json& out) {
    Json a = Json::array();
    for (auto& call : e.persistentCalls()) {
        Json target = ctx.RefTo(call.target.get() ? &call.target->gameObject() : nullptr);
        // Read wants the target as a bare id text, so the id is taken out of the reference object.
        // An object argument keeps its { "ref": ID } form, which is what the binding expects.
        Json o{{"target", target.is_object() ? target["ref"] : target},
               {"component", call.component},
               {"method", call.method}};
        // Chosen by the kind of the value held, not by the operation, so an unbound call can be
        // written as well.
        switch (KindOf(call.argument)) {
            case ArgKind::Int:
                o["argument"] = std::get<int>(call.argument);
                break;
            case ArgKind::Float:
                o["argument"] = std::get<float>(call.argument);
                break;
            case ArgKind::Text:
                o["argument"] = std::get<std::string>(call.argument);
                break;
            case ArgKind::Object:
                o["argument"] = ctx.RefTo(std::get<Ref<Object>>(call.argument).get());
                break;
            // No "argument" key is written, which Read takes as no argument.
            default:
                break;
        }
        a.push_back(std::move(o));
    }
    out = std::move(a);
}

// Paths have the form Read uses for its targets: with the path "onOpen", the second call is
// "onOpen[1].target".
void Codec<Event>::Visit(Event& e, const RefVisitor& f, const std::string& path) {
    auto& calls = e.persistentCalls();
    for (size_t i = 0; i < calls.size(); ++i)
        f(calls[i].target, path + "[" + std::to_string(i) + "].target");
}

}  // namespace bb
