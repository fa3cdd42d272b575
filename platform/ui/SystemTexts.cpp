/*
 * Picks a platform title by the device language. A language of "zh", or one starting with "zh-" or
 * "zh_", gets the Chinese title, and any other language gets the English one.
 */
#include "platform/ui/SystemTexts.h"

#include "platform/base/DeviceProfile.h"

namespace ui {

namespace {

struct Titles {
    char const* chinese;
    char const* english;
};

Titles titlesOf(SystemText text)
{
    switch (text) {
    case SystemText::Back:
        return { "返回", "Back" };
    case SystemText::Done:
        return { "完成", "Done" };
    case SystemText::Cancel:
        return { "取消", "Cancel" };
    case SystemText::Copy:
        return { "拷贝", "Copy" };
    }
    // Reached only with a value outside the four enum cases.
    return { "", "" };
}

} // namespace

std::string systemText(SystemText text)
{
    auto const language = base::DeviceProfile::current()->language;
    // Only the exact "zh" or a separator right after it counts, so a longer language code that
    // merely begins with "zh" letters falls to English.
    bool const chinese = language == "zh" || language.starts_with("zh-") || language.starts_with("zh_");
    auto const titles = titlesOf(text);
    return chinese ? titles.chinese : titles.english;
}

} // namespace ui
