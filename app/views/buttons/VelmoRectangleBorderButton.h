#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Button.h"

namespace app {

// A button on a stretchable bordered background in one of two looks: a grey border that turns
// orange with a white title when pressed or selected (the look of a button from a storyboard or
// nib), or a red border and title that turn into a red button with a white title. Holds any
// object its owner attaches as userData. While it shows pressed with the finger outside it, it
// keeps its layout. Main thread only.
class VelmoRectangleBorderButton : public ui::Button {
    BASE_CLASS(VelmoRectangleBorderButton)
public:
    static std::shared_ptr<VelmoRectangleBorderButton> create(ui::Rect frame = {}) { return make<VelmoRectangleBorderButton>(frame); }
    // The storyboard and nib path: the plain button, then the grey-to-orange look.
    static std::shared_ptr<VelmoRectangleBorderButton> fromNib(ui::Rect frame);
    virtual void initWithCoder(ui::Rect frame);

    base::Value const& userData() const { return m_userData; }
    void setUserData(base::Value data) { m_userData = std::move(data); }

    void resetButtonStyle();
    void redBorderButtonStyle();

    void layoutSubviews() override;
    void touchesBegan(ui::Touches const& touches, ui::Event const& event) override;
    void touchesMoved(ui::Touches const& touches, ui::Event const& event) override;
    void touchesEnded(ui::Touches const& touches, ui::Event const& event) override;

private:
    void noteTouch(ui::Touches const& touches);

    base::Value m_userData;
    bool m_touchInside = false;
};

} // namespace app
