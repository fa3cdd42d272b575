#pragma once

#include "app/navigation/QNBaseVCL.h"
#include "app/navigation/QNForwardPages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Control;
}

namespace app {

class VelmoShareModel;

// The sheet in which the user picks where to share (WeChat chat, WeChat moments, QQ friend,
// QZone), sliding up from the bottom over the opener's page. The opener adds it as a child
// controller, gives it the record ("shareVo" of the page parameters, or preSendBlock at the tap)
// and hears the outcome through finishBlock (tag, status, picker):
//   0  the channel reported the share done, or QQ returned "error=0";
//   1  QZone: the QQ account is signed in (the opener goes on to the share edit page), or QQ
//      returned "error=-4" (cancelled);
//   2  anything else that ends the share: a failure, a result without a message, another QQ
//      return.
// A result's message is shown as a success or a failure by what the channel reported; QQ's
// return shows nothing. Only a done share reports 0, so an opener that rewards a share rewards
// only real ones. Sends and sign-in failures that leave nothing to close
// keep the sheet up; results with "hideLoading" are interim and end nothing.
//
// WeChat and QQ-friend shares go out from here through the sheet's own channel models; a QQ
// share's outcome comes back with QQ's return (VelmoAppHandlerQQMessageDidResponseNotification),
// which every picker alive hears, reported as tag 2232. Main thread only.
class VelmoShareSelectVCL : public QNBaseVCL
    , public QNForwardSharePicker {
    BASE_CLASS(VelmoShareSelectVCL)
public:
    using FinishBlock = std::function<void(int tag, int status, std::shared_ptr<ui::ViewController> const& picker)>;
    using PreSendBlock = std::function<base::Value(int tag, std::shared_ptr<ui::ViewController> const& picker)>;

    static constexpr double sheetHeight = 180;
    static constexpr double animationDuration = 0.3;
    // The delay between a send's result and the finish.
    static constexpr double finishDelay = 2.0;

    ~VelmoShareSelectVCL() override;

    void initWithParams(base::Value const& params) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    // Keeps the parameters and makes a new set of channels; the parameters go with every send.
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // The base page's layout from system 7, with the sheet's own red 20-point strip at the top.
    void qnResetStyleForIOS7() override;

    // Frames the page over the screen and brings the sheet up.
    void show() override;
    // Takes the sheet down without removing the page (the opener removes it).
    void dismissView() override;
    void cancelHandler();
    // The action of every channel button.
    void handleShare(ui::Control& button);
    // Moves the sheet in or out; the motion always takes 0.3 s.
    virtual void disSelf(bool show, double duration);

    // The share forwarder's view of the picker.
    void setFinishCallBack(QNForwardSharePicker::FinishCallBack callBack) override;
    void setGoBackCallBack(std::function<void()>) override { }
    void setPreSendCallBack(QNForwardSharePicker::PreSendCallBack callBack) override { setPreSendBlock(std::move(callBack)); }

    FinishBlock const& finishBlock() const { return m_finishBlock; }
    void setFinishBlock(FinishBlock block) { m_finishBlock = std::move(block); }
    PreSendBlock const& preSendBlock() const { return m_preSendBlock; }
    void setPreSendBlock(PreSendBlock block) { m_preSendBlock = std::move(block); }
    std::shared_ptr<ui::Button> cancelButton() const { return m_cancelButton.lock(); }
    std::shared_ptr<ui::View> outView() const { return m_outView.lock(); }
    std::shared_ptr<ui::View> backgroundView() const { return m_backgroundView.lock(); }
    std::shared_ptr<VelmoShareModel> const& shareModel() const { return m_shareModel; }
    std::vector<std::shared_ptr<ui::Button>> const& buttons() const { return m_buttons; }
    double frameHeight() const { return m_frameHeight; }
    std::int32_t selectedShareToTag() const { return m_selectedShareToTag; }

protected:
    // Makes the scene's outlets (the sheet, its panel and the cancel button) once.
    virtual void buildSceneViews();
    virtual void layoutCancelBtn();
    void createShareButtons();
    // The result's message, as a success when the channel reported the share done (`done`).
    void showSendCompletionTip(base::Value const& result, bool done);
    // Reports a finished send: 0 when it was done and carries a message, else 2.
    void finishCallback(base::Value const& result, bool done);
    void callFinish(int tag, int status);
    // QQ's return after a share.
    virtual void qqNote(base::Notification const& notification);
    void setOutView(std::shared_ptr<ui::View> const& view) { m_outView = view; }

private:
    void observeQQReplies();
    void send(base::Value const& params);
    void writeLog(int tag);

    std::weak_ptr<ui::Button> m_cancelButton;
    std::weak_ptr<ui::View> m_outView;
    std::weak_ptr<ui::View> m_backgroundView;
    std::shared_ptr<VelmoShareModel> m_shareModel;
    std::vector<std::shared_ptr<ui::Button>> m_buttons;
    double m_frameHeight = sheetHeight;
    std::int32_t m_selectedShareToTag = 0;
    FinishBlock m_finishBlock;
    PreSendBlock m_preSendBlock;
    bool m_observing = false;
};

} // namespace app
