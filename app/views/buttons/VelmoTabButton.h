#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Button.h"

#include <memory>

namespace app {

// A button whose image sits centred above its title, the two forming one block centred
// vertically with vGap between them; the title is as wide as the button. With verticalLayout
// off it lays out as a plain button. userData is whatever the owner attaches. Main thread only.
class VelmoTabButton : public ui::Button {
    BASE_CLASS(VelmoTabButton)
public:
    static std::shared_ptr<VelmoTabButton> create(ui::Rect frame = {}) { return ui::View::make<VelmoTabButton>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void initContent();
    void layoutSubviews() override;

    bool verticalLayout() const { return m_verticalLayout; }
    void setVerticalLayout(bool on) { m_verticalLayout = on; }
    double vGap() const { return m_vGap; }
    void setVGap(double gap) { m_vGap = gap; }
    base::Value const& userData() const { return m_userData; }
    void setUserData(base::Value data) { m_userData = std::move(data); }

private:
    bool m_verticalLayout = false;
    double m_vGap = 0;
    base::Value m_userData;
};

} // namespace app
