#pragma once
// The type registry: every component class registers, next to its definition, its type name,
// its configuration fields and its operations by name. Scene loading, button bindings, delayed
// calls, messages, the inspector dump and the scene validator all go through it. How a field's
// value is read and written is the codecs' business (platform/core/codecs.h).
//
//   BB_REGISTER(LevelManager, "LevelManager") {
//       type.Field("LevelDescription", &LevelManager::LevelDescription);
//       type.State("ObjectiveTimer", &LevelManager::ObjectiveTimer);  // set at run time
//       type.Op("TaskCompleted", &LevelManager::TaskCompleted);
//       type.Static("instance", &LevelManager::instance);
//   }
//
// A field that only some configurations read names them (`IsCutscene(const CheckPointSystem&)`),
// and a class-wide operation needs no component to be called on:
//       type.Field("waittime", &CheckPointSystem::waittime, IsCutscene);
//       type.StaticOp("setLevel", &levelmanager::setLevel);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/codecs.h"
#include "platform/core/component.h"
#include "platform/core/value.h"

namespace bb {

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool runtime = false;  // set by code while the game runs; files may still set it
    std::function<void(void* self, const Json& v, LoadContext& ctx, const std::string& path)> read;
    std::function<void(const void* self, DumpContext& ctx, Json& out)> write;
    std::function<void(void* self, const RefVisitor& f, const std::string& path)> visit;
    // Set for a field only some configurations of its class read; an unused field may stay
    // empty without a warning.
    std::function<bool(const void* self)> usedWhen;

    bool UsedBy(const void* self) const { return !usedWhen || usedWhen(self); }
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

namespace detail {
// The class name alone, for messages: "bb::(anonymous namespace)::Seq" reads as "Seq".
std::string Demangle(const std::string& mangled);
}  // namespace detail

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
    f.write = [at](const void* self, DumpContext& ctx, Json& out) {
        Codec<M>::Write(at(const_cast<void*>(self)), ctx, out);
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
    // A field only some configurations read: `when(component)` tells whether this one does.
    template <class C, class M, class When>
    TypeBuilder& Field(const char* name, M C::*member, When when) {
        Add(name, member, false);
        info.fields.back().usedWhen = [when](const void* self) {
            return static_cast<bool>(when(*static_cast<const T*>(self)));
        };
        return *this;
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
    // A class-wide operation: buttons, messages and delayed calls reach it by name like any
    // other, and it ignores the component it is called on.
    template <class R, class... A>
    TypeBuilder& StaticOp(const char* name, R (*fn)(A...));
    // A reader: called by name for what it does, its result dropped like any operation's.
    template <class R, class C>
    TypeBuilder& Op(const char* name, R (C::*fn)() const) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op;
        op.name = name;
        op.call = [fn](void* self, const Value&) { (static_cast<const T*>(self)->*fn)(); };
        info.ops.push_back(std::move(op));
        return *this;
    }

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
    f.write = [get](const void* self, DumpContext& ctx, Json& out) {
        Codec<V>::Write(get(*static_cast<T*>(const_cast<void*>(self))), ctx, out);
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

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::StaticOp(const char* name, R (*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations called by name take at most one argument");
    OpInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 1) {
        op.arg = detail::KindFor<A...>();
        op.call = [fn](void*, const Value& v) { fn(detail::ConvertArg<A...>(v)); };
    } else {
        op.call = [fn](void*, const Value&) { fn(); };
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
