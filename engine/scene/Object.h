#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

// Base of scene objects and components. Its life flag lets a Ref read as empty
// once the object has really been destroyed.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : alive_(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

// A handle to a scene object or component that reads as empty once its object
// is destroyed, never dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = static_cast<const Object*>(p)->AliveFlag();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), alive_(o.alive_) {}

    T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

template <class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) {
    return a.Get() == b.Get();
}
template <class A>
bool operator==(const Ref<A>& a, std::nullptr_t) {
    return a.Get() == nullptr;
}

}  // namespace Engine
