#pragma once

#include "app/views/list/VelmoBorderCell.h"

#include <memory>

namespace ui {
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

// A one-network row of the binding page: icon, the network's name and the binding state.
// Made in code; 44 high.
class VelmoShareBindCell : public VelmoBorderCell {
    BASE_CLASS(VelmoShareBindCell)
public:
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return 44; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;

    std::shared_ptr<kd::KDImageView> leftImageView() const { return m_leftImageView.lock(); }
    std::shared_ptr<ui::Label> leftLabel() const { return m_leftLabel.lock(); }
    std::shared_ptr<ui::Label> bindLabel() const { return m_bindLabel.lock(); }

private:
    std::weak_ptr<kd::KDImageView> m_leftImageView;
    std::weak_ptr<ui::Label> m_leftLabel;
    std::weak_ptr<ui::Label> m_bindLabel;
};

} // namespace app
