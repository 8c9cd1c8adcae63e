#pragma once
// Position, rotation and scale relative to the parent, and the hierarchy. World values are
// derived from the parents on request, so nothing can go stale when a parent moves.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bb {

enum class Space { Self, World };

class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed(false);
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        Changed(false);
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed(false);
    }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = math::Euler(e);
        Changed(false);
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = math::kUp);
    void LookAt(const Transform& target, const Vector3& up = math::kUp) {
        LookAt(target.position(), up);
    }

    // Hierarchy. Sibling order is scene-file order; SetParent appends at the end.
    Transform* parent() const;
    Transform& root();
    int childCount() const;
    Transform& GetChild(int index) const;  // throws std::out_of_range past the end
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(SiblingCount() - 1); }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true) {
        SetParent(parent.get(), worldPositionStays);
    }
    bool IsChildOf(const Transform& other) const;
    // A direct child by name, or a path of names below this one ("Panel/OK").
    Ref<Transform> Find(std::string_view path) const;

    // Watching, for a service that keeps its own copy of world poses and would rather not look
    // at every one each step (static physics geometry). Watch marks this transform and those
    // above it; a change to a watched one, or a new parent for it, is reported once through
    // `watchHook` until the watcher calls ClearWatchReport. The watcher walks the hierarchy
    // below the reported transform itself.
    using WatchHook = void (*)(Transform& changed, bool reparented);
    static inline WatchHook watchHook = nullptr;
    void Watch();
    bool watched() const { return watched_; }
    void ClearWatchReport() { reported_ = false; }

  private:
    int SiblingCount() const;
    void Changed(bool reparented) {
        if (watched_ && (!reported_ || reparented) && watchHook) {
            reported_ = true;
            watchHook(*this, reparented);
        }
    }
    bool watched_ = false;
    bool reported_ = false;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace bb
