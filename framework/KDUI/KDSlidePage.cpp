/*
 * Helpers the horizontal pagers share for their page controllers: finding a controller's page
 * protocol by a dynamic cast, finding and placing pages by index, turning a scroll offset into a
 * page and a fraction, and sending appearance messages without repeating them. None of them keeps
 * state; each works only on the controllers and numbers passed in.
 */
#include "framework/KDUI/KDSlidePage.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

std::shared_ptr<ui::ViewController> slidePageForIndex(std::vector<std::shared_ptr<ui::ViewController>> const& pages, int index)
{
    for (auto const& page : pages) {
        // A linear search where the first match wins; because a non-page controller reports -1,
        // asking for index -1 returns the first controller that is no page.
        if (slidePageIndex(page) == index)
            return page;
    }
    return nullptr;
}

bool placeSlidePage(std::shared_ptr<ui::ViewController> const& page, int index, ui::Rect frame)
{
    auto* protocol = slidePage(page);
    if (!protocol)
        return false;
    protocol->setIndex(index);
    page->view()->setFrame(frame);
    return true;
}

PagingPosition pagingPosition(double contentOffsetX, double pageWidth)
{
    // A pager without width is on its first page.
    if (!(pageWidth > 0))
        return { 0, 0 };
    // Example: offset -80 on 320-wide pages gives page 0 with part -0.25.
    if (contentOffsetX < 0)
        return { 0, static_cast<float>(contentOffsetX / pageWidth) };
    // The bound keeps a huge quotient within int. Example: offset 750 on 320-wide pages gives page
    // 2 with part (750 - 640) / 320 = 0.34375.
    int index = pageAt(contentOffsetX, pageWidth, std::numeric_limits<int>::max() - 1);
    return { index, static_cast<float>((contentOffsetX - index * pageWidth) / pageWidth) };
}

int pageAt(double x, double width, int count)
{
    // Example: x = -500 with width 320 floors to -2 and is clamped to -1.
    double const page = std::floor(x / width);
    if (std::isnan(page))
        return 0;
    return static_cast<int>(std::clamp(page, -1.0, static_cast<double>(count)));
}

bool isSameItem(base::Value const& a, base::Value const& b)
{
    // A value that is an object never equals one that is not.
    if (a.isObject() || b.isObject())
        return a.isObject() && b.isObject() && a.object() == b.object();
    return a == b;
}

void refreshSlidePageObject(std::shared_ptr<ui::ViewController> const& page, base::Value const& item)
{
    auto* hook = dynamic_cast<KDSlidePageObjectHook*>(page.get());
    auto* protocol = slidePage(page);
    // A page without the object hook is left alone, since its current item cannot be compared.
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
    // Will always precedes did, and both are sent unanimated.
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
