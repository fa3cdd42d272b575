#pragma once

#include "framework/KDUI/TesselCollectionView.h"
#include "framework/KDUI/TesselCollectionViewCell.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

namespace app {

// Feeds a waterfall view from a list of objects, one cell per object. Each object's cell class
// comes from collectionViewCellClassForObject (subclasses answer their own); its row height
// fills the view's column width. Cells are taken from the view's idle base cells when it has
// one, else made of the object's class, and filled with the object. Main thread only.
class VelmoCollectionViewDataSource : public base::Object
    , public kd::TesselCollectionViewDataSource {
    BASE_CLASS(VelmoCollectionViewDataSource)
public:
    static std::shared_ptr<VelmoCollectionViewDataSource> create(base::Array items = {})
    {
        auto source = std::make_shared<VelmoCollectionViewDataSource>();
        source->m_items = std::move(items);
        return source;
    }

    // The object at the index, or nil past the end of the list.
    base::Value collectionViewObjectForRowAtIndexPath(kd::TesselCollectionView& view, int index);
    virtual kd::TesselCellClass const& collectionViewCellClassForObject(kd::TesselCollectionView& view, base::Value const& object);

    int numberOfViewsInCollectionView(kd::TesselCollectionView& view) override;
    std::shared_ptr<ui::View> collectionViewCellForRowAtIndex(kd::TesselCollectionView& view, int index) override;
    double collectionViewHeightForRowAtIndex(kd::TesselCollectionView& view, int index) override;

    base::Array& items() { return m_items; }
    void setItems(base::Array items) { m_items = std::move(items); }

private:
    base::Array m_items;
};

} // namespace app
