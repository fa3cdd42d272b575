#pragma once

#include "app/views/list/VelmoMenuCell.h"

#include <memory>

namespace app {

class VelmoDealListItemView;

// The list row of one deal (a VelmoDealListItem): the item view on a swipe-menu cell whose
// option is the favourite button, drawn from the signed-in user's favourites and redrawn on
// every favourite change. Taps on the row and on the option go to the menu delegate (the deal
// list page). 99 points high. Made in code by the deal-list data sources; main thread only.
class VelmoDealListCell : public VelmoMenuCell {
    BASE_CLASS(VelmoDealListCell)
public:
    static constexpr double rowHeight = 99;
    static constexpr char const* favoriteImage = "bundle://favorite@2x.png";
    static constexpr char const* notFavoriteImage = "bundle://favorite_never@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~VelmoDealListCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    // The picture (made on first use, the shop badge on its corner), the deal drawn, the
    // favourite option.
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    void resetMenuButton() override;

    std::shared_ptr<VelmoDealListItemView> itemView() const { return m_itemView.lock(); }

private:
    std::weak_ptr<VelmoDealListItemView> m_itemView;
};

} // namespace app
