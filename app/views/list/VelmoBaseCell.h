#pragma once

#include "framework/KDUI/KDTableViewCell.h"

#include <memory>

namespace ui {
class Layer;
}

namespace app {

// The base of the app's table cells: laid out in the value-1 style whatever style it is made
// with, a light grey selection, and a hairline along the bottom edge (lineLayer, held by the
// content view's layer; a subclass may take it away). Made in code or from a nib.
class VelmoBaseCell : public kd::KDTableViewCell {
    BASE_CLASS(VelmoBaseCell)
public:
    static constexpr long lineColor = 0xF0F0F0;

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    // The selection background and the hairline.
    virtual void initView();

    std::shared_ptr<ui::Layer> lineLayer() const { return m_lineLayer.lock(); }
    void setLineLayer(std::weak_ptr<ui::Layer> layer) { m_lineLayer = std::move(layer); }

    // Only an object that is not already the cell's reaches the superclass.
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Layer> m_lineLayer;
};

} // namespace app
