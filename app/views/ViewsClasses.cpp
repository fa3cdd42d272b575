/*
 * Registers the app's view, cell, control and helper classes with the platform class registry,
 * each paired with the class given as its base, and then registers the wish-list tip's nib. The 37
 * registrations sit in one flat list in name order, so a new class goes in by name with its base
 * as the second type argument, for example VelmoLoadMoreCell under VelmoBaseCell. Nothing here is
 * conditional: one call registers them all.
 */
#include "app/views/ViewsClasses.h"

#include "app/views/alerts/EFAlertView.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "app/views/buttons/VelmoRightArrowButton.h"
#include "app/views/buttons/VelmoSingleBox.h"
#include "app/views/buttons/VelmoSingleBoxManage.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "app/views/buttons/VelmoUnderlinedButton.h"
#include "app/views/controls/VelmoDeleteLineLabel.h"
#include "app/views/controls/VelmoKeyboardController.h"
#include "app/views/controls/VelmoRatingView.h"
#include "app/views/list/VelmoBaseCell.h"
#include "app/views/list/VelmoBorderCell.h"
#include "app/views/list/VelmoBorderCellBackgroundView.h"
#include "app/views/list/VelmoBorderItem.h"
#include "app/views/list/VelmoCollectionView2DataSource.h"
#include "app/views/list/VelmoCollectionViewDataSource.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreCollectionCell.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/list/VelmoMenuCell.h"
#include "app/views/list/VelmoMenuScrollView.h"
#include "app/views/list/VelmoRefreshTableHeaderView.h"
#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "app/views/loading/VelmoActivityLabel.h"
#include "app/views/loading/VelmoLoadingActivityLabel.h"
#include "app/views/loading/VelmoLoadingView.h"
#include "app/views/pages/VelmoHorizontalScrollBar.h"
#include "app/views/pages/VelmoScrollPageTopBarCell.h"
#include "app/views/pages/VelmoScrollPageVCL.h"
#include "app/views/tips/QNToastView.h"
#include "app/views/tips/VelmoAddToWishTipView.h"
#include "app/views/tips/VelmoBubblePopupView.h"
#include "app/views/tips/VelmoNetworkNotReachableTipView.h"
#include "app/views/tips/VelmoScreenTipView.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerViewsClasses()
{
    // EFAlertView is registered before QNEFAlertView, which names it as its base.
    base::registerClass<EFAlertView, ui::View>();
    base::registerClass<QNEFAlertView, EFAlertView>();
    base::registerClass<QNToastView, ui::View>();
    base::registerClass<VelmoActivityIndicatorView, ui::View>();
    base::registerClass<VelmoActivityLabel, ui::View>();
    base::registerClass<VelmoAddToWishTipView, ui::View>();
    // VelmoBaseCell is the base given for VelmoLoadMoreCell and VelmoMenuCell, while the border
    // cell and its background derive from the framework's kd classes.
    base::registerClass<VelmoBaseCell, kd::KDTableViewCell>();
    base::registerClass<VelmoBorderCell, kd::KDTableViewBorderCell>();
    base::registerClass<VelmoBorderCellBackgroundView, kd::KDUICellBackgroundView>();
    base::registerClass<VelmoBorderItem, base::Object>();
    base::registerClass<VelmoBubblePopupView, ui::View>();
    base::registerClass<VelmoCollectionView2DataSource, kd::KDCollectionViewDataSource>();
    base::registerClass<VelmoCollectionViewDataSource, base::Object>();
    base::registerClass<VelmoDeleteLineLabel, ui::Label>();
    // The horizontal scroll bar is registered as a table view, and its cell as a table cell.
    base::registerClass<VelmoHorizontalScrollBar, ui::TableView>();
    base::registerClass<VelmoHorizontalScrollBarCell, ui::TableCell>();
    base::registerClass<VelmoKeyboardController, base::Object>();
    // Registered under VelmoBaseCell, the class whose methods its overrides call first.
    base::registerClass<VelmoLoadMoreCell, VelmoBaseCell>();
    // Registered under the framework's collection cell, whose methods its overrides call first.
    base::registerClass<VelmoLoadMoreCollectionCell, kd::KDCollectionViewCell>();
    base::registerClass<VelmoLoadMoreFinishTipView, ui::View>();
    base::registerClass<VelmoLoadMoreItem, base::Object>();
    base::registerClass<VelmoLoadingActivityLabel, ui::View>();
    base::registerClass<VelmoLoadingView, ui::View>();
    base::registerClass<VelmoMenuCell, VelmoBaseCell>();
    base::registerClass<VelmoMenuScrollView, ui::ScrollView>();
    // The network-unreachable tip is registered as a button, unlike the other tips, which register
    // as plain views.
    base::registerClass<VelmoNetworkNotReachableTipView, ui::Button>();
    base::registerClass<VelmoRatingView, ui::View>();
    base::registerClass<VelmoRectangleBorderButton, ui::Button>();
    // The refresh header, the scroll-page bar cell and the page controller are registered under
    // their kd framework bases.
    base::registerClass<VelmoRefreshTableHeaderView, kd::RefreshTableHeaderView>();
    base::registerClass<VelmoRightArrowButton, ui::Button>();
    base::registerClass<VelmoScreenTipView, ui::View>();
    base::registerClass<VelmoScrollPageTopBarCell, kd::KDScrollPageTopBarCell>();
    base::registerClass<VelmoScrollPageVCL, kd::KDScrollPageController>();
    // The single box is a button, and its manager a plain object.
    base::registerClass<VelmoSingleBox, ui::Button>();
    base::registerClass<VelmoSingleBoxManage, base::Object>();
    base::registerClass<VelmoTabButton, ui::Button>();
    // This is the last class in the list; the wish-list tip's nib is registered after all classes.
    base::registerClass<VelmoUnderlinedButton, ui::Button>();

    // The nib of the wish-list tip, so that a tip made anywhere in the app has its panel.
    VelmoAddToWishTipView::registerNib();
}

} // namespace app
