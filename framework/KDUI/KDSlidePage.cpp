#include "framework/KDUI/KDSlidePage.h"

#include "platform/ui/ViewController.h"

namespace kd {

KDSlidePage* slidePage(std::shared_ptr<ui::ViewController> const& page)
{
    return dynamic_cast<KDSlidePage*>(page.get());
}

int slidePageIndex(std::shared_ptr<ui::ViewController> const& page)
{
    auto* protocol = slidePage(page);
    return protocol ? protocol->index() : -1;
}

bool isSameItem(base::Value const& a, base::Value const& b)
{
    if (a.isObject() || b.isObject())
        return a.isObject() && b.isObject() && a.object() == b.object();
    return a == b;
}

void refreshSlidePageObject(std::shared_ptr<ui::ViewController> const& page, base::Value const& item)
{
    auto* hook = dynamic_cast<KDSlidePageObjectHook*>(page.get());
    auto* protocol = slidePage(page);
    if (!hook || !protocol || isSameItem(hook->getObject(), item))
        return;
    protocol->setObject(item);
}

} // namespace kd

namespace kd {

void slidePageAppear(std::shared_ptr<ui::ViewController> const& page)
{
    if (!page || page->isVisible())
        return;
    page->notifyWillAppear(/*animated=*/false);
    page->notifyDidAppear(/*animated=*/false);
}

void slidePageDisappear(std::shared_ptr<ui::ViewController> const& page)
{
    if (!page || !page->isVisible())
        return;
    page->notifyWillDisappear(/*animated=*/false);
    page->notifyDidDisappear(/*animated=*/false);
}

} // namespace kd
