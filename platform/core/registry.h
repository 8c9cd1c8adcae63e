#pragma once
// The type registry: every component class registers, next to its definition, its type name,
// its configuration fields and its operations by name. Scene loading, button bindings, delayed
// calls, messages, the inspector dump and the scene validator all go through it.
//
//   BB_REGISTER(LevelManager, "LevelManager") {
//       type.Field("LevelDescription", &LevelManager::LevelDescription);
//       type.State("ObjectiveTimer", &LevelManager::ObjectiveTimer);  // set at run time
//       type.Op("TaskCompleted", &LevelManager::TaskCompleted);
//       type.Static("instance", &LevelManager::instance);
//   }
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/value.h"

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

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool runtime = false;  // set by code while the game runs; files may still set it
    std::function<void(void* self, const Json& v, LoadContext& ctx, const std::string& path)> read;
    std::function<Json(const void* self, DumpContext& ctx)> write;
    std::function<void(void* self, const RefVisitor& f, const std::string& path)> visit;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Value& arg)> call;  // throws ArgumentError
};

struct ArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StaticRef {
    std::string name;
    RefBase* ref;
};

struct TypeInfo {
    std::string name;
    const std::type_info* cpp = nullptr;
    Component* (*make)() = nullptr;
    void* (*cast)(Component*) = nullptr;  // to the registered class, for fields and operations
    uint32_t hooks = 0;
    bool registered = false;  // has a name scene files may use
    bool behaviour = false;   // can be enabled and disabled
    const std::type_info* baseCpp = nullptr;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticRef> statics;

    // Look up through the base classes too; `owner` receives the class that declared it.
    const FieldInfo* FindField(std::string_view n, const TypeInfo** owner = nullptr) const;
    const OpInfo* FindOp(std::string_view n, const TypeInfo** owner = nullptr) const;
    bool IsA(const TypeInfo& other) const;
    // Fields from the most basic class down, as an inspector lists them.
    void ForEachField(const std::function<void(const TypeInfo& owner, const FieldInfo&)>& f) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    std::optional<long long> FromName(std::string_view n) const;
    std::string NameOf(long long v) const;  // the number as text when it has no name
};

struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

class Registry {
  public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static const EnumInfo* FindEnum(const std::type_info& t);
    static const StructInfo* FindStruct(const std::type_info& t);
    // Runs every pending registration; the engine does this before anything else.
    static void Finalize();

    // Used by the registration macros.
    using Builder = void (*)(TypeInfo&);
    static bool Declare(const std::type_info& t, const char* name, Builder b);
    static bool DeclareEnum(const std::type_info& t, EnumInfo info);
    static bool DeclareStruct(const std::type_info& t, std::function<StructInfo()> build);
    static TypeInfo& Entry(const std::type_info& t);
};

// --- codecs: reading, writing and visiting one value of a field --------------------------------

std::string Describe(const Json& v);  // "a text", "a number", ... for error messages

template <class T>
struct Codec {
    static std::string Name();
    static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& path);
    static Json Write(const T& v, DumpContext& ctx);
    static void Visit(T&, const RefVisitor&, const std::string&) {}
};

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
    else if constexpr (std::is_enum_v<T>) {
        auto* e = Registry::FindEnum(typeid(T));
        return e ? e->name : "enum";
    } else {
        auto* s = Registry::FindStruct(typeid(T));
        return s ? s->name : typeid(T).name();
    }
}

namespace detail {
bool ReadInteger(long long& out, long long lo, long long hi, const Json& v, LoadContext& ctx,
                 const std::string& path);
// `limit`: the largest magnitude the field's type holds; a number beyond it is an error rather
// than an infinity in a float.
bool ReadNumber(double& out, const Json& v, LoadContext& ctx, const std::string& path,
                double limit = std::numeric_limits<double>::max());
bool ReadEnum(long long& out, const EnumInfo* e, const Json& v, LoadContext& ctx,
              const std::string& path);
void ReadStruct(void* self, const StructInfo* s, const Json& v, LoadContext& ctx,
                const std::string& path);
Json WriteStruct(const void* self, const StructInfo* s, DumpContext& ctx);
void VisitStruct(void* self, const StructInfo* s, const RefVisitor& f, const std::string& path);
bool ReadFloats(float* out, int n, const Json& v, LoadContext& ctx, const std::string& path,
                const char* what);
}  // namespace detail

template <class T>
void Codec<T>::Read(T& out, const Json& v, LoadContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            ctx.Error(path, "expected a boolean, found " + Describe(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string())
            out = v.get<std::string>();
        else
            ctx.Error(path, "expected a text, found " + Describe(v));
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
        if (detail::ReadEnum(x, Registry::FindEnum(typeid(T)), v, ctx, path))
            out = static_cast<T>(x);
    } else {
        detail::ReadStruct(&out, Registry::FindStruct(typeid(T)), v, ctx, path);
    }
}

