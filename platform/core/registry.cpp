/*
 * Keeps the process-wide tables that describe component types, enums and structs, and answers
 * lookups by C++ type or by name. Declarations may arrive during static initialisation, so type
 * and struct builders are only queued; Finalize runs them later and then links each type to its
 * base. The lookups on TypeInfo walk those base links from the derived type upwards. One mutex
 * guards the tables, and it is not recursive, so Finalize has to be called before taking it. The
 * last functions turn an operation's loosely typed argument into the type it needs, or throw
 * ArgumentError.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bb {
namespace {
struct RegistryState {
    std::mutex mutex;
    // Held through unique_ptr so a TypeInfo keeps its address when the map rehashes: byName, base
    // links and callers all hold plain pointers to it.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::vector<std::pair<const std::type_info*, std::pair<std::string, Registry::Builder>>>
        pending;
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::unordered_map<std::type_index, std::function<StructInfo()>> pendingStructs;
    std::unordered_map<std::type_index, StructInfo> structs;
    bool finalizing = false;
    // Bases linked and nothing new since: every object made asks, and the answer is then at once.
    bool linked = false;
};
// A function-local static is built on first use, so a static initialiser in another source file
// can declare types before this file's own statics are set up.
RegistryState& S() {
    static RegistryState s;
    return s;
}
}  // namespace

// Drops the namespaces but leaves template arguments alone, because "::" counts only outside angle
// brackets: "bb::Ref<bb::Object>" sets cut to 4 and gives "Ref<bb::Object>". A name that cannot be
// demangled goes through the same cut as it stands.
std::string detail::Demangle(const std::string& n) {
    int status = 0;
    char* d = abi::__cxa_demangle(n.c_str(), nullptr, nullptr, &status);
    std::string full = status == 0 && d ? d : n;
    std::free(d);
    size_t depth = 0, cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>' && depth)
            --depth;
        else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
            cut = i + 2;
    }
    return full.substr(cut);
}

TypeInfo& Registry::Entry(const std::type_info& t) {
    auto& s = S();
    auto& slot = s.byType[std::type_index(t)];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        // A new type may have a base to link, or be the base another type was waiting for, so the
        // next Finalize must not return early.
        s.linked = false;
        slot->cpp = &t;
        slot->name = detail::Demangle(t.name());
    }
    return *slot;
}

bool Registry::Declare(const std::type_info& t, const char* name, Builder b) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back({&t, {name, b}});
    return true;
}

bool Registry::DeclareEnum(const std::type_info& t, EnumInfo info) {
    std::lock_guard lock(S().mutex);
    S().enums[std::type_index(t)] = std::move(info);
    return true;
}

bool Registry::DeclareStruct(const std::type_info& t, std::function<StructInfo()> build) {
    std::lock_guard lock(S().mutex);
    S().pendingStructs[std::type_index(t)] = std::move(build);
    return true;
}

void Registry::Finalize() {
    auto& s = S();
    std::unique_lock lock(s.mutex);
    // The finalizing flag also stops recursion: a builder that asks for a type comes back here and
    // returns at once.
    if (s.finalizing || (s.linked && s.pending.empty() && s.pendingStructs.empty())) return;
    s.finalizing = true;
    // Builders can declare more types while they run, so this repeats until a pass leaves both
    // queues empty.
    while (!s.pending.empty() || !s.pendingStructs.empty()) {
        auto pending = std::move(s.pending);
        s.pending.clear();
        auto structs = std::move(s.pendingStructs);
        s.pendingStructs.clear();
        // Builders run unlocked, since one that calls back into the registry would otherwise
        // deadlock on the mutex.
        lock.unlock();
        for (auto& [t, nb] : pending) {
            TypeInfo& info = Entry(*t);
            // The declared name replaces the demangled one from Entry and becomes the key for
            // Find. If two types declare the same name, the one built later holds it.
            info.name = nb.first;
            info.registered = true;
            // Emptying the lists first means a type declared again replaces its members instead of
            // doubling them.
            info.fields.clear();
            info.ops.clear();
            info.statics.clear();
            nb.second(info);
            lock.lock();
            s.byName[info.name] = &info;
            lock.unlock();
        }
        for (auto& [t, build] : structs) {
            StructInfo info = build();
            lock.lock();
            s.structs[t] = std::move(info);
            lock.unlock();
        }
        lock.lock();
    }
    // Bases are linked once everything is known, whatever the order of static initialisers.
    for (auto& [t, info] : s.byType)
        if (info->baseCpp && !info->base) {
            auto it = s.byType.find(std::type_index(*info->baseCpp));
            // A type is never linked to itself, which would make every walk up the bases endless.
            // A base not yet known stays null and is tried again once Entry adds it.
            if (it != s.byType.end() && it->second.get() != info.get())
                info->base = it->second.get();
        }
    s.linked = true;
    s.finalizing = false;
}

const TypeInfo* Registry::Find(std::string_view name) {
    Finalize();
    std::lock_guard lock(S().mutex);
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
    std::lock_guard lock(S().mutex);
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : S().byName) out.push_back(t);
    return out;
}

const EnumInfo* Registry::FindEnum(const std::type_info& t) {
    std::lock_guard lock(S().mutex);
    auto it = S().enums.find(std::type_index(t));
    return it == S().enums.end() ? nullptr : &it->second;
}

// Null until Finalize has run the struct's builder; this lookup does not start it.
const StructInfo* Registry::FindStruct(const std::type_info& t) {
    std::lock_guard lock(S().mutex);
    auto it = S().structs.find(std::type_index(t));
    return it == S().structs.end() ? nullptr : &it->second;
}

const TypeInfo& TypeOfImpl(const std::type_info& t, uint32_t hooks, Component* (*make)()) {
    Registry::Finalize();
    std::lock_guard lock(S().mutex);
    TypeInfo& info = Registry::Entry(t);
    // A type nobody declared still gets its hooks and a factory here, but no entry in byName, so
    // Find does not see it. A declared type keeps what its builder set.
    if (!info.registered) {
        info.hooks = hooks;
        if (!info.make) info.make = make;
    }
    return info;
}

// --- TypeInfo --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    // The most derived type is searched first, so its field hides one of the same name in a base.
    // When nothing matches, `owner` is left untouched.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) {
                if (owner) *owner = t;
                return &o;
            }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(
    const std::function<void(const TypeInfo& owner, const FieldInfo&)>& f) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    // Walks the chain backwards so base fields come before derived ones. Hidden fields are visited
    // too, each with its own owner.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& field : (*it)->fields) f(**it, field);
}

std::optional<long long> EnumInfo::FromName(std::string_view n) const {
    for (auto& [name, v] : values)
        if (name == n) return v;
    return std::nullopt;
}

std::string EnumInfo::NameOf(long long v) const {
    for (auto& [name, x] : values)
        if (x == v) return name;
    // A value without a name comes out as its digits, which FromName does not read back.
    return std::to_string(v);
}

namespace detail {

// --- operation arguments ---------------------------------------------------------------------

long long ArgAsInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // Whole floats pass, so 3.0 gives 3, while 2.5 throws. NaN throws as well, as it never
        // equals itself.
        if (*f == std::floor(*f)) return static_cast<long long>(*f);
        throw ArgumentError("expected an integer argument, got " + std::to_string(*f));
    }
    throw ArgumentError(std::string("expected an integer argument, got ") + ArgKindName(KindOf(v)));
}

double ArgAsFloat(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return *i;
    throw ArgumentError(std::string("expected a number argument, got ") + ArgKindName(KindOf(v)));
}

// The result refers into `v`, so it is valid only while that value lives and is unchanged.
const std::string& ArgAsText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    throw ArgumentError(std::string("expected a text argument, got ") + ArgKindName(KindOf(v)));
}

Object* ArgAsObject(const Value& v) {
    if (auto* r = std::get_if<Ref<Object>>(&v)) return r->get();
    // No argument at all counts as a null object, the same result as a handle whose object is
    // gone.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    throw ArgumentError(std::string("expected an object argument, got ") + ArgKindName(KindOf(v)));
}

}  // namespace detail

}  // namespace bb
