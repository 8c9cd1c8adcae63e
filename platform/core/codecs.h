#pragma once
// The codecs: how one value of a configuration field is read from a scene file, written to a
// dump and walked for the references it holds. `Codec<T>` covers the scalars, enumerations,
// registered records, vectors, colours, rotations, lists and references; a field type of our
// own gets a specialisation with the same four members.
//
// This header names JSON only by declaration, so every component that registers fields can
// include it cheaply. The code that looks inside JSON values (a codec's definitions, the scene
// loader, the dump) includes platform/core/json.h.
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bb {

using Json = nlohmann::ordered_json;

class GameObject;
struct TemplateData;

// What a field reader may ask of the scene loader. Implemented by the scene module.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual void Error(const std::string& path, const std::string& message) = 0;
    virtual void Warning(const std::string& path, const std::string& message) = 0;
    // References are bound once every object of the file exists. The binder returns an error
    // text, or an empty one when the target fits.
    using Binder = std::function<std::string(GameObject& target)>;
    virtual void DeferRef(const std::string& path, const std::string& id, Binder bind) = 0;
    // While binding: the object a file id names, or null.
    virtual GameObject* FindById(const std::string& id) = 0;
    virtual std::shared_ptr<const TemplateData> LoadTemplate(const std::string& path,
                                                             const std::string& name) = 0;
    // Checks an asset path and returns it as the game should open it.
    virtual std::string ResolveAsset(const std::string& path, const std::string& asset) = 0;
    // The file on disk behind an asset path ResolveAsset returned, for readers that look inside
    // (clip lengths, material files).
    virtual std::string AssetFile(const std::string& asset) { return asset; }
};

// How the dump and the copier write a reference.
class DumpContext {
  public:
    virtual ~DumpContext() = default;
    virtual Json RefTo(const Object* target) = 0;  // null target: JSON null
};

// Called for every handle a value holds, with its JSON-path-like name ("targets[2]").
using RefVisitor = std::function<void(RefBase& ref, const std::string& path)>;

// Writers fill `out` rather than return a value, so that a field can be registered where JSON
// is only declared.
template <class T>
struct Codec {
    static std::string Name();
    static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const T& v, DumpContext& ctx, Json& out);
    static void Visit(T&, const RefVisitor&, const std::string&) {}
};

namespace detail {
std::string EnumName(const std::type_info& t);    // "enum" when it is not registered
std::string StructName(const std::type_info& t);  // the C++ name when it is not registered

void ReadBool(bool& out, const Json& v, LoadContext& ctx, const std::string& path);
void ReadText(std::string& out, const Json& v, LoadContext& ctx, const std::string& path);
bool ReadInteger(long long& out, long long lo, long long hi, const Json& v, LoadContext& ctx,
                 const std::string& path);
// `limit`: the largest magnitude the field's type holds; a number beyond it is an error rather
// than an infinity in a float.
bool ReadNumber(double& out, const Json& v, LoadContext& ctx, const std::string& path,
                double limit = std::numeric_limits<double>::max());
bool ReadEnum(long long& out, const std::type_info& e, const Json& v, LoadContext& ctx,
              const std::string& path);
void ReadStruct(void* self, const std::type_info& s, const Json& v, LoadContext& ctx,
                const std::string& path);
bool ReadFloats(float* out, int n, const Json& v, LoadContext& ctx, const std::string& path,
                const char* what);
// Checks for a list, sizes the target once through `resize`, then reads each element.
void ReadList(const Json& v, LoadContext& ctx, const std::string& path,
              const std::function<void(size_t)>& resize,
              const std::function<void(size_t, const Json&, const std::string&)>& readOne);

void WriteBool(bool v, Json& out);
void WriteText(const std::string& v, Json& out);
void WriteInteger(long long v, Json& out);
void WriteUnsigned(unsigned long long v, Json& out);
void WriteNumber(double v, Json& out);
void WriteEnum(const std::type_info& e, long long v, Json& out);
void WriteStruct(const void* self, const std::type_info& s, DumpContext& ctx, Json& out);
void WriteFloats(const float* v, int n, Json& out);
void WriteList(size_t n, const std::function<void(size_t, Json&)>& writeOne, Json& out);
void WriteRef(const Object* target, DumpContext& ctx, Json& out);
}  // namespace detail

// Scalars, enums and registered structs share the primary template.
template <class T>
std::string Codec<T>::Name() {
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, std::string>)
        return "text";
    else if constexpr (std::is_integral_v<T>)
        return "integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "number";
    else if constexpr (std::is_enum_v<T>)
        return detail::EnumName(typeid(T));
    else
        return detail::StructName(typeid(T));
}

template <class T>
void Codec<T>::Read(T& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        detail::ReadBool(out, v, ctx, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        detail::ReadText(out, v, ctx, path);
    } else if constexpr (std::is_integral_v<T>) {
        long long x;
        if (detail::ReadInteger(x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v,
                                ctx, path))
            out = static_cast<T>(x);
    } else if constexpr (std::is_floating_point_v<T>) {
        double x;
        if (detail::ReadNumber(x, v, ctx, path, std::numeric_limits<T>::max()))
            out = static_cast<T>(x);
    } else if constexpr (std::is_enum_v<T>) {
        long long x;
        if (detail::ReadEnum(x, typeid(T), v, ctx, path)) out = static_cast<T>(x);
    } else {
        detail::ReadStruct(&out, typeid(T), v, ctx, path);
    }
}

