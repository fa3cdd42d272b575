#pragma once

#include "app/views/alerts/EFAlertView.h"
#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Control;
}

namespace app {

struct VelmoSoftVo;

// Shows the prompt for an app-update record and reports the user's choice. The owner keeps the
// util alive while its prompt is up (the prompt holds it weakly). Main thread only.
class KarvoUpdateUtil : public base::Object
    , public EFAlertViewDelegate {
    BASE_CLASS(KarvoUpdateUtil)
public:
    enum Choice {
        NothingToDo = 0,
        NeverAsk = 2,
        Update = 3,
    };
    using Callback = std::function<void(int choice)>;

    static std::shared_ptr<KarvoUpdateUtil> create() { return std::make_shared<KarvoUpdateUtil>(); }

    // A required update is always prompted ("立即升级" only); an offered one with "取消" and
    // "立即升级" and the "不再提示" box unless `neverAsk`; otherwise the callback gets 0 at once.
    void checkUpdate(std::shared_ptr<VelmoSoftVo> const& record, bool neverAsk, Callback callback);
    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;
    void neverAskBtnClicked(ui::Control& button);

    // Whether an update URL may be opened: https, or the app store's own scheme (the setting
    // "appStoreScheme").
    static bool isOpenableUpdateUrl(std::string const& url);

    Callback const& callbackBlock() const { return m_callbackBlock; }
    void setCallbackBlock(Callback callback) { m_callbackBlock = std::move(callback); }
    std::shared_ptr<EFAlertView> efAlertView() const { return m_efAlertView.lock(); }

private:
    void answer(int choice) const;

    Callback m_callbackBlock;
    std::weak_ptr<EFAlertView> m_efAlertView;
};

} // namespace app
