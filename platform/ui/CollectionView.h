#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCells.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;
class CollectionViewCell;

// Where a collection's items come from. The counts and the cell are required.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&, IndexPath path) = 0;
};

// A collection's listener (also its scroll view's) and the flow layout's per-item answers; an
// unanswered size or inset (nullopt) takes the layout's own.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView&, CollectionViewCell&, IndexPath) { }
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, IndexPath) { }
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView&, IndexPath) { }
    virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, IndexPath) { return std::nullopt; }
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
};

// The flow layout: items left to right in rows, a new row when the next item would pass the
// right inset; rows are as tall as their tallest item. Sections follow each other downwards.
struct FlowLayout {
    Size itemSize { 50, 50 };
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
};

// A scrolling grid of items in sections, laid out by a flow layout, with virtual items as in a
// table view: reloadData() asks the counts and sizes at once, and the next layout pass asks a
// cell for each visible item in index order, then will-display for each; scrolling pools the cells of items that leave and brings
// in the ones that enter (cell, then will-display) in scroll order. The first layout pass loads
// the data when nobody has.
class CollectionView : public ScrollView {
    BASE_CLASS(CollectionView)
public:
    template<typename T>
    static std::shared_ptr<T> make(Rect frame, FlowLayout layout)
    {
        auto collection = std::make_shared<T>();
        collection->initWithFrame(frame, layout);
        return collection;
    }
    static std::shared_ptr<CollectionView> create(Rect frame = {}, FlowLayout layout = {}) { return make<CollectionView>(frame, layout); }
    void initWithFrame(Rect frame) override { initWithFrame(frame, FlowLayout {}); }
    virtual void initWithFrame(Rect frame, FlowLayout layout);

    FlowLayout const& layout() const { return m_layout; }
    void setLayout(FlowLayout layout);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { m_dataSource = std::move(dataSource); }
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return m_collectionDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }

    // `className` must be registered with the class registry as a CollectionViewCell.
    void registerClass(std::string const& className, std::string const& identifier);
    // A pooled cell after its prepare-for-reuse, else a new cell of the registered class; null
    // (and logged) when nothing is registered for the identifier.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(std::string const& identifier, IndexPath path);

    void reloadData();
    int numberOfSections() const { return static_cast<int>(m_frames.size()); }
    int numberOfItemsInSection(int section) const;
    Rect frameForItemAtIndexPath(IndexPath path) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath path) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForCell(CollectionViewCell const* cell) const;

    void selectItemAtIndexPath(std::optional<IndexPath> path, bool animated);
    void deselectItemAtIndexPath(IndexPath path, bool animated);
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void scrollToItemAtIndexPath(IndexPath path, bool animated);

    // Test hooks: bring an item on screen; tap an item (should-select, then did-select).
    void displayItem(IndexPath path);
    void tapItem(IndexPath path);

    void layoutSubviews() override;

protected:
    void offsetDidChange() override;
    void sizeDidChange() override;

private:
    bool isValid(IndexPath path) const;
    void computeLayout();
    void tile(bool reload);
    // Makes the cells a reload left due.
    void finishReload();
    std::shared_ptr<CollectionViewCell> makeCell(CollectionViewDataSource* source, IndexPath path);

    FlowLayout m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_collectionDelegate;
    bool m_allowsSelection = true;
    std::map<std::string, std::string> m_registered;
    bool m_loaded = false;
    // Cells are due at the next layout pass.
    bool m_reloadPending = false;
    bool m_tiling = false;
    std::vector<std::vector<Rect>> m_frames;
    VisibleCells<CollectionViewCell> m_visible;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> m_pool;
    std::optional<IndexPath> m_selected;
};

} // namespace ui
