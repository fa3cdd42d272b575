#pragma once

#include "app/views/list/VelmoBorderCell.h"

#include <memory>
#include <vector>

namespace ui {
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

// The QQ row of the binding page: the three services one QQ sign-in serves, each with its icon
// and name, and the binding state. Made in code; 132 high.
class VelmoShareBindQQCell : public VelmoBorderCell {
    BASE_CLASS(VelmoShareBindQQCell)
public:
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return 132; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    // The three pictures unset and the three names cleared.
    void prepareForReuse() override;

    std::shared_ptr<kd::KDImageView> imageView1() const { return m_imageView1.lock(); }
    std::shared_ptr<kd::KDImageView> imageView2() const { return m_imageView2.lock(); }
    std::shared_ptr<kd::KDImageView> imageView3() const { return m_imageView3.lock(); }
    std::shared_ptr<ui::Label> label1() const { return m_label1.lock(); }
    std::shared_ptr<ui::Label> label2() const { return m_label2.lock(); }
    std::shared_ptr<ui::Label> label3() const { return m_label3.lock(); }
    std::shared_ptr<ui::Label> bindLabel() const { return m_bindLabel.lock(); }
    std::vector<std::shared_ptr<kd::KDImageView>> const& imageViews() const { return m_imageViews; }
    std::vector<std::shared_ptr<ui::Label>> const& labels() const { return m_labels; }

private:
    std::weak_ptr<kd::KDImageView> m_imageView1;
    std::weak_ptr<kd::KDImageView> m_imageView2;
    std::weak_ptr<kd::KDImageView> m_imageView3;
    std::weak_ptr<ui::Label> m_label1;
    std::weak_ptr<ui::Label> m_label2;
    std::weak_ptr<ui::Label> m_label3;
    std::weak_ptr<ui::Label> m_bindLabel;
    std::vector<std::shared_ptr<kd::KDImageView>> m_imageViews;
    std::vector<std::shared_ptr<ui::Label>> m_labels;
};

} // namespace app
