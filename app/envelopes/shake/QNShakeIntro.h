#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace ui {
class View;
}

namespace app {

class QNLauchRotateVCL;
class QNShakeFlowHost;

// The shake screen's first-run guidance: the intro after an install or an update (the rotating
// intro presented on the navigation for a tall screen, else the launch intro over the result
// mask), and the help mask over the tab container, made once per run until it has been tapped
// away (helpTipKey in the user defaults). Held by the shake screen, which it holds weakly; main
// thread only.
class QNShakeIntro : public base::Object {
    BASE_CLASS(QNShakeIntro)
public:
    static constexpr char const* helpTipKey = "QNHomeHelpTip";

    static std::shared_ptr<QNShakeIntro> create(std::weak_ptr<QNShakeFlowHost> host);
    // Forgets that the help mask was made in this run.
    static void resetForTesting();

    // The intro, unless this version has been seen; `tallScreen` picks the rotating one.
    void resetLaunchView(bool tallScreen);
    void showMaskView();
    // The help mask's tap: remembered, and the mask goes.
    void tapHomeMaskView();

    std::shared_ptr<ui::View> maskView() const { return m_maskView.lock(); }
    std::shared_ptr<QNLauchRotateVCL> const& lRotateVCL() const { return m_lRotateVCL; }

private:
    explicit QNShakeIntro(std::weak_ptr<QNShakeFlowHost> host)
        : m_host(std::move(host))
    {
    }

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::weak_ptr<ui::View> m_maskView;
    std::shared_ptr<QNLauchRotateVCL> m_lRotateVCL;
};

} // namespace app
