/*
 * Archives table row items. The base class writes and reads nothing, and the view item adds its
 * caption and its view under fixed keys.
 */
#include "framework/KDUI/KDTableItem.h"

#include "platform/base/KeyedArchiver.h"
#include "platform/ui/View.h"

namespace kd {

void KDTableItem::encode(base::KeyedArchiver&) const
{
}

void KDTableItem::decode(base::KeyedUnarchiver&)
{
}

std::shared_ptr<KDTableViewItem> KDTableViewItem::itemWithCaption(std::optional<std::string> caption, std::shared_ptr<ui::View> view)
{
    auto item = std::make_shared<KDTableViewItem>();
    item->setCaption(std::move(caption));
    item->setView(std::move(view));
    return item;
}

void KDTableViewItem::encode(base::KeyedArchiver& archiver) const
{
    KDTableItem::encode(archiver);
    if (m_caption)
        archiver.encodeObject(*m_caption, "caption");
    if (m_view)
        archiver.encodeObject(m_view, "view");
}

void KDTableViewItem::decode(base::KeyedUnarchiver& unarchiver)
{
    KDTableItem::decode(unarchiver);
    // A stored caption that is not text leaves the current caption unchanged, while the view is
    // always assigned whatever the decode yields.
    if (auto caption = unarchiver.decodeObject("caption"); caption.isText())
        m_caption = caption.text();
    m_view = unarchiver.decodeObject("view").objectAs<ui::View>();
}

} // namespace kd
