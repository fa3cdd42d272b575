#pragma once

#include "app/views/list/VelmoBaseCell.h"

#include <memory>

namespace app {

class VelmoActivityLabel;

// The table cell of a VelmoLoadMoreItem: the app's spinner and a text across the whole row, the
// spinner running while the item is loading. A grey selection and no bottom hairline. Row
// height 44. Made in code by the data sources; main thread only.
class VelmoLoadMoreCell : public VelmoBaseCell {
    BASE_CLASS(VelmoLoadMoreCell)
public:
    static constexpr char const* initialText = "正在加载...";

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;

    std::shared_ptr<VelmoActivityLabel> const& activityLabel() const { return m_activityLabel; }
    void setActivityLabel(std::shared_ptr<VelmoActivityLabel> label) { m_activityLabel = std::move(label); }

    // Shows the item: its text when it has one, the spinner running while it loads.
    void layoutSubviews() override;
    void setObject(base::Value const& object) override;
    // A reused cell shows no running spinner until its new item is laid out.
    void prepareForReuse() override;

private:
    std::shared_ptr<VelmoActivityLabel> m_activityLabel;
};

} // namespace app
