#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>
#include <vector>

namespace app {

class QNSpecialAreaDealListItemView;

// The row of the envelope deal area: a QNSpecialAreaItem's two deals as two tiles side by side
// on 0xF0F0F0, the right one hidden when the row holds one real deal. A tile's tap target is
// tagged with its deal's place in the reply page (the row's sortId + 0 or 1); the page attaches
// its action when the row is about to show. Favourite marks follow the app state each time the
// row is filled; a cell made from an archive also follows VelmoFavoriteDealDidChangeNotification.
// 252 points high. Made in code by QNSpecailAreaDataSource; main thread only.
class QNSpecialAreaListCell : public VelmoBaseCell {
    BASE_CLASS(QNSpecialAreaListCell)
public:
    static constexpr double rowHeight = 252;
    static constexpr long backgroundHex = 0xF0F0F0;
    static constexpr double tileWidth = 151;
    static constexpr char const* priceFormat = "红包价: ¥%@";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~QNSpecialAreaListCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void resetFavoriteButton();
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::vector<std::shared_ptr<QNSpecialAreaDealListItemView>> const& itemViews() const { return m_itemViews; }

private:
    std::vector<std::shared_ptr<QNSpecialAreaDealListItemView>> m_itemViews;
    // Kept for the layout; nothing is drawn in it.
    std::shared_ptr<ui::View> m_itemsBackgroundView;
};

} // namespace app
