#pragma once

#include "app/web/pages/QNOperationalWebVCL.h"

namespace app {

// The plain operational page, with the bridge and its own toolbar pictures; the registration
// page shows the user agreement in it. Main thread only.
class QNWebVCL : public QNOperationalWebVCL {
    BASE_CLASS(QNWebVCL)
public:
    void viewDidLoad() override;
};

// A full-screen modal page without a bar, closed by its close button, which also posts
// showHomePageFinishNotification. Nothing in the app opens it by name. Main thread only.
class QNFirstOrderRewardVCL : public QNWebVCL {
    BASE_CLASS(QNFirstOrderRewardVCL)
public:
    static constexpr char const* showHomePageFinishNotification = "VelmoShowHomePageFinishNotification";

    void viewDidLoad() override;
    void closeBtnClicked();

    std::string const& htmlFileName() const { return m_htmlFileName; }
    void setHtmlFileName(std::string name) { m_htmlFileName = std::move(name); }
    std::shared_ptr<ui::Button> closeButton() const { return m_closeButton.lock(); }

protected:
    void buildSceneViews() override;

private:
    std::string m_htmlFileName;
    std::weak_ptr<ui::Button> m_closeButton;
};

} // namespace app
