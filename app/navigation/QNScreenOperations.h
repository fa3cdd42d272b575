#pragma once

#include "app/navigation/QNScreenChrome.h"
#include "platform/base/Forward.h"
#include "platform/base/ThreadCheck.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// What the app's plain and list base screens share on top of their framework base: the "qn"
// page operations in the screen's look, the page-tip switch, the analytics page view from
// appearing to disappearing, the router hand-over on every appearance and the page tip's retry.
// Screens made in code hide the tab bar when pushed; both ways of making one show page tips.
// Main thread only: the appearance and the loading and tip operations check it, since replies
// reach them from callbacks.
template<class Base, qnchrome::Look const& look>
class QNScreenOperations : public Base {
public:
    void initWithNibName(std::optional<std::string> nibName) override
    {
        Base::initWithNibName(std::move(nibName));
        this->setHidesBottomBarWhenPushed(true);
        m_enableShowPageTip = true;
    }
    void initWithCoder(ui::SceneCoder const& coder) override
    {
        Base::initWithCoder(coder);
        m_enableShowPageTip = true;
    }
    void viewWillAppear(bool animated) override
    {
        BASE_ASSERT_MAIN_THREAD();
        Base::viewWillAppear(animated);
        qnViewWillAppearDeal(animated);
    }
    void viewDidAppear(bool animated) override
    {
        Base::viewDidAppear(animated);
        sdk::Analytics::beginPageView(this->className());
    }
    // Ends the analytics page view; the framework's own disappearing work is not run.
    void viewWillDisappear(bool) override { sdk::Analytics::endPageView(this->className()); }
    void didClickScreenTipView(std::shared_ptr<ui::View> const&, std::shared_ptr<ui::View> const&) override
    {
        qnchrome::retry(*this);
    }

    void qnShowPopupLoadingView(std::optional<std::string> const& text, std::optional<std::string> const& subText, bool fullScreen)
    {
        BASE_ASSERT_MAIN_THREAD();
        qnchrome::showPopupLoadingView(*this, look, text, subText, fullScreen);
    }
    void qnShowPopupLoadingView(std::optional<std::string> const& text, bool fullScreen)
    {
        qnShowPopupLoadingView(text, std::nullopt, fullScreen);
    }
    void qnBringBubbleViewToFront() { this->bringBubbleViewToFront(); }
    void qnGoBackFromNavigator() { this->goBack(true); }
    std::shared_ptr<ui::Button> qnResetNavigatorView(std::shared_ptr<kd::KDNavigatorView> const& navigator)
    {
        return qnchrome::resetNavigatorView(*this, navigator);
    }
    void qnAddBackButtonToNavigator() { qnResetNavigatorView(this->kdNavigatorView()); }
    // Adds a new status-bar view on every call (system 7 and later).
    virtual void qnResetStyleForIOS7() { qnchrome::resetStyleForIOS7(*this, look); }
    void qnHideLoadingView()
    {
        BASE_ASSERT_MAIN_THREAD();
        qnchrome::hideLoadingView(*this);
    }
    void qnHidePopupLoadingView() { qnHideLoadingView(); }
    void qnShowPageTip(std::optional<std::string> const& title, std::optional<std::string> const& detail, int tipType)
    {
        BASE_ASSERT_MAIN_THREAD();
        qnchrome::showPageTip(*this, title, detail, tipType);
    }
    void qnHidePageTip()
    {
        BASE_ASSERT_MAIN_THREAD();
        qnchrome::hidePageTip(*this);
    }
    void qnShowPageLoading(bool show)
    {
        BASE_ASSERT_MAIN_THREAD();
        qnchrome::showPageLoading(*this, show);
    }
    static std::string qnGetNoNetworkHtml() { return qnchrome::getNoNetworkHtml(); }
    static std::string qnGetNoNetworkHtml(base::Value const&) { return qnchrome::getNoNetworkHtml(); }
    void qnViewWillAppearDeal(bool) { qnchrome::viewWillAppearDeal(*this); }
    void qnAddBackButton() { qnchrome::addBackButton(*this); }
    void qnAddNaviTextLabel() { qnchrome::addNaviTextLabel(*this); }
    void qnNaviTitleTextLabel(std::string const& text) { qnchrome::naviTitleTextLabel(*this, text); }
    void qnAddTopHorizontalLine() { qnchrome::addTopHorizontalLine(*this); }

    bool enableShowPageTip() const { return m_enableShowPageTip; }
    void setEnableShowPageTip(bool on) { m_enableShowPageTip = on; }

private:
    bool m_enableShowPageTip = false;
};

} // namespace app
