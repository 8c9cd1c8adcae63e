/*
 * Turns JSON values into typed fields and back. The readers check a value's kind and range and
 * report problems through LoadContext::Error, with a path that grows by ".key" or "[index]" on the
 * way down, so a message points at the exact spot. Enums and structs are looked up in the Registry
 * by type_info, and struct fields are read and written through the functions registered for them.
 * References take two steps: ReadRef checks the shape and defers, and a bind function later fills
 * in the object or component.
 */
#include "platform/core/codecs.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"

namespace bb {

// Words a value for the "found ..." part of error messages. Lists and objects are only named, and
// text over 40 bytes is cut to its first 40 plus "...", so a message stays short however large the
// value is.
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

std::string EnumName(const std::type_info& t) {
    auto* e = Registry::FindEnum(t);
    return e ? e->name : "enum";
}

std::string StructName(const std::type_info& t) {
    auto* s = Registry::FindStruct(t);
    return s ? s->name : t.name();
}

// Nothing is converted: 1 or "true" is an error for a boolean field, and out then keeps the value
// it had.
void ReadBool(bool& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if (v.is_boolean())
        out = v.get<bool>();
    else
        ctx.Error(path, "expected a boolean, found " + Describe(v));
}

void ReadText(std::string& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if (v.is_string())
        out = v.get<std::string>();
    else
        ctx.Error(path, "expected a text, found " + Describe(v));
}

// Accepts whole numbers from lo to hi, including ones written as floats: 3.0 gives 3, while 3.5 is
// an error. out is written only on success. hi must not be negative, because it is cast to
// unsigned for the first comparison.
bool ReadInteger(long long& out, long long lo, long long hi, const Json& v, LoadContext& ctx,
                 const std::string& path) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Large unsigned values have to be caught before the conversion to signed:
        // 18446744073709551615 would turn into -1 and could then pass the range test.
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
    // This comes before the limit test because NaN compares false with everything and would slip
    // through it.
    if (!std::isfinite(d)) {
        ctx.Error(path, "the number is not finite");
        return false;
    }
    if (std::fabs(d) > limit) {
        ctx.Error(path, "the number " + v.dump() + " is too large for this field");
        return false;
    }
    out = d;
    return true;
}

// Text is looked up among the registered names, and an unknown one is reported with the list of
// those allowed. A number is taken as it is if it fits in 32 bits, without being looked up among
// the registered values, which also serves enums that are not registered.
bool ReadEnum(long long& out, const std::type_info& t, const Json& v, LoadContext& ctx,
              const std::string& path) {
    const EnumInfo* e = Registry::FindEnum(t);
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
    return ReadInteger(out, INT32_MIN, INT32_MAX, v, ctx, path);
}

// self must point to an object of the type t describes, since the registered read functions get it
// as a bare pointer. Fields that the JSON does not mention are not touched and keep the values
// they had.
void ReadStruct(void* self, const std::type_info& t, const Json& v, LoadContext& ctx,
                const std::string& path) {
    const StructInfo* s = Registry::FindStruct(t);
    if (!s) {
        ctx.Error(path, "this field's type is not registered and cannot be read");
        return;
    }
    if (!v.is_object()) {
        ctx.Error(path,
                  "expected an object with the fields of " + s->name + ", found " + Describe(v));
        return;
    }
    for (auto& [key, value] : v.items()) {
        const FieldInfo* f = nullptr;
        for (auto& x : s->fields)
            if (x.name == key) f = &x;
        if (!f) {
            std::string names;
            for (auto& x : s->fields) names += (names.empty() ? "" : ", ") + x.name;
            ctx.Error(path + "." + key,
                      "unknown field of " + s->name + " (expected one of: " + names + ")");
            // Carries on after an unknown key, so one load reports all the unknown keys of the
            // object and still reads the known ones.
            continue;
        }
        f->read(self, value, ctx, path + "." + key);
    }
}

// Requires exactly n numbers. If one fails, those before it are already in out, so callers that
// need all or nothing should read into a local array first, as the Quaternion codec does.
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
        // The limit is the largest float, so the narrowing below cannot overflow.
        if (!ReadNumber(d, v[i], ctx, path + "[" + std::to_string(i) + "]",
                        std::numeric_limits<float>::max()))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

void ReadList(const Json& v, LoadContext& ctx, const std::string& path,
              const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const Json&, const std::string&)>& readOne) {
    if (!v.is_array()) {
        ctx.Error(path, "expected a list, found " + Describe(v));
        return;
    }
    // The list gets its full size before any element is read. Growing it along the way could move
    // elements whose addresses ReadRef has already handed to a deferred binding.
    resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) readOne(i, v[i], path + "[" + std::to_string(i) + "]");
}

