#pragma once

#include "framework/KDUI/KDTableViewCell.h"

#include <memory>

namespace app {

class KDBEmbeddedWapItem;

// The row of a KDBEmbeddedWapItem: a title area with, beneath it, a container that hosts the
// item's web view; the row is as tall as the item plus 44 pt. Its content comes from the nib
// "KDBEmbeddedWapCell"; the cell takes no touches. Main thread only.
class KDBEmbeddedWapCell : public kd::KDTableViewCell {
    BASE_CLASS(KDBEmbeddedWapCell)
public:
    static constexpr char const* nibName = "KDBEmbeddedWapCell";
    static constexpr double titleHeight = 44;

    static void registerNib();
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const& object);

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void layoutSubviews() override;
    // A new item's web view replaces whatever the container held; the same item again changes nothing.
    void setObject(base::Value const& object) override;

    std::shared_ptr<ui::View> const& customContent() const { return m_customContent; }
    void setCustomContent(std::shared_ptr<ui::View> view) { m_customContent = std::move(view); }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    void setTitleView(std::weak_ptr<ui::View> view) { m_titleView = std::move(view); }
    std::shared_ptr<ui::View> infoWebView() const { return m_infoWebView.lock(); }
    void setInfoWebView(std::weak_ptr<ui::View> view) { m_infoWebView = std::move(view); }

private:
    std::shared_ptr<KDBEmbeddedWapItem> embeddedItem() const;

    std::shared_ptr<ui::View> m_customContent;
    std::weak_ptr<ui::View> m_titleView;
    std::weak_ptr<ui::View> m_infoWebView;
};

} // namespace app
