/*
 * Style, scroll position and separator choices for tables.
 */
#pragma once

namespace ui {

enum class TableViewStyle { Plain,
    Grouped };

enum class TableScrollPosition { None,
    Top,
    Middle,
    Bottom };

enum class TableSeparatorStyle { None,
    SingleLine,
    SingleLineEtched };

} // namespace ui
