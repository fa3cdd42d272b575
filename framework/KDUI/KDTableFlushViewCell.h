#pragma once

#include "framework/KDUI/KDTableViewBaseCell.h"

#include <memory>

namespace kd {

class KDTableViewItem;

// A cell that shows a whole view as its row, sized to the content view. Its object is a view,
// or a KDTableViewItem whose view it shows; giving it another view takes the previous one out,
// and a plain view drops the item of an earlier row.
// No selection style.
class KDTableFlushViewCell : public KDTableViewBaseCell {
    BASE_CLASS(KDTableFlushViewCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;

    std::shared_ptr<KDTableViewItem> const& item() const { return m_item; }
    std::shared_ptr<ui::View> const& view() const { return m_view; }

    // The item when there is one, else the view.
    base::Value object() const override;
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<KDTableViewItem> m_item;
    std::shared_ptr<ui::View> m_view;
};

} // namespace kd
