/*
 * Builds and fills the shared two-tile row. initWithStyle adds the two tiles the member makes at
 * their tileFrame positions. setObject collects the content view's tiles into m_tiles, hides each
 * one with its favourite button, and draws the row's deals into them in order. layoutSubviews and
 * prepareForReuse pass down to the tiles. The member hooks (rowDeals, asTile, partsOf, showDealAt)
 * decide the row kind and the drawing, and the dealtiles helpers do the shared picture and
 * favourite-mark work. m_tiles is refilled on each setObject, so resetFavoriteButton and
 * prepareForReuse act on the tiles of the row last filled.
 */
#include "app/deallists/QNTwoDealRowCell.h"

#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/QNDealListItemBaseView.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/NotificationCenter.h"

namespace app {

QNTwoDealRowCell::~QNTwoDealRowCell()
{
    // Unregisters the favourite-change observer that followFavorites may have added, so the
    // notification no longer reaches this cell once it is gone.
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

ui::Rect QNTwoDealRowCell::tileFrame(std::size_t index) const
{
    // Index 0 gives x 6 and index 1 gives x 163, which is 6 + 151 + 6; any index other than 0
    // lands at 163.
    return { index == 0 ? 6.0 : 163.0, 0, tileWidth, cellHeight() };
}

void QNTwoDealRowCell::followFavorites()
{
    dealtiles::followFavoriteChanges(*this, [this] { resetFavoriteButton(); });
}

void QNTwoDealRowCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, rowWidth, cellHeight() });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    // Exactly two tiles are made, each from the member's makeTile at its tileFrame.
    for (std::size_t index = 0; index < 2; ++index)
        contentView()->addSubview(makeTile(tileFrame(index)));
    // The base follows favourite changes in both cases; a grid row follows them only when made in
    // code.
    if (followsFavoriteChanges(Made::InCode))
        followFavorites();
}

void QNTwoDealRowCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    // No tiles are made here; setObject finds whatever tiles the archived content view holds
    // through asTile.
    VelmoBaseCell::initWithCoder(std::move(reuseIdentifier));
    if (followsFavoriteChanges(Made::FromArchive))
        followFavorites();
}

void QNTwoDealRowCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    setSelectedBackgroundView(nullptr);
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    auto row = rowDeals(item());
    // A row of another kind leaves the cell as the base drew it, and m_tiles keeps the tiles of
    // the previous fill.
    if (!row)
        return;
    // Every tile starts hidden with its favourite button, which lives in the content view
    // beside the tile; the deals below show theirs again.
    m_tiles.clear();
    for (auto const& view : contentView()->subviews()) {
        // Subviews that are not tiles of the member's kind are skipped, so m_tiles follows the
        // content view's subview order.
        auto tile = asTile(view);
        if (!tile)
            continue;
        tile->setHidden(true);
        if (auto favorite = partsOf(*tile).favorite)
            favorite->setHidden(true);
        m_tiles.push_back(std::move(tile));
    }
    // The member rebuilds its typed list here, so index n in showDealAt names the same tile as
    // m_tiles[n].
    tilesCollected(m_tiles);
    auto const& items = *row->items;
    // Deals beyond the tile count are dropped, and tiles beyond the deal count stay hidden; a row
    // with one deal shows only the first tile.
    for (std::size_t index = 0; index < items.size() && index < m_tiles.size(); ++index) {
        auto deal = items[index].objectAs<VelmoDealVo>();
        auto const& tile = m_tiles[index];
        // In a stopping row a null deal or the filler ends the loop, so every later tile stays
        // hidden; a grid row goes on and hands the null deal to showDealAt.
        if (stopsAtEmptyDeal() && (!deal || dealtiles::isFiller(*deal)))
            break;
        // The helper sets the picture view, favourite mark and data first; showDealAt then draws
        // the rest, with place sortId + index (sortId 10 gives 10 and 11).
        auto image = dealtiles::showDeal(*contentView(), partsOf(*tile), deal, defaultPicture());
        showDealAt(index, row->sortId + static_cast<int>(index), deal, *image);
        tile->setBackgroundColor(kd::colorWithHex(backgroundHex));
    }
    // The titles and the badges at their ends follow the deals' states.
    setNeedsLayout();
}

void QNTwoDealRowCell::resetFavoriteButton()
{
    // There is nothing to redraw when the cell holds no row of the member's kind.
    if (!rowDeals(item()))
        return;
    std::vector<DealTile> parts;
    for (auto const& tile : m_tiles)
        parts.push_back(partsOf(*tile));
    dealtiles::resetFavoriteMarks(parts);
}

void QNTwoDealRowCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    // Each tile is laid out at once, so titles and badges follow the state that setObject drew.
    for (auto const& view : contentView()->subviews()) {
        if (auto tile = asTile(view)) {
            tile->setNeedsLayout();
            tile->layoutIfNeeded();
        }
    }
}

void QNTwoDealRowCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    // Only tiles collected by the last setObject are reset.
    for (auto const& tile : m_tiles)
        tile->prepareForReuse();
}

} // namespace app
