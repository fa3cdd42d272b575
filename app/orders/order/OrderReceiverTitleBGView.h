#pragma once

#include "platform/ui/View.h"

namespace app {

// A background for the receiver title row: F9F9F9, with the receiver card's top drawn as a
// D3D3D3 hairline rectangle 10 points in from each side over the full height. Nothing in the
// order screen uses it yet; a cell may take it as its background. Main thread only.
class OrderReceiverTitleBGView : public ui::View {
    BASE_CLASS(OrderReceiverTitleBGView)
public:
    static constexpr long groundHex = 0xF9F9F9;
    static constexpr long lineHex = 0xD3D3D3;
    static constexpr double inset = 10;

    static std::shared_ptr<OrderReceiverTitleBGView> create(ui::Rect frame = {}) { return make<OrderReceiverTitleBGView>(frame); }

    void draw(ui::Rect rect, ui::RecordingContext& context) override;
};

} // namespace app
