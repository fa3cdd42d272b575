#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>
#include <vector>

namespace app {

class QNBrandDealListItemView;

// The row of a brand's deal list: a QNBrandDealListItem's two deals as two brand tiles, the
// second hidden when the row holds one real deal, each with its favourite mark, which follows
// VelmoFavoriteDealDidChangeNotification while the cell exists. A tile's tap target is tagged
// with its deal's place in the reply page (sortId, + 1 for the second). 252 points high. Made
// with its two tiles by the brand lists' data source; main thread only.
class QNBrandListCell : public VelmoBaseCell {
    BASE_CLASS(QNBrandListCell)
public:
    static constexpr double rowHeight = 252;
    static constexpr long backgroundHex = 0xF0F0F0;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~QNBrandListCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void resetFavoriteButton();
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::vector<std::shared_ptr<QNBrandDealListItemView>> const& itemViews() const { return m_itemViews; }
    void setItemViews(std::vector<std::shared_ptr<QNBrandDealListItemView>> views) { m_itemViews = std::move(views); }

private:
    void observeFavorites();

    std::vector<std::shared_ptr<QNBrandDealListItemView>> m_itemViews;
};

} // namespace app
