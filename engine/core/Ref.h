#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace glintmoor {

// A non-owning reference to a scene object or component that reads as null once the target has
// been destroyed. This is how fields hold other objects: the C# "== null after Destroy" idiom.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            token_ = target->lifeToken();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ != nullptr && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target != nullptr && "dereferencing a null or destroyed Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const Object::LifeToken> token_;
};

}  // namespace glintmoor
