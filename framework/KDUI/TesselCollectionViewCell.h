#pragma once

#include "platform/base/Value.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <type_traits>

namespace kd {

class TesselCollectionView;

// The base cell of the waterfall view. Data sources fill it with collectionViewFillCellWithObject
// after taking it from the view's idle cells (or making a new one). A subclass with its own pool
// hides kdIdentifier() and overrides reuseIdentifier() to return it. The collection view is weak.
// Main thread only.
class TesselCollectionViewCell : public ui::View {
    BASE_CLASS(TesselCollectionViewCell)
public:
    static std::shared_ptr<TesselCollectionViewCell> create(ui::Rect frame = {}) { return make<TesselCollectionViewCell>(frame); }

    // Class operations: the height a cell needs for `object` (0 here) and its pool's identifier.
    static double rowHeightForObject(base::Value const& object, double columnWidth);
    static std::string kdIdentifier() { return "TesselCollectionViewCell"; }
    // The identifier of this cell's class.
    virtual std::string reuseIdentifier() const { return kdIdentifier(); }
    // Called when the cell goes back to the idle cells.
    virtual void prepareForReuse() { }
    virtual void collectionViewFillCellWithObject(std::shared_ptr<TesselCollectionView> const& collectionView, base::Value object, int index);

    std::shared_ptr<TesselCollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(std::weak_ptr<TesselCollectionView> view) { m_collectionView = std::move(view); }
    base::Value const& object() const { return m_object; }
    void setObject(base::Value object) { m_object = std::move(object); }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    base::Value m_object;
    std::weak_ptr<TesselCollectionView> m_collectionView;
    int m_index = 0;
};

// A waterfall cell class as a data source answers it for an object: its name, its row height
// and a way to make one in code. One descriptor per class, made on first use by
// tesselCellClass<T>(); the height is T's static member, so a class that doesn't hide it
// answers its parent's.
struct TesselCellClass {
    std::string name;
    double (*rowHeightForObject)(base::Value const&, double) = nullptr;
    std::shared_ptr<TesselCollectionViewCell> (*make)() = nullptr;
};

template<typename T>
TesselCellClass const& tesselCellClass()
{
    static_assert(std::is_base_of_v<TesselCollectionViewCell, T>);
    static TesselCellClass const descriptor { T::staticClassName(), &T::rowHeightForObject,
        []() -> std::shared_ptr<TesselCollectionViewCell> { return ui::View::make<T>(ui::Rect {}); } };
    return descriptor;
}

} // namespace kd
