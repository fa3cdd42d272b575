#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace app {

// One row of the personal centre: its title, icon, the text at its right end (only the cache
// row has one) and the code of the action the personal centre runs when it is selected.
struct QNPersonalCenterItem : base::Object {
    BASE_CLASS(QNPersonalCenterItem)
public:
    std::string itemTitle;
    std::shared_ptr<ui::Image> itemImage;
    std::string itemSubText;
    std::int32_t itemFlag = 0;
};

} // namespace app
