#pragma once

#include "app/web/pages/QNCommonWebViewCTL.h"

namespace app {

// The page of the server-side flow that moves a marketplace-token account onto a phone-number
// account. The page reports its outcome with one bridge message, "feedback" {"status",
// "phone_number"} — the only named handler its own bridge answers — and the page closes itself
// as the status says: 1 and 6 (then the sign-in page, a second later), 2, 3 (then registration,
// a second later) and 5 close it, 4 and others keep it open. Closing it while the flow has not
// ended (statuses 0, 1, 2, 3 and 6) announces the coming logout first. Main thread only.
class QNTaoBaoAccountMergeWebViewCTL : public QNCommonWebViewCTL {
    BASE_CLASS(QNTaoBaoAccountMergeWebViewCTL)
public:
    static constexpr char const* willLogoutNotification = "VelmoSettingsViewCTLWillLogoutNotifyCation";
    static constexpr double followUpDelay = 1.0;

    ~QNTaoBaoAccountMergeWebViewCTL() override;
    void viewDidLoad() override;
    void registerLocalTaoBaoAccountMergeHandler();
    void feedback(base::Value const& data);

    void goBackFromNavigator() override;
    using QNCommonWebViewCTL::goBack;
    void goBack();
    // Both open nothing here.
    void openLoginPage(base::Value const& params) { (void)params; }
    void gotoUserReg() { }

    int feedbackStatus() const { return m_feedbackStatus; }
    void setFeedbackStatus(int status) { m_feedbackStatus = status; }
    std::string const& lastPhoneNumber() const { return m_lastPhoneNumber; }

private:
    int m_feedbackStatus = 0;
    std::string m_lastPhoneNumber;
};

} // namespace app
