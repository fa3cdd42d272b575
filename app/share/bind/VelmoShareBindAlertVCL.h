#pragma once

#include "app/navigation/QNBaseVCL.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {
class Label;
}
namespace kd {
class KDImageView;
}

namespace app {

class VelmoRectangleBorderButton;

// The binding page's confirmation sheet: "unbind this account?" with the account's icon, rising
// from below the screen. Confirming runs finishBlock (account tag, sheet); cancelling takes the
// sheet down over 0.3 s. Once down, the sheet leaves its parent. Main thread only.
class VelmoShareBindAlertVCL : public QNBaseVCL {
    BASE_CLASS(VelmoShareBindAlertVCL)
public:
    using FinishBlock = std::function<void(int tag, std::shared_ptr<VelmoShareBindAlertVCL> const& sheet)>;
    static constexpr double sheetHeight = 260;
    static constexpr double animationDuration = 0.3;

    // {"tag": the account tag}.
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;

    void show();
    // Takes the sheet down at once.
    void dismissView();
    void okAction();
    void cancelAction();
    void disSelf(bool show, double duration);

    FinishBlock const& finishBlock() const { return m_finishBlock; }
    void setFinishBlock(FinishBlock block) { m_finishBlock = std::move(block); }
    std::int32_t shareTag() const { return m_shareTag; }
    double frameHeight() const { return m_frameHeight; }
    std::shared_ptr<ui::View> outView() const { return m_outView.lock(); }
    std::shared_ptr<ui::View> backgroundView() const { return m_backgroundView.lock(); }
    std::shared_ptr<kd::KDImageView> imageView() const { return m_imageView.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<VelmoRectangleBorderButton> okButton() const { return m_okButton.lock(); }
    std::shared_ptr<VelmoRectangleBorderButton> cancelButton() const { return m_cancelButton.lock(); }

private:
    void buildSceneViews();

    double m_frameHeight = sheetHeight;
    std::weak_ptr<ui::View> m_outView;
    std::weak_ptr<ui::View> m_backgroundView;
    std::weak_ptr<kd::KDImageView> m_imageView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<VelmoRectangleBorderButton> m_okButton;
    std::weak_ptr<VelmoRectangleBorderButton> m_cancelButton;
    FinishBlock m_finishBlock;
    std::int32_t m_shareTag = 0;
};

} // namespace app
