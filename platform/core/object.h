#pragma once
// Everything the scene holds is an Object. Game code never keeps raw pointers to one: it keeps
// weak Ref<> handles, which read as empty once the object is destroyed. Dereferencing an empty
// handle throws MissingReference; the engine catches it at each callback boundary, names the
// field, and goes on with the rest of the frame. That is the whole of the game's null handling.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace bb {

class Object;

namespace detail {
// Shared between an object and every handle to it; the object clears `ptr` as it dies.
struct Life {
    Object* ptr = nullptr;
};
}  // namespace detail

class MissingReference : public std::exception {
  public:
    MissingReference(const void* handle, const char* type) : handle_(handle), type_(type) {}
    const char* what() const noexcept override { return "MissingReference"; }
    const void* handle() const { return handle_; }  // address of the Ref that was empty
    const char* type() const { return type_; }

  private:
    const void* handle_;
    const char* type_;
};

class Object {
  public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    uint64_t serial() const { return serial_; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

  protected:
    // Called by the engine when the object is destroyed: handles go empty from here on even
    // though the memory may be released a moment later.
    void Kill() { life_->ptr = nullptr; }
    friend class Engine;

  private:
    std::string name_;
    std::shared_ptr<detail::Life> life_;
    uint64_t serial_;
};

// Non-template part so the registry and the missing-reference report can treat every handle
// alike.
class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(const Object* o) : life_(o ? o->life() : nullptr) {}
    Object* object() const { return life_ ? life_->ptr : nullptr; }
    bool alive() const { return object() != nullptr; }
    explicit operator bool() const { return alive(); }
    void reset() { life_.reset(); }
    void assign(const Object* o) { life_ = o ? o->life() : nullptr; }

  protected:
    std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    Ref(T& p) : RefBase(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other.get()) {}

    T* get() const {
        Object* o = object();
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Throws MissingReference when empty; see the header comment.
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference(this, typeid(T).name());
        return *p;
    }

    // Checked downcast: empty when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace bb
