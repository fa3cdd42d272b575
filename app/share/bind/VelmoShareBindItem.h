#pragma once

#include "app/views/list/VelmoBorderItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The account tags of the binding page, the token-store types of the two accounts.
namespace VelmoShareBindAccount {
inline constexpr std::int32_t sina = 1;
inline constexpr std::int32_t qq = 4;
}

// A row of the account binding page: the account's tag and its binding state shown at the right.
class VelmoShareBindBaseItem : public VelmoBorderItem {
    BASE_CLASS(VelmoShareBindBaseItem)
public:
    std::int32_t tag = 0;
    std::optional<std::string> rightText;
};

// A one-network row: its name and icon.
class VelmoShareBindItem : public VelmoShareBindBaseItem {
    BASE_CLASS(VelmoShareBindItem)
public:
    std::optional<std::string> leftText;
    std::optional<std::string> imageUrl;
};

// The QQ row: one sign-in serves three services, each with its icon and name.
class VelmoShareBindQQItem : public VelmoShareBindBaseItem {
    BASE_CLASS(VelmoShareBindQQItem)
public:
    std::vector<std::string> images;
    std::vector<std::string> leftTextArray;
};

} // namespace app
