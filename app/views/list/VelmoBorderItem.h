#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Color.h"

#include <optional>

namespace app {

// The row object of a VelmoBorderCell: the row's fill colour (none keeps the background view's
// own) and whether the row shows selection. Main thread only.
class VelmoBorderItem : public base::Object {
    BASE_CLASS(VelmoBorderItem)
public:
    bool canSelect() const { return m_canSelect; }
    void setCanSelect(bool canSelect) { m_canSelect = canSelect; }
    std::optional<ui::Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<ui::Color> color) { m_backgroundColor = color; }

private:
    bool m_canSelect = false;
    std::optional<ui::Color> m_backgroundColor;
};

} // namespace app
