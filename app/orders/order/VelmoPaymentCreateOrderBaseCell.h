#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace ui {
class Label;
class Layer;
}

namespace app {

// The base of the order screen's cells: no selection highlight and an E5E5E5 bottom hairline.
// The rows of the receiver and postage cards draw the card's edges with hairlines of their own
// in D3D3D3, 10 points in from each side of the row, which the subclasses switch on and off.
// Made in code; owned by the table; main thread only.
class VelmoPaymentCreateOrderBaseCell : public VelmoBaseCell {
    BASE_CLASS(VelmoPaymentCreateOrderBaseCell)
public:
    static constexpr double rowHeight = 44;
    static constexpr double cardInset = 10;
    static constexpr long bottomLineHex = 0xE5E5E5;
    static constexpr long cardLineHex = 0xD3D3D3;
    static constexpr long textHex = 0x333333;
    static constexpr long groundHex = 0xF9F9F9;

    enum CardEdge : unsigned {
        LeftEdge = 1,
        RightEdge = 2,
        TopEdge = 4,
        BottomEdge = 8,
    };

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initView() override;
    void layoutSubviews() override;

    // The card edges shown (a mask of CardEdge).
    unsigned cardEdges() const { return m_cardEdges; }
    void setCardEdges(unsigned edges);
    std::shared_ptr<ui::Layer> cardLine(CardEdge edge) const;
    // Hides the row's own bottom hairline.
    void hideBottomLine();

protected:
    // A label of the system font in `size`, in 333333, added to the content view.
    std::shared_ptr<ui::Label> addLabel(ui::Rect frame, double size, long hex = textHex);

private:
    unsigned m_cardEdges = 0;
    std::shared_ptr<ui::Layer> m_cardLines[4];
};

} // namespace app
