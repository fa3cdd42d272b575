#pragma once

#include "framework/KDUI/KDCollectionViewDataSource.h"

#include <memory>

namespace app {

// Told of every cell the data source hands out, before the grid shows it.
class VelmoCollectionView2DataSourceDelegate {
public:
    virtual ~VelmoCollectionView2DataSourceDelegate() = default;
    virtual void collectionViewWillDisplayCellForItemAtIndexPath(ui::CollectionView& collection, ui::CollectionViewCell& cell, ui::IndexPath path) = 0;
};

// The grid screens' data source: the toolkit's, reporting each cell to its delegate (held weakly).
class VelmoCollectionView2DataSource : public kd::KDCollectionViewDataSource {
    BASE_CLASS(VelmoCollectionView2DataSource)
public:
    static std::shared_ptr<VelmoCollectionView2DataSource> create(base::Array items = {}, base::Array sections = {})
    {
        return makeWith<VelmoCollectionView2DataSource>(std::move(items), std::move(sections));
    }

    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path) override;

    std::shared_ptr<VelmoCollectionView2DataSourceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoCollectionView2DataSourceDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::weak_ptr<VelmoCollectionView2DataSourceDelegate> m_delegate;
};

} // namespace app
