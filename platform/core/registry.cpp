/*
 * Collects descriptions of component types, enums and structs, and uses them to read, write and
 * bind scene data. Declare and DeclareStruct only queue builders; Finalize runs them, fills the
 * lookup tables and links base types. Find and TypeOfImpl call Finalize themselves, while the
 * other lookups see just what has been built so far. The readers report problems to the
 * LoadContext with a path and mostly carry on, and references are bound later through DeferRef.
 * The argument helpers throw ArgumentError instead, having no path to report.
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
    // Owns the TypeInfo objects. They sit behind unique_ptr, so the pointers in byName and the
    // references handed out stay valid when the table grows.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    // The transparent comparator lets Find look up a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::vector<std::pair<const std::type_info*, std::pair<std::string, Registry::Builder>>>
        pending;
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::unordered_map<std::type_index, std::function<StructInfo()>> pendingStructs;
    std::unordered_map<std::type_index, StructInfo> structs;
    // Set while builders run, so a nested Finalize, for instance through TypeOfImpl, returns at
    // once instead of recursing.
    bool finalizing = false;
};
// A function-local static exists from its first use, so static initialisers in other translation
// units can declare types in whatever order they run.
RegistryState& S() {
    static RegistryState s;
    return s;
}

// The class name alone, for messages: "bb::(anonymous namespace)::Seq" reads as "Seq".
std::string Demangle(const std::string& n) {
    int status = 0;
    char* d = abi::__cxa_demangle(n.c_str(), nullptr, nullptr, &status);
    std::string full = status == 0 && d ? d : n;
    // The demangler allocates its result with malloc. On failure the pointer is null, which free
    // accepts, and the raw name is used.
    std::free(d);
    // Cuts after the last "::" that is outside template brackets: "bb::Codec<bb::Color>" gives
    // "Codec<bb::Color>", because the inner "::" is met at depth 1.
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
}  // namespace

// Finds or creates the one TypeInfo of a C++ type. It must not lock the mutex itself, since
// TypeOfImpl calls it with the mutex held. The demangled name stands until a declared one replaces
// it.
TypeInfo& Registry::Entry(const std::type_info& t) {
    auto& s = S();
    auto& slot = s.byType[std::type_index(t)];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->cpp = &t;
        slot->name = Demangle(t.name());
    }
    return *slot;
}

bool Registry::Declare(const std::type_info& t, const char* name, Builder b) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back({&t, {name, b}});
    return true;
}

// Enums need no build step, so they can be found at once. Declaring the same enum again replaces
// the earlier entry.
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
    if (s.finalizing) return;
    s.finalizing = true;
    // Loops because a builder may declare further types while it runs; those land in the fresh
    // queues and are handled in the next round.
    while (!s.pending.empty() || !s.pendingStructs.empty()) {
        auto pending = std::move(s.pending);
        // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared
        // explicitly.
        s.pending.clear();
        auto structs = std::move(s.pendingStructs);
        s.pendingStructs.clear();
        // Builders run without the lock: the mutex is not recursive, and a builder that declares
        // or looks up a type would otherwise deadlock.
        lock.unlock();
        for (auto& [t, nb] : pending) {
            TypeInfo& info = Entry(*t);
            info.name = nb.first;
            info.registered = true;
            // Emptied before the builder runs, so a type declared twice ends up with what the last
            // builder put in, not with both sets.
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
            // A base with no entry leaves `base` null, and a later Finalize tries again. An entry
            // is never linked to itself, as that would make every walk along `base` endless.
            auto it = s.byType.find(std::type_index(*info->baseCpp));
            if (it != s.byType.end() && it->second.get() != info.get())
                info->base = it->second.get();
        }
    s.finalizing = false;
}

// Finalize takes the mutex itself, so it has to finish before the lock here. Only declared types
// are in byName; one known just through TypeOfImpl is not found.
const TypeInfo* Registry::Find(std::string_view name) {
    Finalize();
    std::lock_guard lock(S().mutex);
    auto it = S().byName.find(name);
    return it == S().byName.end() ? nullptr : it->second;
}

// Sorted by name, as the map is. It does not call Finalize, so types still queued are left out.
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

// Null until Finalize has run the struct's builder. The pointer stays valid as the table grows,
// because unordered_map does not move its elements.
const StructInfo* Registry::FindStruct(const std::type_info& t) {
    std::lock_guard lock(S().mutex);
    auto it = S().structs.find(std::type_index(t));
    return it == S().structs.end() ? nullptr : &it->second;
}

// The entry point behind TypeOf. For a type nobody declared, it fills in the hooks and factory
// derived from the C++ class, so the type is still usable; a declared type keeps what its builder
// set.
const TypeInfo& TypeOfImpl(const std::type_info& t, uint32_t hooks, Component* (*make)()) {
    Registry::Finalize();
    std::lock_guard lock(S().mutex);
    TypeInfo& info = Registry::Entry(t);
    if (!info.registered) {
        info.hooks = hooks;
        if (!info.make) info.make = make;
    }
    return info;
}

// --- TypeInfo --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    // Walks from the most derived type towards the root, so a derived field hides a base field of
    // the same name. `owner` is written only on a hit.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n, const TypeInfo** owner) const {
    // The same search order as FindField: a derived operation hides its base's.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) {
                if (owner) *owner = t;
                return &o;
            }
    return nullptr;
}

// Comparing addresses is enough because each C++ type has a single TypeInfo. A type counts as
// being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(
    const std::function<void(const TypeInfo& owner, const FieldInfo&)>& f) const {
    // The chain is gathered from derived to base and then walked backwards, so base fields come
    // first: for C derived from B derived from A, the order is A, B, C.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& field : (*it)->fields) f(**it, field);
}

std::optional<long long> EnumInfo::FromName(std::string_view n) const {
    for (auto& [name, v] : values)
        if (name == n) return v;
    return std::nullopt;
}

// A value without a name comes out as its decimal text, and when two names share a value the first
// listed is used. FromName does not accept such decimal text back.
std::string EnumInfo::NameOf(long long v) const {
    for (auto& [name, x] : values)
        if (x == v) return name;
    return std::to_string(v);
}

// --- codec helpers ---------------------------------------------------------------------------

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("the boolean ") + (v.get<bool>() ? "true" : "false");
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "the text \"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + v.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

namespace detail {

// Accepts whole numbers within [lo, hi], including ones written as floats: 3.0 reads as 3, while
// 3.5 is an error. `out` is written only on success.
bool ReadInteger(long long& out, long long lo, long long hi, const Json& v, LoadContext& ctx,
                 const std::string& path) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Checked before the signed read below, where a large unsigned value would wrap:
        // 18446744073709551615 would turn into -1 and could pass the range test.
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) {
            ctx.Error(path, "the number " + v.dump() + " is out of range for an integer field");
            return false;
        }
        long long x = v.get<long long>();
        if (x < lo || x > hi) {
            ctx.Error(path, "the number " + v.dump() + " is out of range for an integer field");
            return false;
        }
        out = x;
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
            d <= static_cast<double>(hi)) {
            out = static_cast<long long>(d);
            return true;
        }
        ctx.Error(path, "expected a whole number, found " + Describe(v));
        return false;
    }
    ctx.Error(path, "expected an integer, found " + Describe(v));
    return false;
}

bool ReadNumber(double& out, const Json& v, LoadContext& ctx, const std::string& path,
                double limit) {
    if (!v.is_number()) {
        ctx.Error(path, "expected a number, found " + Describe(v));
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d)) {
        ctx.Error(path, "the number is not finite");
        return false;
    }
    // The limit applies to the magnitude, so both signs are covered. Callers that narrow to float
    // pass the largest float, which keeps the cast from overflowing.
    if (std::fabs(d) > limit) {
        ctx.Error(path, "the number " + v.dump() + " is too large for this field");
        return false;
    }
    out = d;
    return true;
}

// Text must match a listed name exactly. With no EnumInfo every text fails, but numbers can still
// be read.
bool ReadEnum(long long& out, const EnumInfo* e, const Json& v, LoadContext& ctx,
              const std::string& path) {
    if (v.is_string()) {
        if (e)
            if (auto x = e->FromName(v.get<std::string>())) {
                out = *x;
                return true;
            }
        std::string names;
        if (e)
            for (auto& [n, x] : e->values) names += (names.empty() ? "" : ", ") + n;
        ctx.Error(path, "unknown value \"" + v.get<std::string>() + "\"" +
                            (e ? " for " + e->name + " (expected one of: " + names + ")" : ""));
        return false;
    }
    // A number only has to fit in 32 bits; it is not compared with the listed values.
    return ReadInteger(out, INT32_MIN, INT32_MAX, v, ctx, path);
}

void ReadStruct(void* self, const StructInfo* s, const Json& v, LoadContext& ctx,
                const std::string& path) {
    if (!s) {
        ctx.Error(path, "this field's type is not registered and cannot be read");
        return;
    }
    if (!v.is_object()) {
        ctx.Error(path,
                  "expected an object with the fields of " + s->name + ", found " + Describe(v));
        return;
    }
    // Driven by the keys in the JSON, so a field the data leaves out keeps the value it already
    // had.
    for (auto& [key, value] : v.items()) {
        const FieldInfo* f = nullptr;
        for (auto& x : s->fields)
            if (x.name == key) f = &x;
        if (!f) {
            std::string names;
            for (auto& x : s->fields) names += (names.empty() ? "" : ", ") + x.name;
            ctx.Error(path + "." + key,
                      "unknown field of " + s->name + " (expected one of: " + names + ")");
            // Carries on after an unknown key, so one load reports every such mistake and still
            // reads the good fields.
            continue;
        }
        f->read(self, value, ctx, path + "." + key);
    }
}

Json WriteStruct(const void* self, const StructInfo* s, DumpContext& ctx) {
    Json o = Json::object();
    if (!s) return o;
    for (auto& f : s->fields) o[f.name] = f.write(self, ctx);
    return o;
}

void VisitStruct(void* self, const StructInfo* s, const RefVisitor& fn, const std::string& path) {
    if (!s) return;
    // Builds paths as "parent.field", the same form ReadStruct uses in its errors.
    for (auto& f : s->fields) f.visit(self, fn, path + "." + f.name);
}

// On failure the elements before the bad one have already been written, so `out` may be used only
// when this returns true.
bool ReadFloats(float* out, int n, const Json& v, LoadContext& ctx, const std::string& path,
                const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        ctx.Error(path, std::string("expected a ") + what + " of " + std::to_string(n) +
                            " numbers, found " + Describe(v) +
                            (v.is_array() ? " of " + std::to_string(v.size()) : ""));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        double d;
        if (!ReadNumber(d, v[i], ctx, path + "[" + std::to_string(i) + "]",
                        std::numeric_limits<float>::max()))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Works in two steps: the shape of the reference is checked now, and the lookup is handed to
// DeferRef, whose callback receives the target object. `bind` returns an empty text on success,
// otherwise the error message.
void ReadRef(RefBase& out, const Json& v, LoadContext& ctx, const std::string& path,
             const std::string& expected,
             std::function<std::string(RefBase&, GameObject&, const std::string&)> bind) {
    // Cleared first, so a malformed reference leaves the handle empty rather than on its old
    // target.
    out.reset();
    if (v.is_null()) return;  // left empty on purpose
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        ctx.Error(path, "expected " + expected + " as { \"ref\": ID }, found " + Describe(v));
        return;
    }
    std::string component;
    for (auto& [k, x] : v.items()) {
        if (k == "ref") continue;
        if (k == "component" && x.is_string()) {
            component = x.get<std::string>();
            continue;
        }
        ctx.Error(path + "." + k,
                  "unexpected key in a reference (expected \"ref\" and \"component\")");
        return;
    }
    // The callback keeps this address, so the handle must stay where it is until the reference is
    // bound; moving its container's storage in between would leave the pointer dangling.
    // `component` and `bind` are captured by copy because they are gone once this function
    // returns.
    RefBase* target = &out;
    ctx.DeferRef(path, v["ref"].get<std::string>(),
                 [target, component, bind](GameObject& g) { return bind(*target, g, component); });
}

std::string BindGameObject(RefBase& out, GameObject& target, const std::string& component) {
    if (!component.empty()) return "this field takes an object, not a component";
    out.assign(&target);
    return {};
}

std::string BindComponent(RefBase& out, GameObject& target, const std::string& component,
                          const std::function<Component*(Component*)>& fits,
                          const std::string& expected) {
    // Null means no type was named, and then the first component that `fits` accepts is taken.
    const TypeInfo* want = nullptr;
    if (!component.empty()) {
        want = Registry::Find(component);
        if (!want) return "unknown component type \"" + component + "\"";
    }
    for (auto& c : target.components()) {
        // IsA lets a reference that names a base type match a component of a derived one.
        if (want && !c->type().IsA(*want)) continue;
        if (Component* ok = fits(c.get())) {
            out.assign(ok);
            return {};
        }
    }
    std::string need = component.empty() ? Demangle(expected) : component;
    return "the object '" + target.name() + "' has no " + need +
           " component that this field can hold";
}

// --- operation arguments ---------------------------------------------------------------------

long long ArgAsInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // A float is taken when it has no fraction: 2.0 gives 2, while 2.5 throws.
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

const std::string& ArgAsText(const Value& v) {
    // Returns a reference into the Value, so the result must not outlive it.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    throw ArgumentError(std::string("expected a text argument, got ") + ArgKindName(KindOf(v)));
}

Object* ArgAsObject(const Value& v) {
    // A handle whose object has died gives null, just as an empty Value does, so callers have to
    // handle null.
    if (auto* r = std::get_if<Ref<Object>>(&v)) return r->get();
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    throw ArgumentError(std::string("expected an object argument, got ") + ArgKindName(KindOf(v)));
}

}  // namespace detail

// Colours and rotations.

void Codec<Color>::Read(Color& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        ctx.Error(path, "expected a colour [r, g, b] or [r, g, b, a], found " + Describe(v));
        return;
    }
    // Alpha starts at 1 for the three-number form: [0.5, 0, 0] reads as {0.5, 0, 0, 1}. Gathering
    // into a local array leaves `out` unchanged if a later number is bad.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        double d;
        if (!detail::ReadNumber(d, v[i], ctx, path + "[" + std::to_string(i) + "]",
                                std::numeric_limits<float>::max()))
            return;
        f[i] = static_cast<float>(d);
    }
    out = Color{f[0], f[1], f[2], f[3]};
}

void Codec<Quaternion>::Read(Quaternion& out, const Json& v, LoadContext& ctx,
                             const std::string& path) {
    float e[3];
    if (detail::ReadFloats(e, 3, v, ctx, path, "rotation in degrees [x, y, z]"))
        out = math::Euler(e[0], e[1], e[2]);
}

Json Codec<Quaternion>::Write(const Quaternion& q, DumpContext&) {
    // Angles come back wrapped to [0, 360), so the numbers can differ from those read: [0, -90, 0]
    // is written as about [0, 270, 0], which is the same rotation.
    Vector3 e = math::EulerAngles(q);
    return Json::array({e.x, e.y, e.z});
}

}  // namespace bb
