#pragma once

#include <type_traits>

namespace testing_support {

// A class the process holds one instance of, reached only through its shared accessor: no
// caller can make another (its constructor is private) and a C++ copy or move doesn't compile,
// so `auto copy = *T::sharedInstance()` can't leave two instances drifting apart. A copy, in
// this sense, is the shared pointer or reference itself.
template<typename T>
inline constexpr bool isOneInstance = !std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> && !std::is_move_constructible_v<T> && !std::is_move_assignable_v<T>;

} // namespace testing_support
