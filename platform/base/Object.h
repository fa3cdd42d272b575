#pragma once

#include <memory>
#include <string>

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

} // namespace base

// Gives a class its registry name: BASE_CLASS(KDUserVo) inside the class body.
#define BASE_CLASS(Name)                                             \
public:                                                              \
    static constexpr char const* staticClassName() { return #Name; } \
    std::string className() const override { return #Name; }         \
                                                                     \
private:
