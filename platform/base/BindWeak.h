#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

// A callable bound to an owner it holds weakly: the shape of every callback that must not
// outlive its owner. While the owner lives, a call locks it, which keeps it alive for the length
// of the call, and runs the bound function with the owner first and the call's own arguments
// after; once the owner is gone, a call does nothing (and gives a default value when the
// function returns one). The function is a lambda taking the owner as a shared_ptr, or a member
// function of the owner. Made by bindWeak().
template<typename T, typename F>
class WeakBound {
public:
    WeakBound(std::weak_ptr<T> owner, F function)
        : m_owner(std::move(owner))
        , m_function(std::move(function))
    {
    }

    // Callable with the arguments the function takes after its owner, and with no others, so an
    // overload set of callback types picks the one the function fits.
    template<typename... Args, typename = std::enable_if_t<std::is_invocable_v<F&, std::shared_ptr<T> const&, Args...>>>
    auto operator()(Args&&... args)
    {
        return call(m_function, std::forward<Args>(args)...);
    }

    template<typename... Args,
        typename = std::enable_if_t<std::is_invocable_v<F const&, std::shared_ptr<T> const&, Args...>>>
    auto operator()(Args&&... args) const
    {
        return call(m_function, std::forward<Args>(args)...);
    }

private:
    template<typename Function, typename... Args>
    auto call(Function& function, Args&&... args) const
    {
        using Result = std::invoke_result_t<Function&, std::shared_ptr<T> const&, Args...>;
        auto owner = m_owner.lock();
        if (!owner) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result {};
        }
        return std::invoke(function, owner, std::forward<Args>(args)...);
    }

    std::weak_ptr<T> m_owner;
    F m_function;
};

// Binds `function` to `owner` held weakly (see WeakBound). `owner` is the object itself (`this`
// inside a member function), a shared_ptr or a weak_ptr to it.
template<typename T, typename F>
WeakBound<T, std::decay_t<F>> bindWeak(std::weak_ptr<T> owner, F&& function)
{
    return { std::move(owner), std::forward<F>(function) };
}

template<typename T, typename F>
WeakBound<T, std::decay_t<F>> bindWeak(std::shared_ptr<T> const& owner, F&& function)
{
    return { std::weak_ptr<T>(owner), std::forward<F>(function) };
}

template<typename T, typename F>
WeakBound<T, std::decay_t<F>> bindWeak(T* owner, F&& function)
{
    return { weakFrom(owner), std::forward<F>(function) };
}

} // namespace base