template <class T>
Json Codec<T>::Write(const T& v, DumpContext& ctx) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        auto* e = Registry::FindEnum(typeid(T));
        long long x = static_cast<long long>(v);
        return e ? Json(e->NameOf(x)) : Json(x);
    } else {
        return detail::WriteStruct(&v, Registry::FindStruct(typeid(T)), ctx);
    }
}

template <int N, class V>
struct VectorCodec {
    static std::string Name() { return "vector of " + std::to_string(N) + " numbers"; }
    static void Read(V& out, const Json& v, LoadContext& ctx, const std::string& path) {
        float f[N];
        if (detail::ReadFloats(f, N, v, ctx, path, "vector"))
            for (int i = 0; i < N; ++i) out[i] = f[i];
    }
    static Json Write(const V& v, DumpContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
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
    static Json Write(const Color& c, DumpContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Visit(Color&, const RefVisitor&, const std::string&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
    static std::string Name() { return "rotation"; }
    static void Read(Quaternion& out, const Json& v, LoadContext& ctx, const std::string& path);
    static Json Write(const Quaternion& q, DumpContext&);
    static void Visit(Quaternion&, const RefVisitor&, const std::string&) {}
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "list of " + Codec<T>::Name(); }
    static void Read(std::vector<T>& out, const Json& v, LoadContext& ctx,
                     const std::string& path) {
        if (!v.is_array()) {
            ctx.Error(path, "expected a list, found " + Describe(v));
            return;
        }
        // Sized first: deferred references point into the elements, so they must not move.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            Codec<T>::Read(out[i], v[i], ctx, path + "[" + std::to_string(i) + "]");
    }
    static Json Write(const std::vector<T>& v, DumpContext& ctx) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(Codec<T>::Write(x, ctx));
        return a;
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
    static Json Write(const Ref<T>& v, DumpContext& ctx) { return ctx.RefTo(v.get()); }
    static void Visit(Ref<T>& v, const RefVisitor& f, const std::string& path) { f(v, path); }
};

// --- building a type's entry -------------------------------------------------------------------

template <class M>
FieldInfo MakeField(const char* name, std::function<M&(void*)> at, bool runtime) {
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<M>::Name();
    f.runtime = runtime;
    f.read = [at](void* self, const Json& v, LoadContext& ctx, const std::string& path) {
        Codec<M>::Read(at(self), v, ctx, path);
    };
    f.write = [at](const void* self, DumpContext& ctx) {
        return Codec<M>::Write(at(const_cast<void*>(self)), ctx);
    };
    f.visit = [at](void* self, const RefVisitor& fn, const std::string& path) {
        Codec<M>::Visit(at(self), fn, path);
    };
    return f;
}

namespace detail {
long long ArgAsInt(const Value& v);
double ArgAsFloat(const Value& v);
const std::string& ArgAsText(const Value& v);
Object* ArgAsObject(const Value& v);  // GameObject or component
template <class X>
X* ArgAsObjectOf(const Value& v);
}  // namespace detail

template <class T>
struct TypeBuilder {
    TypeInfo& info;

    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        return Add(name, member, false);
    }
    // A field the component or the game sets while running; listed in dumps, loadable, but not
    // expected from a designer (the validator does not warn when it is empty).
    template <class C, class M>
    TypeBuilder& State(const char* name, M C::*member) {
        return Add(name, member, true);
    }
    template <class Get, class Set>
    TypeBuilder& Property(const char* name, Get get, Set set);

    template <class R, class C, class... A>
    TypeBuilder& Op(const char* name, R (C::*fn)(A...));

    template <class R>
    TypeBuilder& Static(const char* name, Ref<R>* ref) {
        info.statics.push_back({name, ref});
        return *this;
    }
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info.baseCpp = &typeid(B);
        return *this;
    }

  private:
    template <class C, class M>
    TypeBuilder& Add(const char* name, M C::*member, bool runtime) {
        static_assert(std::is_base_of_v<C, T>);
        info.fields.push_back(MakeField<M>(
            name, [member](void* self) -> M& { return static_cast<T*>(self)->*member; }, runtime));
        return *this;
    }
};

template <class T>
template <class Get, class Set>
TypeBuilder<T>& TypeBuilder<T>::Property(const char* name, Get get, Set set) {
    using V = std::decay_t<decltype(get(std::declval<T&>()))>;
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<V>::Name();
    f.read = [get, set](void* self, const Json& v, LoadContext& ctx, const std::string& path) {
        T& t = *static_cast<T*>(self);
        V x = get(t);
        Codec<V>::Read(x, v, ctx, path);
        set(t, x);
    };
    f.write = [get](const void* self, DumpContext& ctx) {
        return Codec<V>::Write(get(*static_cast<T*>(const_cast<void*>(self))), ctx);
    };
    f.visit = [](void*, const RefVisitor&, const std::string&) {};
    info.fields.push_back(std::move(f));
    return *this;
}

