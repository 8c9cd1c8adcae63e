#pragma once
// A collider field that decides the shape (size, centre, radius, trigger, ...). It reads as its
// value; a write bumps one counter, so the physics world looks at static geometry again only
// after some collider field was written instead of at every step. Scene loads on a loader
// thread write them too, hence the atomic.
#include <atomic>
#include <cstdint>

namespace bb {

namespace physics {
inline std::atomic<uint64_t> shapeFieldWrites{0};
}

template <class T>
class ShapeField {
  public:
    ShapeField() = default;
    ShapeField(const T& v) : v_(v) {}  // NOLINT: reads and writes as a plain T
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& o) { return *this = o.v_; }
    ShapeField& operator=(const T& v) {
        v_ = v;
        physics::shapeFieldWrites.fetch_add(1, std::memory_order_relaxed);
        return *this;
    }
    operator const T&() const { return v_; }  // NOLINT
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }

  private:
    T v_{};
};

}  // namespace bb
