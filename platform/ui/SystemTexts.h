#pragma once

#include <string>

namespace ui {

// The titles the platform gives its own controls.
enum class SystemText { Back,
    Done,
    Cancel,
    Copy };

// `text` in the phone's language (base::DeviceProfile::language): Chinese for "zh" and its
// variants (返回, 完成, 取消, 拷贝), English for any other.
std::string systemText(SystemText text);

} // namespace ui
