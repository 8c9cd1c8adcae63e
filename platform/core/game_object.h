/*
 * Keeps a tree of owned children and a component list per object, with typed access to both. The
 * template AddComponent builds the component, gets its TypeInfo from the registry and passes both
 * to Attach. The typed lookups then run dynamic_cast over components_, so they also match classes
 * derived from T and work for types nobody registered. Searches down the tree go through Collect,
 * searches up follow parent_. Results are weak Ref handles, so one may outlive its component and
 * then reads as empty.
 */
#pragma once
// A scene object: a name, a tag, an active flag, a Transform and an ordered list of components.
// It owns its children; the scene owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace bb {

class Engine;
struct TypeInfo;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new empty object in the running scene, active, at the origin (or under `parent`).
    static Ref<GameObject> Create(std::string name = "GameObject", Transform* parent = nullptr);

    // Dereferences without a check, and the pointer starts null, so this may be called only once
    // transform_ has been set.
    Transform& transform() const { return *transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    void SetName(std::string name) { Object::SetName(std::move(name)); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    // The raw list, which may hold components whose destroyed() is set; the typed lookups skip
    // those, a caller walking this must do so itself. Adding a component during such a walk can
    // invalidate its iterators.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation of that name on every component that has one; a missing receiver is
    // fine. Inactive objects get no messages.
    void SendMessage(std::string_view method, const Value& arg = {});

    // Names from the root down, joined by '/': "HUD/PausePopup/Resume".
    std::string path() const;
    GameObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    bool live() const { return engine_ != nullptr; }  // part of the running scene
    bool pendingDestroy() const { return pendingDestroy_; }

    // Active objects only. Find takes a name or a path from a root.
    static Ref<GameObject> Find(std::string_view nameOrPath);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneBuilder;
    Component& Attach(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks);
    template <class T>
    void Collect(std::vector<Ref<T>>& out, bool includeInactive, bool first) const;

    std::string tag_ = "Untagged";
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Engine* engine_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
};

// --- templates ------------------------------------------------------------------------------

const TypeInfo& TypeOfImpl(const std::type_info& t, uint32_t hooks, Component* (*make)());

// Every call goes through the registry's mutex, so a hot loop should keep the returned reference.
template <class T>
const TypeInfo& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    // `new T()` would not compile for an abstract class or one without a default constructor.
    // Those get a null factory and can be described but not created through it.
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return TypeOfImpl(typeid(T), HookMaskOf<T>(), nullptr);
    } else {
        return TypeOfImpl(typeid(T), HookMaskOf<T>(), []() -> Component* { return new T(); });
    }
}

template <class T>
T& GameObject::AddComponent() {
    // The downcast is valid only as long as Attach returns the very component it was given.
    return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>(), HookMaskOf<T>()));
}

// The first match in list order wins, whether or not the object is active.
template <class T>
Ref<T> GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* p = dynamic_cast<T*>(c.get())) return Ref<T>(p);
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* p = dynamic_cast<T*>(c.get())) out.emplace_back(p);
    return out;
}

// Depth-first: an object's own components, then each child's subtree in order. Unless
// includeInactive is set, an inactive object ends the descent, so nothing below it is looked at.
// With `first`, the empty-check after each child stops the walk: if the second of five children
// has a match, the last three are not visited. That test needs `out` to be empty at the start.
template <class T>
void GameObject::Collect(std::vector<Ref<T>>& out, bool includeInactive, bool first) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* p = dynamic_cast<T*>(c.get())) {
                out.emplace_back(p);
                if (first) return;
            }
    for (auto& ch : children_) {
        ch->Collect(out, includeInactive, first);
        if (first && !out.empty()) return;
    }
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    Collect(out, includeInactive, true);
    return out.empty() ? Ref<T>() : out.front();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    Collect(out, includeInactive, false);
    return out;
}

// Starts at this object, so a component here wins over one on an ancestor. Active flags are not
// consulted.
template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto r = g->GetComponent<T>()) return r;
    return {};
}

// Defined here because the body needs the complete GameObject. owner_ is not checked, so the
// component must already belong to an object.
template <class T>
Ref<T> Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace bb
