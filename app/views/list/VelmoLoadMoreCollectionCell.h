#pragma once

#include "framework/KDUI/KDCollectionViewCell.h"

#include <memory>

namespace app {

class VelmoActivityLabel;

// The grid cell of a VelmoLoadMoreItem, as the table's VelmoLoadMoreCell: the app's spinner and
// a text across the cell, the spinner running while the item is loading. Registered with the
// class registry, so a grid can make it for its identifier. Main thread only.
class VelmoLoadMoreCollectionCell : public kd::KDCollectionViewCell {
    BASE_CLASS(VelmoLoadMoreCollectionCell)
public:
    static std::optional<std::string> kdIdentifier() { return "VelmoLoadMoreCollectionCell"; }

    void initWithFrame(ui::Rect frame) override;

    std::shared_ptr<VelmoActivityLabel> const& activityLabel() const { return m_activityLabel; }
    void setActivityLabel(std::shared_ptr<VelmoActivityLabel> label) { m_activityLabel = std::move(label); }

    void layoutSubviews() override;
    void setObject(base::Value const& object) override;
    void prepareForReuse() override;

private:
    std::shared_ptr<VelmoActivityLabel> m_activityLabel;
};

} // namespace app
