/*
 * Builds the row's views from a registered nib factory, sizes each row from its item's height, and
 * hosts the item's own web view inside the info container. registerNib has to run before any
 * cell's initWithStyle loads the nib. The factory hands the views to the owner only when that
 * owner is a KDBEmbeddedWapCell. setObject swaps the hosted web view and layoutSubviews stretches
 * the container and content to the item's height.
 */
#include "app/web/embedded/KDBEmbeddedWapCell.h"

#include "app/web/embedded/KDBEmbeddedWapItem.h"
#include "platform/base/Value.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/WebView.h"

namespace app {

void KDBEmbeddedWapCell::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        // The content starts one point taller than the title; layoutSubviews later sets its height
        // to the title's height plus the item's.
        auto content = ui::View::create({ 0, 0, 320, titleHeight + 1 });
        content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        auto title = ui::View::create({ 0, 0, 320, titleHeight });
        title->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        auto info = ui::View::create({ 20, titleHeight, KDBEmbeddedWapItem::width, 1 });
        content->addSubview(title);
        content->addSubview(info);
        // For any other owner the views are still returned, but no cell keeps hold of them.
        if (auto cell = std::dynamic_pointer_cast<KDBEmbeddedWapCell>(owner)) {
            cell->setCustomContent(content);
            cell->setTitleView(title);
            cell->setInfoWebView(info);
        }
        return ui::NibRegistry::Objects { content };
    });
}

double KDBEmbeddedWapCell::tableViewRowHeightForObject(ui::TableView&, base::Value const& object)
{
    auto item = object.objectAs<KDBEmbeddedWapItem>();
    // An item 120 pt tall gives a 164 pt row; an object that is not an item gives just the 44 pt
    // title.
    return (item ? item->height() : 0) + titleHeight;
}

void KDBEmbeddedWapCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    KDTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // The cell holds the content strongly; the title and info views are held weakly and stay alive
    // as the content's subviews.
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    if (m_customContent)
        addSubview(m_customContent);
    setUserInteractionEnabled(false);
}

std::shared_ptr<KDBEmbeddedWapItem> KDBEmbeddedWapCell::embeddedItem() const
{
    return item().objectAs<KDBEmbeddedWapItem>();
}

void KDBEmbeddedWapCell::layoutSubviews()
{
    KDTableViewCell::layoutSubviews();
    auto shown = embeddedItem();
    auto info = infoWebView();
    auto title = titleView();
    if (!shown || !info || !m_customContent)
        return;
    auto frame = info->frame();
    frame.size.height = shown->height();
    info->setFrame(frame);
    auto content = m_customContent->frame();
    content.size.height = (title ? title->frame().height() : 0) + shown->height();
    m_customContent->setFrame(content);
}

void KDBEmbeddedWapCell::setObject(base::Value const& object)
{
    auto next = object.objectAs<KDBEmbeddedWapItem>();
    // The same item again returns early, so its web view is not detached and re-added.
    if (next && next == embeddedItem())
        return;
    KDTableViewCell::setObject(object);
    auto info = infoWebView();
    if (!info)
        return;
    // The subview list is copied because each removeFromSuperview changes it during the loop.
    for (auto const& view : std::vector(info->subviews()))
        view->removeFromSuperview();
    // A null item leaves the container empty.
    if (next)
        info->addSubview(next->webView());
}

} // namespace app
