#include "framework/KDUI/KDTableFlushViewCell.h"

#include "framework/KDUI/KDTableItem.h"

namespace kd {

void KDTableFlushViewCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    KDTableViewBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableCellSelectionStyle::None);
}

base::Value KDTableFlushViewCell::object() const
{
    if (m_item)
        return base::Value(m_item);
    if (m_view)
        return base::Value(m_view);
    return {};
}

void KDTableFlushViewCell::setObject(base::Value const& object)
{
    std::shared_ptr<base::Object> shown = object.isObject() ? object.object() : nullptr;
    if (shown == std::static_pointer_cast<base::Object>(m_view) || shown == std::static_pointer_cast<base::Object>(m_item))
        return;
    if (m_view)
        m_view->removeFromSuperview();
    if (auto view = std::dynamic_pointer_cast<ui::View>(shown)) {
        // A plain view row has no item: one kept from an earlier row would be answered as this
        // row's object, and the cell, reused for that item's row, would keep this view.
        m_item.reset();
        m_view = view;
    } else if (auto item = std::dynamic_pointer_cast<KDTableViewItem>(shown)) {
        m_item = item;
        m_view = item->view();
    }
    // NOTE: any other object (nil on reuse among them) puts the current view back.
    if (m_view)
        contentView()->addSubview(m_view);
}

void KDTableFlushViewCell::layoutSubviews()
{
    KDTableViewBaseCell::layoutSubviews();
    if (m_view)
        m_view->setFrame(contentView()->bounds());
}

} // namespace kd
