#pragma once

#include <memory>

namespace ui {
class BarItem;
class Toolbar;
}

// Toolbar items found and swapped by tag; the in-app browser swaps its reload and stop items this
// way. Main thread only.
namespace kd {

// The first of the toolbar's items with that tag; null when none has it.
std::shared_ptr<ui::BarItem> itemWithTag(ui::Toolbar const& toolbar, int tag);

// Puts `item` in place of the first item with that tag and gives the toolbar the new list, without
// animation. Nothing changes when no item has the tag.
void replaceItemWithTag(ui::Toolbar& toolbar, int tag, std::shared_ptr<ui::BarItem> item);

} // namespace kd
