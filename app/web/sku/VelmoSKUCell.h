#pragma once

#include "framework/KDUI/KDTableViewCell.h"

#include <memory>
#include <vector>

namespace ui {
class Label;
class GestureRecognizer;
}

namespace app {

class VelmoSKUCellDelegate;
struct VelmoSKUItem;

// The row of one variant dimension: the dimension's name as title and its values as chips that
// flow into rows 280 pt wide. A chosen value is red, a value that can be chosen grey with a
// border, one that cannot be chosen pale and takes no taps. Its views come from the nib
// "VelmoSKUCell". Main thread only.
class VelmoSKUCell : public kd::KDTableViewCell {
    BASE_CLASS(VelmoSKUCell)
public:
    static constexpr char const* nibName = "VelmoSKUCell";
    static constexpr double titleHeight = 44;
    static constexpr double lineHeight = 1;
    static constexpr double rowWidth = 280;
    static constexpr double rowStart = 20;
    static constexpr double chipSpacing = 20;
    static constexpr double fontSize = 17;

    static void registerNib();
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const& object);

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    void propertyTapped(ui::GestureRecognizer& tap);

    std::shared_ptr<VelmoSKUItem> skuItem() const;
    std::shared_ptr<VelmoSKUCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoSKUCellDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<ui::View> const& customContent() const { return m_customContent; }
    void setCustomContent(std::shared_ptr<ui::View> view) { m_customContent = std::move(view); }
    std::shared_ptr<ui::Label> skuTitle() const { return m_skuTitle.lock(); }
    void setSkuTitle(std::weak_ptr<ui::Label> label) { m_skuTitle = std::move(label); }
    std::shared_ptr<ui::View> skuContentView() const { return m_skuContentView.lock(); }
    void setSkuContentView(std::weak_ptr<ui::View> view) { m_skuContentView = std::move(view); }
    std::shared_ptr<ui::View> seperateLine() const { return m_seperateLine.lock(); }
    void setSeperateLine(std::weak_ptr<ui::View> view) { m_seperateLine = std::move(view); }

private:
    std::weak_ptr<VelmoSKUCellDelegate> m_delegate;
    std::shared_ptr<ui::View> m_customContent;
    std::weak_ptr<ui::Label> m_skuTitle;
    std::weak_ptr<ui::View> m_skuContentView;
    std::weak_ptr<ui::View> m_seperateLine;
};

} // namespace app
