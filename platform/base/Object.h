#pragma once

#include <memory>
#include <string>
#include <utility>

namespace base {

// The root of everything with identity. Objects are made with std::make_shared and passed as
// shared_ptr; weak references are weak_ptr. className() is the name the class registry knows.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    virtual std::string className() const { return "Object"; }
};

// A weak pointer to `self` typed as its own class, for callbacks that hold their owner weakly.
template<typename T>
std::weak_ptr<T> weakFrom(T* self)
{
    return std::weak_ptr<T>(std::static_pointer_cast<T>(self->shared_from_this()));
}

template<typename T>
std::shared_ptr<T> sharedFrom(T* self)
{
    return std::static_pointer_cast<T>(self->shared_from_this());
}

// Views and controllers are complete only once an initialiser has run, so nothing may make one
// with make_shared or on the stack: their root class declares BASE_MADE_BY_FACTORY, which leaves
// it (and every subclass) abstract, and their factories (make<T>(), makeNamed(), the class
// registry, storyboards, nibs) allocate the sealed Made<T> through allocate<T>() and then run
// the initialiser at once.
template<typename T>
class Made final : public T {
public:
    using T::T;

private:
    void madeByFactory() const override { }
};

// For factories only: a T whose initialiser hasn't run yet.
template<typename T, typename... Args>
std::shared_ptr<T> allocate(Args&&... args)
{
    return std::make_shared<Made<T>>(std::forward<Args>(args)...);
}

} // namespace base

// Inside the root class of a family that is made only by its factories (see base::Made).
#define BASE_MADE_BY_FACTORY                \
private:                                    \
    virtual void madeByFactory() const = 0; \
    template<typename>                      \
    friend class ::base::Made;              \
                                            \
public:

// Gives a class its registry name: BASE_CLASS(KDUserVo) inside the class body.
#define BASE_CLASS(Name)                                             \
public:                                                              \
    static constexpr char const* staticClassName() { return #Name; } \
    std::string className() const override { return #Name; }         \
                                                                     \
private:
