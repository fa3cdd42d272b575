#pragma once

#include "app/shell/navigation/QNForwardPages.h"
#include "framework/KDUI/KDBaseViewCTL.h"

#include <optional>
#include <vector>

namespace ui {
class Button;
}

namespace app {

// The shake screen's channel sheet: one button per channel (tags 2232-2239) and a cancel
// button. Choosing a channel asks the screen for the share record (kept in `requests`, the
// channel with it), answers "shared" and dismisses; the channels' own sending comes with the
// share library's channels. Made from the "VelmoShare" storyboard. Main thread only.
class VelmoHomeShareSelectVCL : public kd::KDBaseViewCTL
    , public VelmoHomeSharePicker {
    BASE_CLASS(VelmoHomeShareSelectVCL)
public:
    static constexpr double sheetHeight = 220;
    static constexpr int cancelTag = 2240;

    struct Request {
        int channel = 0;
        base::Value shareVo;
    };

    void viewDidLoad() override;

    void setShowStyle(bool animated) override { m_showStyle = animated; }
    bool showStyle() const { return m_showStyle; }
    void setOriginY(double originY) override { m_originY = originY; }
    void setShowMaskCallBack(std::function<void()> callBack) override { m_showMask = std::move(callBack); }
    void setDismissMaskCallBack(std::function<void()> callBack) override { m_dismissMask = std::move(callBack); }
    void setFinishCallBack(FinishCallBack callBack) override { m_finish = std::move(callBack); }
    void setPreSendCallBack(PreSendCallBack callBack) override { m_preSend = std::move(callBack); }
    void show() override;
    void dismissView() override;

    // A channel chosen (as its button does).
    void chooseChannel(int channel);
    std::vector<Request> const& requests() const { return m_requests; }
    bool isShown() const { return m_shown; }

private:
    bool m_showStyle = false;
    double m_originY = 0;
    bool m_shown = false;
    std::function<void()> m_showMask;
    std::function<void()> m_dismissMask;
    FinishCallBack m_finish;
    PreSendCallBack m_preSend;
    std::vector<Request> m_requests;
};

} // namespace app
