#pragma once

#include "framework/KDUI/KDTableViewCell.h"

#include <memory>

namespace kd {

class KDActivityLabel;

// A row that says something is loading: a grey spinner and the text of its KDLoadingItem in a
// white bordered box, inset from the cell's sides by the grouped-cell margin unless the row
// sits in a grouped table. No screen of the app shows one.
class KDLoadingCell : public KDTableViewCell {
    BASE_CLASS(KDLoadingCell)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;

    std::shared_ptr<KDActivityLabel> const& activityLabel() const { return m_activityLabel; }
    void setActivityLabel(std::shared_ptr<KDActivityLabel> label) { m_activityLabel = std::move(label); }

    // With a KDLoadingItem, its text goes to the label.
    void setObject(base::Value const& object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<KDActivityLabel> m_activityLabel;
};

} // namespace kd
