/*
 * Sets up the base screen from its parameters and provides the two ways back: dismiss for a modal
 * screen and pop otherwise, each running the opener's callback. It also builds the default view
 * for screens made in code, posts the appearance notifications, and builds the custom navigation
 * bar lazily on first use.
 */
#include "framework/KDUI/KDBaseViewCTL.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDNavigatorItem.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace kd {

namespace {

constexpr double navigatorHeight = 44;
constexpr double statusBarHeight = 20;
constexpr double navigatorPadding = 5;

} // namespace

void KDBaseViewCTL::initWithParams(base::Value const& params)
{
    initWithNibName(std::nullopt);
    m_paramDict = params;
    m_isModelViewCTL = params.contains(isModelKey);
}

void KDBaseViewCTL::setParameters(base::Value const& params)
{
    m_paramDict = params;
    m_isModelViewCTL = params.contains(isModelKey);
}

ui::InterfaceOrientation KDBaseViewCTL::currentOrientation() const
{
    return static_cast<ui::InterfaceOrientation>(ui::Application::shared().statusBarOrientation());
}

std::shared_ptr<ui::ViewController> KDBaseViewCTL::goBack(bool animated)
{
    // Keeps the screen alive while the callback and the pop or dismissal run, since either may
    // drop the last other reference to it.
    auto protector = base::sharedFrom(this);
    preBackBlock();
    // The opener gets the result as it is now; later changes don't reach it.
    base::Value const params = m_goBackParams;

    if (m_isModelViewCTL) {
        // The closure captures the params copy by value, so the copy stays valid after goBack has
        // returned.
        dismissViewController(animated, base::bindWeak(this, [params](auto const& self) {
            if (self->m_goBackBlock)
                self->m_goBackBlock(/*modal=*/true, params);
        }));
        return nullptr;
    }

    // Cleared once it has run, so that the navigation controller's pop, which also runs the top
    // screen's callback, finds none.
    if (m_goBackBlock) {
        // Copied before the call, so the callback can replace or clear goBackBlock without
        // destroying the function that is still running.
        auto block = m_goBackBlock;
        block(/*modal=*/false, params);
        m_goBackBlock = nullptr;
    }
    auto navigation = navigationController();
    // Outside a navigation stack the callback has already run, but there is nothing to pop.
    if (!navigation)
        return nullptr;
    return navigation->popViewController(animated);
}

void KDBaseViewCTL::loadView()
{
    // A screen from a nib or a storyboard keeps the view it brings.
    if (nibName() || createdFromStoryboard()) {
        ui::ViewController::loadView();
        return;
    }
    // A full-screen layout takes the whole screen for the current orientation; otherwise the view
    // covers the area below the navigation bar.
    auto frame = wantsFullScreenLayout() ? screenBoundsForOrientation() : contentFrameBelowNavigationBar();
    auto view = ui::View::create(frame);
    view->setAutoresizesSubviews(true);
    // Lets the view follow its parent's size when the parent rotates or resizes.
    view->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    setView(view);
}

void KDBaseViewCTL::postAppearance(char const* name)
{
    base::NotificationCenter::defaultCenter().post(name, base::sharedFrom(this), m_paramDict);
}

void KDBaseViewCTL::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // Posted after the base class call, so observers see a screen that has already appeared.
    postAppearance(didAppearNotification);
}

void KDBaseViewCTL::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    postAppearance(didDisappearNotification);
}

std::shared_ptr<KDNavigatorView> KDBaseViewCTL::kdNavigatorView()
{
    // The screen holds the bar only weakly, so it is reused only while the view still keeps it.
    if (auto bar = m_kdNavigatorView.lock())
        return bar;
    auto content = view();
    // From system 7 on the bar also reaches under the status bar, making it 44 + 20 = 64 points
    // tall; earlier systems use 44.
    double const height = isIOS7OrLater() ? navigatorHeight + statusBarHeight : navigatorHeight;
    auto bar = KDNavigatorView::create({ 0, 0, content->frame().width(), height });
    bar->setLeftPadding(navigatorPadding);
    bar->setRightPadding(navigatorPadding);
    bar->setNavigatorItem(KDNavigatorItem::create());
    // The view's subview list holds the only strong reference to the bar.
    content->addSubview(bar);
    m_kdNavigatorView = bar;
    return bar;
}

} // namespace kd
