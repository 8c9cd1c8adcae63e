#pragma once
// Components and behaviours. A class overrides only the hooks it needs; the registry records at
// compile time which ones it did, and the engine keeps per-hook lists of just those, so a
// behaviour without Update costs nothing per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace bb {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

enum Hook : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookUpdate = 1u << 3,
    kHookFixedUpdate = 1u << 4,
    kHookLateUpdate = 1u << 5,
    kHookOnDisable = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookTriggerEnter = 1u << 8,
    kHookTriggerStay = 1u << 9,
    kHookTriggerExit = 1u << 10,
    kHookCollisionEnter = 1u << 11,
    kHookOnGUI = 1u << 12,
};

// The per-frame hook lists the engine keeps; a component knows its slot in each.
enum class HookList : int { Update = 0, FixedUpdate, LateUpdate, OnGUI, Count };

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnGUI() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;
    uint32_t hooks() const { return hooks_; }

    // Components that are not behaviours count as always enabled.
    bool enabled() const { return enabled_; }
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    Ref<T> GetComponent() const;
    bool CompareTag(std::string_view tag) const;

    // Timed sequences. The body runs at once up to its first wait. Sequences belong to this
    // component: deactivating or destroying its object ends them, disabling it does not.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();

    // Delayed calls by operation name, in game time. They go on while the component is disabled
    // or its object inactive, and end with its object.
    void Invoke(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double first, double every);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

  protected:
    void SetEnabledInternal(bool on);

  private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    template <class T>
    friend struct TypeBuilder;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t hooks_ = 0;
    int32_t slots_[static_cast<int>(HookList::Count)] = {-1, -1, -1, -1};
    uint32_t routines_ = UINT32_MAX;  // the first of its sequences in the scheduler's list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool runnable_ = false;  // enabled, active in hierarchy, started: Update may run
    bool destroyed_ = false;
};

// A component that can be switched on and off (`enabled`).
class Behaviour : public Component {
  public:
    void SetEnabled(bool on) { SetEnabledInternal(on); }
};

// Which hooks T overrides, decided at compile time: a hook T inherits unchanged has the type of
// Component's own member.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
#define BB_HOOK(fn, bit) \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) m |= bit;
    BB_HOOK(Awake, kHookAwake)
    BB_HOOK(OnEnable, kHookOnEnable)
    BB_HOOK(Start, kHookStart)
    BB_HOOK(Update, kHookUpdate)
    BB_HOOK(FixedUpdate, kHookFixedUpdate)
    BB_HOOK(LateUpdate, kHookLateUpdate)
    BB_HOOK(OnDisable, kHookOnDisable)
    BB_HOOK(OnDestroy, kHookOnDestroy)
    BB_HOOK(OnTriggerEnter, kHookTriggerEnter)
    BB_HOOK(OnTriggerStay, kHookTriggerStay)
    BB_HOOK(OnTriggerExit, kHookTriggerExit)
    BB_HOOK(OnCollisionEnter, kHookCollisionEnter)
    BB_HOOK(OnGUI, kHookOnGUI)
#undef BB_HOOK
    return m;
}

}  // namespace bb