// Checks the form { "ref": ID, "component": TYPE }, where component is optional, and leaves the
// lookup of the ID to the context. The reference is cleared first, so it stays empty after null, a
// malformed value or a binding that fails.
void ReadRef(RefBase& out, const Json& v, LoadContext& ctx, const std::string& path,
             const std::string& expected,
             std::function<std::string(RefBase&, GameObject&, const std::string&)> bind) {
    out.reset();
    if (v.is_null()) return;  // left empty on purpose
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        ctx.Error(path, "expected " + expected + " as { \"ref\": ID }, found " + Describe(v));
        return;
    }
    std::string component;
    for (auto& [k, x] : v.items()) {
        if (k == "ref") continue;
        // A component that is not text fails this test too and ends in the unexpected key error
        // below.
        if (k == "component" && x.is_string()) {
            component = x.get<std::string>();
            continue;
        }
        ctx.Error(path + "." + k,
                  "unexpected key in a reference (expected \"ref\" and \"component\")");
        return;
    }
    // The lambda keeps this address, so the reference must not move or be destroyed before the
    // binding runs. The component name and bind are captured by value because they go out of scope
    // when this function returns.
    RefBase* target = &out;
    ctx.DeferRef(path, v["ref"].get<std::string>(),
                 [target, component, bind](GameObject& g) { return bind(*target, g, component); });
}

// Bind functions return an empty string on success and otherwise the text of the error. Naming a
// component is refused here, as the field holds the object itself.
std::string BindGameObject(RefBase& out, GameObject& target, const std::string& component) {
    if (!component.empty()) return "this field takes an object, not a component";
    out.assign(&target);
    return {};
}

// Picks the first component of the target, in its own order, that passes two tests: it is of the
// named type or derived from it, if a name was given, and fits accepts it for the field. With no
// name, fits alone decides.
std::string BindComponent(RefBase& out, GameObject& target, const std::string& component,
                          const std::function<Component*(Component*)>& fits,
                          const std::string& expected) {
    const TypeInfo* want = nullptr;
    if (!component.empty()) {
        want = Registry::Find(component);
        if (!want) return "unknown component type \"" + component + "\"";
    }
    for (auto& c : target.components()) {
        // A named component that fits then refuses does not end the search, so a later one of the
        // same type can still be chosen.
        if (want && !c->type().IsA(*want)) continue;
        if (Component* ok = fits(c.get())) {
            out.assign(ok);
            return {};
        }
    }
    // A name from the scene file is already readable, while expected is a raw type name and has to
    // be demangled.
    std::string need = component.empty() ? detail::Demangle(expected) : component;
    return "the object '" + target.name() + "' has no " + need +
           " component that this field can hold";
}

// --- writing ---------------------------------------------------------------------------------

void WriteBool(bool v, Json& out) {
    out = v;
}
void WriteText(const std::string& v, Json& out) {
    out = v;
}
void WriteInteger(long long v, Json& out) {
    out = v;
}
void WriteUnsigned(unsigned long long v, Json& out) {
    out = v;
}
void WriteNumber(double v, Json& out) {
    out = v;
}

void WriteEnum(const std::type_info& t, long long v, Json& out) {
    auto* e = Registry::FindEnum(t);
    // Falls back to the number when the enum is not registered, a form ReadEnum accepts as well.
    out = e ? Json(e->NameOf(v)) : Json(v);
}

void WriteStruct(const void* self, const std::type_info& t, DumpContext& ctx, Json& out) {
    // Set before the lookup, so an unregistered type is written as an empty object and not as
    // null.
    out = Json::object();
    const StructInfo* s = Registry::FindStruct(t);
    if (!s) return;
    // Indexing with the field's name creates the entry, and the write function fills it in place.
    for (auto& f : s->fields) f.write(self, ctx, out[f.name]);
}

void WriteFloats(const float* v, int n, Json& out) {
    // Starting from an array makes n = 0 come out as [] and not as null, which ReadFloats would
    // reject.
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

void WriteList(size_t n, const std::function<void(size_t, Json&)>& writeOne, Json& out) {
    out = Json::array();
    // writeOne gets a reference into the array that is good only during the call, because the next
    // emplace_back may move the elements.
    for (size_t i = 0; i < n; ++i) writeOne(i, out.emplace_back());
}

void WriteRef(const Object* target, DumpContext& ctx, Json& out) {
    out = ctx.RefTo(target);
}

}  // namespace detail

// --- colours and rotations -------------------------------------------------------------------

void Codec<Color>::Read(Color& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        ctx.Error(path, "expected a colour [r, g, b] or [r, g, b, a], found " + Describe(v));
        return;
    }
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red. The local array also keeps out
    // unchanged when a later number turns out to be bad.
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
    // Scene files hold three angles in degrees, not the four quaternion components, so a list of
    // four is an error.
    float e[3];
    if (detail::ReadFloats(e, 3, v, ctx, path, "rotation in degrees [x, y, z]"))
        out = math::Euler(e[0], e[1], e[2]);
}

void Codec<Quaternion>::Write(const Quaternion& q, DumpContext&, Json& out) {
    // The angles are worked out from the quaternion, which does not remember those it was made
    // from, so they can differ from the ones read.
    Vector3 e = math::EulerAngles(q);
    out = Json::array({e.x, e.y, e.z});
}

}  // namespace bb