namespace detail {
template <class A>
auto ConvertArg(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgAsInt(v) != 0;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(ArgAsInt(v));
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(ArgAsFloat(v));
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return D(ArgAsText(v));
    else if constexpr (requires { typename D::element_type; })
        return D(ArgAsObjectOf<typename D::element_type>(v));
    else if constexpr (std::is_pointer_v<D>)
        return ArgAsObjectOf<std::remove_pointer_t<D>>(v);
    else
        static_assert(sizeof(D) == 0, "operation argument must be int, float, text or object");
}
template <class A>
constexpr ArgKind KindFor() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool> || std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::Text;
    else
        return ArgKind::Object;
}
}  // namespace detail

template <class T>
template <class R, class C, class... A>
TypeBuilder<T>& TypeBuilder<T>::Op(const char* name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations called by name take at most one argument");
    static_assert(std::is_base_of_v<C, T>);
    OpInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 1) {
        op.arg = detail::KindFor<A...>();
        op.call = [fn](void* self, const Value& v) {
            (static_cast<T*>(self)->*fn)(detail::ConvertArg<A...>(v));
        };
    } else {
        op.call = [fn](void* self, const Value&) { (static_cast<T*>(self)->*fn)(); };
    }
    info.ops.push_back(std::move(op));
    return *this;
}

template <class X>
X* detail::ArgAsObjectOf(const Value& v) {
    Object* o = ArgAsObject(v);
    if (!o) return nullptr;
    if (auto* x = dynamic_cast<X*>(o)) return x;
    throw ArgumentError(std::string("the object argument is not a ") + typeid(X).name());
}

template <class T>
bool DeclareType(const char* name, void (*build)(TypeBuilder<T>&)) {
    static void (*s_build)(TypeBuilder<T>&) = build;
    return Registry::Declare(typeid(T), name, [](TypeInfo& info) {
        info.cast = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.hooks = HookMaskOf<T>();
        info.behaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.make = []() -> Component* { return new T(); };
        if (!info.baseCpp && !std::is_same_v<T, Behaviour> && !std::is_same_v<T, Component>)
            info.baseCpp =
                std::is_base_of_v<Behaviour, T> ? &typeid(Behaviour) : &typeid(Component);
        TypeBuilder<T> b{info};
        s_build(b);
    });
}

}  // namespace bb

#define BB_CAT2(a, b) a##b
#define BB_CAT(a, b) BB_CAT2(a, b)

// Registers component class T under the scene-file name NAME; the body fills `type`.
#define BB_REGISTER(T, NAME)                                          \
    static void BB_CAT(bb_register_, T)(::bb::TypeBuilder<T> & type); \
    [[maybe_unused]] static const bool BB_CAT(bb_registered_, T) =    \
        ::bb::DeclareType<T>(NAME, &BB_CAT(bb_register_, T));         \
    static void BB_CAT(bb_register_, T)([[maybe_unused]] ::bb::TypeBuilder<T> & type)

// Enumerations: BB_ENUM(PlayerState, "PlayerState", {{"onFoot", 0}, {"onRide", 1}});
#define BB_ENUM(E, NAME, ...)                                \
    [[maybe_unused]] static const bool BB_CAT(bb_enum_, E) = \
        ::bb::Registry::DeclareEnum(typeid(E), ::bb::EnumInfo{NAME, __VA_ARGS__})

// Plain records held in lists (objective records, waypoints, ...):
//   BB_STRUCT(Objectives, "Objectives") { s.Field("ObjectiveName", &Objectives::ObjectiveName); }
namespace bb {
template <class S>
struct StructBuilder {
    StructInfo& info;
    template <class M>
    StructBuilder& Field(const char* name, M S::*member) {
        info.fields.push_back(MakeField<M>(
            name, [member](void* self) -> M& { return static_cast<S*>(self)->*member; }, false));
        return *this;
    }
};
}  // namespace bb
#define BB_STRUCT(S, NAME)                                         \
    static void BB_CAT(bb_struct_, S)(::bb::StructBuilder<S> & s); \
    [[maybe_unused]] static const bool BB_CAT(bb_structed_, S) =   \
        ::bb::Registry::DeclareStruct(typeid(S), [] {              \
            ::bb::StructInfo info{NAME, {}};                       \
            ::bb::StructBuilder<S> b{info};                        \
            BB_CAT(bb_struct_, S)(b);                              \
            return info;                                           \
        });                                                        \
    static void BB_CAT(bb_struct_, S)([[maybe_unused]] ::bb::StructBuilder<S> & s)
