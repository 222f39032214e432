// A borrowed callable for callbacks run during the call that receives them
// (the content of a panel, a scope, a pop-up): two pointers, no allocation.
// Never store one beyond that call: the callable it refers to may be a
// temporary.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace quorvane::app::ui {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                 std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept // NOLINT(google-explicit-constructor): passed as a lambda
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f))))
        , call_([](void* object, Args... args) -> R {
            return std::invoke(
                *static_cast<std::remove_reference_t<F>*>(object), std::forward<Args>(args)...);
        }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

} // namespace quorvane::app::ui
