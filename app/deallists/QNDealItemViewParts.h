#pragma once

#include <memory>

namespace base {
class Object;
}
namespace ui {
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

struct VelmoDealVo;

// What an item view that shows one deal offers the deal drawing rule: its labels, its state
// pictures and the deal it holds. The deal-list item views and the brand item views both answer
// it; any outlet may be missing (a message to nil does nothing).
class QNDealItemViewParts {
public:
    virtual ~QNDealItemViewParts() = default;

    virtual std::shared_ptr<ui::Label> titleLabel() const = 0;
    virtual std::shared_ptr<ui::Label> priceLabel() const = 0;
    // Struck through.
    virtual std::shared_ptr<ui::Label> marketPriceLabel() const = 0;
    virtual std::shared_ptr<ui::Label> postLabel() const = 0;
    virtual std::shared_ptr<ui::Label> pointLabel() const = 0;
    virtual std::shared_ptr<ui::Label> discountLabel() const = 0;
    virtual std::shared_ptr<ui::Label> soldCountLabel() const = 0;
    // The state text over the state picture.
    virtual std::shared_ptr<ui::Label> tipLabel() const = 0;
    virtual std::shared_ptr<ui::Label> tipPrivilegeLabel() const = 0;
    // The shop badge.
    virtual std::shared_ptr<kd::KDImageView> tianMaoImageView() const = 0;
    // Not begun, sold out or ended.
    virtual std::shared_ptr<kd::KDImageView> soldOutImageView() const = 0;
    virtual std::shared_ptr<kd::KDImageView> todayImageView() const = 0;
    virtual std::shared_ptr<kd::KDImageView> privilegeImageView() const = 0;
    virtual void setUserData(std::shared_ptr<base::Object> data) = 0;
};

// The two looks of the drawing rule: the deal-list cells' and the brand and area cells'.
enum class QNDealItemLook {
    DealList,
    Brand,
};

// Fills the item view from the deal: title, prices, tags, discount, shop badge, the deal's state
// (not begun, mobile-only, today's, sold out, ended) and the number sold. The state text reads
// "未开始" or "已抢光" (sold out wins), and "已结束" only when neither applies.
void resetDealItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal, QNDealItemLook look);

} // namespace app
