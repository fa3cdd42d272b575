#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// A voucher the user can buy with points. Numbers are kept as the server sent them.
struct KDVoucherVo : base::Object {
    BASE_CLASS(KDVoucherVo)
public:
    std::optional<std::string> voucher_value;
    std::optional<std::string> voucher_expiration_time;
    std::optional<std::string> description;
    std::optional<std::string> title;
    std::optional<std::string> image;
    base::Value max_count;
    base::Value vid;
    std::optional<std::string> voucher_effective_time;
    base::Value point_count;

    // Each field from the key of its name, vid from "id".
    static std::shared_ptr<KDVoucherVo> fromElement(base::Value const& element);
};
BASE_PROPERTIES(KDVoucherVo, base::Object, voucher_value, voucher_expiration_time, description, title, image, max_count,
    vid, voucher_effective_time, point_count);

} // namespace app
