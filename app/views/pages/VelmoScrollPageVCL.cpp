/*
 * Lays out the scroll-page screen after the base view loads. The bar is fixed at 40 points, a
 * hairline layer sits just under it, and the paging scroll view fills the space from below the
 * hairline down to the top of the navigator.
 */
#include "app/views/pages/VelmoScrollPageVCL.h"

#include "app/core/VelmoFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDScrollPageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

namespace app {

void VelmoScrollPageVCL::viewDidLoad()
{
    kd::KDScrollPageController::viewDidLoad();
    auto line = ui::Layer::create();
    view()->layer()->addSublayer(line);
    // Held weakly; the view's layer tree owns the line.
    m_lineLayer = line;
    addBackButtonToNavigator();
    auto scroll = pagingScrollView();
    auto bar = scrollPageTopBar();
    scroll->setBackgroundColor(ui::Color::whiteColor());
    auto barFrame = bar->frame();
    bar->setFrame({ barFrame.x(), barFrame.y(), barFrame.width(), 40 });
    barFrame = bar->frame();
    double hairline = hairlineWidth();
    ui::Transaction::begin();
    // Actions are disabled so the new layer takes its frame and colour at once, with no implicit
    // animation.
    ui::Transaction::setDisableActions(true);
    line->setFrame({ barFrame.x(), barFrame.maxY(), barFrame.width(), hairline });
    line->setBackgroundColor(kd::colorWithHex(0xE5E5E5));
    ui::Transaction::commit();
    double top = barFrame.y() + 40 + hairline;
    auto scrollFrame = scroll->frame();
    double navigatorHeight = kdNavigatorView()->frame().height();
    // With a view 667 high, the bar at y 64, a 0.5 hairline and a navigator 49 high, the scroll
    // view gets top 104.5 and height 513.5.
    scroll->setFrame({ scrollFrame.x(), top, scrollFrame.width(), view()->frame().height() - navigatorHeight - top });
}

} // namespace app
