#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off control. A tap flips it and sends value-changed before touch-up-inside.
class Switch : public Control {
    BASE_CLASS(Switch)
public:
    static std::shared_ptr<Switch> create(Rect frame = {}) { return make<Switch>(frame); }
    void initWithFrame(Rect frame) override;

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return m_onTint; }
    void setOnTintColor(std::optional<Color> color) { m_onTint = color; }

    Size sizeThatFits(Size) const override { return { 51, 31 }; }

protected:
    void endTracking(bool inside) override;

private:
    bool m_on = false;
    std::optional<Color> m_onTint;
};

} // namespace ui
