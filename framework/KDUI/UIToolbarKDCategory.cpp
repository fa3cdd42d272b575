/*
 * Finds and swaps toolbar items by tag with one shared search that skips null items and stops at
 * the first match.
 */
#include "framework/KDUI/UIToolbarKDCategory.h"

#include "platform/ui/BarItem.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace kd {

namespace {

template<typename Items>
auto firstWithTag(Items& items, int tag)
{
    return std::find_if(items.begin(), items.end(), [tag](auto const& item) { return item && item->tag() == tag; });
}

} // namespace

std::shared_ptr<ui::BarItem> itemWithTag(ui::Toolbar const& toolbar, int tag)
{
    auto const& items = toolbar.items();
    auto found = firstWithTag(items, tag);
    return found == items.end() ? nullptr : *found;
}

void replaceItemWithTag(ui::Toolbar& toolbar, int tag, std::shared_ptr<ui::BarItem> item)
{
    // Edits a copy of the list, then hands the whole list back so the toolbar takes the change.
    auto items = toolbar.items();
    auto found = firstWithTag(items, tag);
    if (found == items.end())
        return;
    *found = std::move(item);
    toolbar.setItems(std::move(items), /*animated=*/false);
}

} // namespace kd
