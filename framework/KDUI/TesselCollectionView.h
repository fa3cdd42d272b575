#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kd {

class TesselCollectionView;

// Supplies the waterfall's cells and their heights.
class TesselCollectionViewDataSource {
public:
    virtual ~TesselCollectionViewDataSource() = default;
    virtual int numberOfViewsInCollectionView(TesselCollectionView& view) = 0;
    virtual std::shared_ptr<ui::View> collectionViewCellForRowAtIndex(TesselCollectionView& view, int index) = 0;
    virtual double collectionViewHeightForRowAtIndex(TesselCollectionView& view, int index) = 0;
};

// Hears of taps on cells (optional).
class TesselCollectionViewDelegate {
public:
    virtual ~TesselCollectionViewDelegate() = default;
    virtual void collectionViewDidSelectCellAtIndex(TesselCollectionView&, std::shared_ptr<ui::View> const&, int) { }
};

// A vertical waterfall grid: cells of varying height in equal-width columns, each cell going into
// the shortest column, with an optional header above and footer below. Every cell's rectangle is
// worked out at relayout; only the cells near the visible band are on screen, the others wait in
// idle sets by reuse identifier. The owner sets both column counts to at least 1 before the first
// relayout with cells. The data source and delegate are weak. Main thread only.
class TesselCollectionView : public ui::ScrollView
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(TesselCollectionView)
public:
    static constexpr char const* didRelayoutNotification = "kTesselCollectionViewDidRelayoutNotification";

    static std::shared_ptr<TesselCollectionView> create(ui::Rect frame = {}) { return make<TesselCollectionView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

    double viewGap() const { return m_viewGap; }
    void setViewGap(double gap) { m_viewGap = gap; }
    std::shared_ptr<ui::View> const& headerView() const { return m_headerView; }
    void setHeaderView(std::shared_ptr<ui::View> view) { m_headerView = std::move(view); }
    std::shared_ptr<ui::View> const& footerView() const { return m_footerView; }
    void setFooterView(std::shared_ptr<ui::View> view) { m_footerView = std::move(view); }
    double colWidth() const { return m_colWidth; }
    int numCols() const { return m_numCols; }
    int numColsPortrait() const { return m_numColsPortrait; }
    void setNumColsPortrait(int count) { m_numColsPortrait = count; }
    int numColsLandscape() const { return m_numColsLandscape; }
    void setNumColsLandscape(int count) { m_numColsLandscape = count; }
    double offsetThreshold() const { return m_offsetThreshold; }
    void setOffsetThreshold(double threshold) { m_offsetThreshold = threshold; }
    int orientation() const { return m_orientation; }
    std::shared_ptr<TesselCollectionViewDelegate> collectionViewDelegate() const { return m_delegate.lock(); }
    void setCollectionViewDelegate(std::weak_ptr<TesselCollectionViewDelegate> listener) { m_delegate = std::move(listener); }
    std::shared_ptr<TesselCollectionViewDataSource> collectionViewDataSource() const { return m_dataSource.lock(); }
    void setCollectionViewDataSource(std::weak_ptr<TesselCollectionViewDataSource> source) { m_dataSource = std::move(source); }
    // Index -> the cell on screen.
    std::map<int, std::shared_ptr<ui::View>> const& visibleViews() const { return m_visibleViews; }
    // Index -> the rectangle worked out for that cell at the last relayout.
    std::map<int, ui::Rect> const& indexToRectMap() const { return m_indexToRectMap; }
    // Identifier -> idle cells.
    std::map<std::string, std::vector<std::shared_ptr<ui::View>>> const& reuseableViews() const { return m_reuseableViews; }

    void reloadData() { relayoutViews(); }
    void layoutSubviews() override;
    void relayoutViews();
    void removeAndAddCellsIfNecessary();

    // Any idle cell of that identifier, taken out of the idle set; null when there is none.
    std::shared_ptr<ui::View> dequeueReusableViewForIdentifier(std::string const& identifier);
    template<typename Cell>
    std::shared_ptr<Cell> dequeueReusableViewForClass()
    {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableViewForIdentifier(Cell::kdIdentifier()));
    }
    void enqueueReusableView(std::shared_ptr<ui::View> const& view);

    void didSelectView(ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Touch& touch) override;

protected:
    void offsetDidChange() override;

private:
    void initContent();
    // The index whose rectangle is `view`'s frame (the last one when several match).
    std::optional<int> indexForView(ui::View const& view) const;
    // Whether `touched` is of exactly the class of the cell shown for `cell`'s rectangle.
    bool isTapOnCell(ui::View const& cell, ui::View const* touched) const;

    double m_viewGap = 8.0;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::View> m_footerView;
    double m_colWidth = 0;
    int m_numCols = 0;
    int m_numColsPortrait = 0;
    int m_numColsLandscape = 0;
    std::weak_ptr<TesselCollectionViewDelegate> m_delegate;
    std::weak_ptr<TesselCollectionViewDataSource> m_dataSource;
    std::map<std::string, std::vector<std::shared_ptr<ui::View>>> m_reuseableViews;
    std::map<int, std::shared_ptr<ui::View>> m_visibleViews;
    double m_lastOffset = 0;
    double m_offsetThreshold = 0;
    double m_lastWidth = 0;
    int m_orientation = 1;
    std::map<int, ui::Rect> m_indexToRectMap;
};

} // namespace kd
