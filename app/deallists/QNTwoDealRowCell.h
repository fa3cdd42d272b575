#pragma once

#include "app/deallists/DealTileRows.h"
#include "app/views/list/VelmoBaseCell.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kd {
class KDImageView;
}

namespace app {

class QNDealListItemBaseView;
struct VelmoDealVo;

// The base of the rows that show two deals side by side (grid rows, brand deal rows, the
// envelope deal area, home rows). It lays out the two halves (two tiles on 0xF0F0F0), fills them
// from the row record in order (the picture view and its default picture, the favourite mark,
// the deal as the tile's data, the tap target in front), keeps the favourite marks in step with
// VelmoFavoriteDealDidChangeNotification, and lays out and resets its tiles. A member names its
// row height, where its tiles stand, when it follows favourite changes and how a deal is drawn in
// its tile (texts, picture URL, tap tag). Tiles that show nothing are hidden, their favourite
// buttons too. Made in code by the data sources or from an archive; main thread only.
//
// NOTE: it has no registry name of its own (no BASE_CLASS): it is never made by name, and its
// members are registered with VelmoBaseCell as their parent.
class QNTwoDealRowCell : public VelmoBaseCell {
public:
    static constexpr long backgroundHex = 0xF0F0F0;
    static constexpr double rowWidth = 320;
    // The brand-tile rows' height and tile width; a grid row is lower, its tiles wider.
    static constexpr double rowHeight = 252;
    static constexpr double tileWidth = 151;

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    ~QNTwoDealRowCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void initWithCoder(std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    // Every tile's favourite images, from the current favourites.
    void resetFavoriteButton();
    void layoutSubviews() override;
    void prepareForReuse() override;

protected:
    // How the cell was made, for followsFavoriteChanges.
    enum class Made {
        InCode,
        FromArchive,
    };
    // The row record's deals and the place of its first deal in the reply page.
    struct RowDeals {
        std::shared_ptr<base::Object> row;
        base::Array const* items = nullptr;
        int sortId = 0;
    };

    virtual double cellHeight() const { return rowHeight; }
    // Two tiles of tileWidth at x 6 and 163, as high as the row.
    virtual ui::Rect tileFrame(std::size_t index) const;
    virtual bool followsFavoriteChanges(Made) const { return true; }
    // A grid row shows a missing deal as an empty tile; the others stop at the first tile that
    // holds no deal or the filler.
    virtual bool stopsAtEmptyDeal() const { return true; }
    // The row record behind `item`, if it is of the member's kind.
    virtual std::optional<RowDeals> rowDeals(base::Value const& item) const = 0;
    virtual std::shared_ptr<QNDealListItemBaseView> makeTile(ui::Rect frame) const = 0;
    virtual std::shared_ptr<QNDealListItemBaseView> asTile(std::shared_ptr<ui::View> const& view) const = 0;
    virtual DealTile partsOf(QNDealListItemBaseView& tile) const = 0;
    virtual char const* defaultPicture() const = 0;
    // The tiles of the row last filled, in order; a member keeps its own typed list of them.
    virtual void tilesCollected(std::vector<std::shared_ptr<QNDealListItemBaseView>> const& tiles) = 0;
    // Draws the deal in the tile at `index`, after its picture view, favourite mark and data are
    // set: the texts, the picture URL and whatever the member adds. `place` is the deal's place
    // in the reply page (the row's sortId + index), which tap targets carry as their tag. The
    // deal is null only in a row that does not stop at an empty deal.
    virtual void showDealAt(std::size_t index, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) = 0;

    std::vector<std::shared_ptr<QNDealListItemBaseView>> const& tiles() const { return m_tiles; }

private:
    void followFavorites();

    std::vector<std::shared_ptr<QNDealListItemBaseView>> m_tiles;
};

// The typed side of a two-deal row: tiles of kind Tile, row records of kind Row (a base::Object
// with `items` and `sortId`). A member derives from it and writes only what differs.
template<class Tile, class Row>
class QNTwoDealRowCellOf : public QNTwoDealRowCell {
public:
    std::vector<std::shared_ptr<Tile>> const& itemViews() const { return m_itemViews; }

protected:
    // Draws `deal` in `tile` (see showDealAt).
    virtual void showDeal(Tile& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) = 0;

    std::optional<RowDeals> rowDeals(base::Value const& item) const override
    {
        auto row = item.isObject() ? item.objectAs<Row>() : nullptr;
        if (!row)
            return std::nullopt;
        return RowDeals { row, &row->items, row->sortId };
    }
    std::shared_ptr<QNDealListItemBaseView> makeTile(ui::Rect frame) const override { return Tile::create(frame); }
    std::shared_ptr<QNDealListItemBaseView> asTile(std::shared_ptr<ui::View> const& view) const override { return std::dynamic_pointer_cast<Tile>(view); }
    DealTile partsOf(QNDealListItemBaseView& tile) const override { return static_cast<Tile&>(tile).dealTile(); }
    char const* defaultPicture() const override { return Tile::defaultPictureUrl; }
    void tilesCollected(std::vector<std::shared_ptr<QNDealListItemBaseView>> const& tiles) override
    {
        m_itemViews.clear();
        for (auto const& tile : tiles)
            m_itemViews.push_back(std::static_pointer_cast<Tile>(tile));
    }
    void showDealAt(std::size_t index, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) override
    {
        showDeal(*m_itemViews[index], place, deal, image);
    }

private:
    std::vector<std::shared_ptr<Tile>> m_itemViews;
};

} // namespace app