template <class T>
void Codec<T>::Write(const T& v, DumpContext& ctx, Json& out) {
    if constexpr (std::is_same_v<T, bool>)
        detail::WriteBool(v, out);
    else if constexpr (std::is_same_v<T, std::string>)
        detail::WriteText(v, out);
    else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>)
        detail::WriteUnsigned(v, out);
    else if constexpr (std::is_integral_v<T>)
        detail::WriteInteger(v, out);
    else if constexpr (std::is_floating_point_v<T>)
        detail::WriteNumber(v, out);
    else if constexpr (std::is_enum_v<T>)
        detail::WriteEnum(typeid(T), static_cast<long long>(v), out);
    else
        detail::WriteStruct(&v, typeid(T), ctx, out);
}

template <int N, class V>
struct VectorCodec {
    static std::string Name() { return "vector of " + std::to_string(N) + " numbers"; }
    static void Read(V& out, const Json& v, LoadContext& ctx, const std::string& path) {
        float f[N];
        if (detail::ReadFloats(f, N, v, ctx, path, "vector"))
            for (int i = 0; i < N; ++i) out[i] = f[i];
    }
    static void Write(const V& v, DumpContext&, Json& out) {
        float f[N];
        for (int i = 0; i < N; ++i) f[i] = v[i];
        detail::WriteFloats(f, N, out);
    }
    static void Visit(V&, const RefVisitor&, const std::string&) {}
};
template <>
struct Codec<Vector2> : VectorCodec<2, Vector2> {};
template <>
struct Codec<Vector3> : VectorCodec<3, Vector3> {};
template <>
struct Codec<Vector4> : VectorCodec<4, Vector4> {};

// Colours: [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct Codec<Color> {
    static std::string Name() { return "colour"; }
    static void Read(Color& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Color& c, DumpContext&, Json& out) {
        const float f[4] = {c.r, c.g, c.b, c.a};
        detail::WriteFloats(f, 4, out);
    }
    static void Visit(Color&, const RefVisitor&, const std::string&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
    static std::string Name() { return "rotation"; }
    static void Read(Quaternion& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Quaternion& q, DumpContext&, Json& out);
    static void Visit(Quaternion&, const RefVisitor&, const std::string&) {}
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "list of " + Codec<T>::Name(); }
    static void Read(std::vector<T>& out, const Json& v, LoadContext& ctx,
                     const std::string& path) {
        // Sized first: deferred references point into the elements, so they must not move.
        detail::ReadList(
            v, ctx, path,
            [&out](size_t n) {
                out.clear();
                out.resize(n);
            },
            [&out, &ctx](size_t i, const Json& e, const std::string& p) {
                Codec<T>::Read(out[i], e, ctx, p);
            });
    }
    static void Write(const std::vector<T>& v, DumpContext& ctx, Json& out) {
        detail::WriteList(
            v.size(), [&v, &ctx](size_t i, Json& e) { Codec<T>::Write(v[i], ctx, e); }, out);
    }
    static void Visit(std::vector<T>& v, const RefVisitor& f, const std::string& path) {
        for (size_t i = 0; i < v.size(); ++i)
            Codec<T>::Visit(v[i], f, path + "[" + std::to_string(i) + "]");
    }
};

namespace detail {
// Reads { "ref": ID } or { "ref": ID, "component": TYPE } and defers the binding; null empties.
void ReadRef(RefBase& out, const Json& v, LoadContext& ctx, const std::string& path,
             const std::string& expected,
             std::function<std::string(RefBase&, GameObject&, const std::string&)> bind);
std::string BindGameObject(RefBase& out, GameObject& target, const std::string& component);
std::string BindComponent(RefBase& out, GameObject& target, const std::string& component,
                          const std::function<Component*(Component*)>& fits,
                          const std::string& expected);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    static std::string Name() {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
            return "object reference";
        else
            return "reference to a component";
    }
    static void Read(Ref<T>& out, const Json& v, LoadContext& ctx, const std::string& path) {
        out.reset();
        detail::ReadRef(
            out, v, ctx, path, Name(),
            [](RefBase& r, GameObject& g, const std::string& comp) -> std::string {
                if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
                    return detail::BindGameObject(r, g, comp);
                } else {
                    return detail::BindComponent(
                        r, g, comp,
                        [](Component* c) -> Component* {
                            return dynamic_cast<T*>(c) ? c : nullptr;
                        },
                        typeid(T).name());
                }
            });
    }
    static void Write(const Ref<T>& v, DumpContext& ctx, Json& out) {
        detail::WriteRef(v.object(), ctx, out);
    }
    static void Visit(Ref<T>& v, const RefVisitor& f, const std::string& path) { f(v, path); }
};

}  // namespace bb
