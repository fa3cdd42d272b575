#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>
#include <vector>

namespace app {

class QNHomeDealListItemView;

// A two-deal row for the home screen's deal list (nothing shows one yet): a QNHomeDealListItem's
// deals as two home tiles, the second hidden for the empty filler, with favourite marks that
// follow VelmoFavoriteDealDidChangeNotification. Unlike the brand deal rows it tags no tap
// target, shows only the hd5 picture, hides the sold count and the shop badge, and marks every
// deal it shows as an own-shop deal (sourceType 1) in the record itself. 252 points high; main
// thread only.
class QNHomeListCell : public VelmoBaseCell {
    BASE_CLASS(QNHomeListCell)
public:
    static constexpr double rowHeight = 252;
    static constexpr long backgroundHex = 0xF0F0F0;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~QNHomeListCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void resetFavoriteButton();
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::vector<std::shared_ptr<QNHomeDealListItemView>> const& itemViews() const { return m_itemViews; }
    void setItemViews(std::vector<std::shared_ptr<QNHomeDealListItemView>> views) { m_itemViews = std::move(views); }

private:
    void observeFavorites();

    std::vector<std::shared_ptr<QNHomeDealListItemView>> m_itemViews;
};

} // namespace app
