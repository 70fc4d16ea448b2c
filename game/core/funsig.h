#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace glintmoor {

namespace detail {

// Who a callback calls, kept beside the std::function (which cannot be compared) so that two
// callbacks bound separately to the same object and method are equal: a component unsubscribes
// with a callback it builds anew in its destructor.
class CallbackIdentity {
public:
    enum class Kind : unsigned char { None, Member, Free, Tagged };

    CallbackIdentity() = default;

    // `target` is the object the method runs on (null for a free function); `method` is a
    // member-function or function pointer, compared by its bytes since member pointers of
    // different classes have no common type to compare in.
    template <class Method>
    static CallbackIdentity of(Kind kind, const void* target, Method method) {
        static_assert(std::is_trivially_copyable_v<Method>);
        static_assert(sizeof(Method) <= methodBytes, "member pointer larger than expected");
        CallbackIdentity identity;
        identity.kind = kind;
        identity.target = target;
        std::memcpy(identity.method.data(), &method, sizeof(Method));
        return identity;
    }

    static CallbackIdentity tagged(const void* tag) {
        CallbackIdentity identity;
        identity.kind = Kind::Tagged;
        identity.target = tag;
        return identity;
    }

    friend bool operator==(const CallbackIdentity& a, const CallbackIdentity& b) {
        // The unused tail of `method` stays zero, so comparing the whole buffer is exact.
        return a.kind == b.kind && a.target == b.target &&
               std::memcmp(a.method.data(), b.method.data(), methodBytes) == 0;
    }

private:
    // Itanium-ABI member pointers take two words; the slack covers other ABIs.
    static constexpr std::size_t methodBytes = 4 * sizeof(void*);

    Kind kind = Kind::None;
    const void* target = nullptr;
    std::array<unsigned char, methodBytes> method{};
};

template <class Method>
struct MemberClass;

template <class Function, class Class>
struct MemberClass<Function Class::*> {
    using type = Class;
};

// The shared body of funsig and funsigret; `Derived` is what bind and fromLambda return.
template <class Derived, class R, class... Args>
class BoundCallback {
public:
    static_assert(sizeof...(Args) <= 5, "listeners take at most five arguments");

    // Any member function of the object's class or of one of its bases, const or not.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method> &&
        std::is_invocable_r_v<R, Method, C*, Args...>
    static Derived bind(C* object, Method method) {
        assert(object != nullptr && "binding a callback to no object");
        assert(method != nullptr && "binding a callback to no method");
        // The same object reached through different base pointers has different addresses;
        // the subobject the method runs on is the one address they all share.
        const typename MemberClass<Method>::type* self = object;
        Derived callback;
        callback.call = [object, method](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                std::invoke(method, object, std::forward<Args>(args)...);
            } else {
                return std::invoke(method, object, std::forward<Args>(args)...);
            }
        };
        callback.id = CallbackIdentity::of(CallbackIdentity::Kind::Member,
                                           static_cast<const void*>(self), method);
        return callback;
    }

    template <class F>
    requires std::is_function_v<F> && std::is_invocable_r_v<R, F*, Args...>
    static Derived bind(F* function) {
        assert(function != nullptr && "binding a callback to no function");
        Derived callback;
        callback.call = [function](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                function(std::forward<Args>(args)...);
            } else {
                return function(std::forward<Args>(args)...);
            }
        };
        callback.id = CallbackIdentity::of(CallbackIdentity::Kind::Free, nullptr, function);
        return callback;
    }

    // A lambda has no name to compare by, so the caller names it: every callback made with the
    // same tag is equal, which is what lets a quick listener unsubscribe again.
    template <class F>
    requires std::is_constructible_v<std::function<R(Args...)>, F>
    static Derived fromLambda(const void* tag, F&& lambda) {
        assert(tag != nullptr && "a lambda callback needs a tag to be told apart");
        Derived callback;
        callback.call = std::forward<F>(lambda);
        callback.id = CallbackIdentity::tagged(tag);
        return callback;
    }

    R operator()(Args... args) const {
        assert(call && "calling an empty callback");
        return call(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(call); }

    const CallbackIdentity& identity() const { return id; }

    friend bool operator==(const Derived& a, const Derived& b) { return a.id == b.id; }

private:
    std::function<R(Args...)> call;
    CallbackIdentity id;
};

}  // namespace detail

// A listener without a result taking zero to five arguments; default-constructed it is null.
template <class... Args>
class funsig : public detail::BoundCallback<funsig<Args...>, void, Args...> {};

// A listener with a result of type R taking zero to five arguments.
template <class R, class... Args>
class funsigret : public detail::BoundCallback<funsigret<R, Args...>, R, Args...> {
    static_assert(!std::is_void_v<R>, "a listener without a result is a funsig");
};

}  // namespace glintmoor
