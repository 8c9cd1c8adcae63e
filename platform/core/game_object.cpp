/*
 * Builds objects with their components and passes scene-wide work to the engine. Create hands the
 * new object to the engine, and changes of tag, activity or components are reported to it when the
 * object has one. Searches go through the engine's lookups, while messages are matched here by
 * operation name and run by the engine.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace bb {

// The Transform is wired by hand and goes in first. It has no hooks and counts as already awoken,
// so no Awake is owed to it.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    t->type_ = &TypeOf<Transform>();
    t->hooks_ = 0;
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, so their handles to this object's components go empty in a sane order.
    // Leaves go first, taken off a list of our own, so a deep tree made in code is freed
    // without one nested destructor per level.
    std::vector<std::unique_ptr<GameObject>> pending = std::move(children_);
    children_.clear();
    // An entry with children stays on the list and its children go on top. With A holding B and C,
    // the list goes from A to A, B, C, and then C, B and A are freed in turn.
    while (!pending.empty()) {
        if (!pending.back()->children_.empty()) {
            auto kids = std::move(pending.back()->children_);
            pending.back()->children_.clear();
            for (auto& k : kids) pending.push_back(std::move(k));
            continue;
        }
        pending.pop_back();
    }
    components_.clear();
}

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    return Ref<GameObject>(
        &Engine::Get().Adopt(std::make_unique<GameObject>(std::move(name)), parent));
}

void GameObject::SetTag(std::string tag) {
    if (tag.empty()) tag = "Untagged";
    if (tag == tag_) return;
    // The engine is told after the change, when the object already carries the new tag, so the old
    // one has to be kept to pass along.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (engine_) engine_->OnTagChanged(*this, old);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (engine_)
        engine_->OnActiveChanged(*this);
    else
        activeInHierarchy_ = on && (!parent_ || parent_->activeInHierarchy_);
}

// Owner, type and hooks must be set before the engine hears of the component. The returned
// reference points at the component itself, so it stays good when the list grows.
Component& GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks) {
    c->owner_ = this;
    c->type_ = &type;
    c->hooks_ = hooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (engine_) engine_->OnAttached(ref);
    return ref;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.make) throw std::logic_error("type " + type.name + " cannot be created by name");
    return Attach(std::unique_ptr<Component>(type.make()), type, type.hooks);
}

// Returns the first match in the order of attachment. A derived type matches too, and components
// marked as destroyed are passed over.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy_) return;
    // Snapshot: a receiver may add or remove components.
    std::vector<RefBase> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& r : targets) {
        // The handle is empty if an earlier receiver caused this component to be freed.
        auto* c = static_cast<Component*>(r.object());
        if (!c || c->destroyed()) continue;
        const OpInfo* op = c->type().FindOp(method);
        if (!op) continue;
        // Catches just the missing argument; one of the wrong kind goes on to CallOp. Either way
        // the loop carries on with the next receiver.
        if (op->arg != ArgKind::None && KindOf(arg) == ArgKind::None) {
            Debug::Log("SendMessage " + std::string(method) + " on '" + path() +
                       "': " + c->typeName() + "." + op->name + " needs " + ArgKindName(op->arg) +
                       " argument");
            continue;
        }
        Engine::Get().CallOp(*c, *op, arg, op->name.c_str());
    }
}

std::string GameObject::path() const {
    std::string out = name();
    // Climbs to the root and puts each name in front: Resume, PausePopup/Resume,
    // HUD/PausePopup/Resume.
    for (const GameObject* p = parent_; p; p = p->parent_) out = p->name() + "/" + out;
    return out;
}

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    auto& e = Engine::Get();
    // A slash anywhere makes it a path; otherwise it is looked up as a bare name.
    if (nameOrPath.find('/') != std::string_view::npos)
        return Ref<GameObject>(e.FindByPath(nameOrPath, false));
    return Ref<GameObject>(e.FindByName(nameOrPath));
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    return Ref<GameObject>(Engine::Get().FindWithTag(tag));
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    for (auto* g : Engine::Get().FindAllWithTag(tag)) out.emplace_back(g);
    return out;
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Text:
            return "a text";
        case ArgKind::Object:
            return "an object";
        default:
            return "no";
    }
}

}  // namespace bb
