#include "app/views/ViewsClasses.h"

#include "app/views/EFAlertView.h"
#include "app/views/QNEFAlertView.h"
#include "app/views/QNToastView.h"
#include "app/views/VelmoActivityIndicatorView.h"
#include "app/views/VelmoActivityLabel.h"
#include "app/views/VelmoAddToWishTipView.h"
#include "app/views/VelmoBaseCell.h"
#include "app/views/VelmoBorderCell.h"
#include "app/views/VelmoBorderCellBackgroundView.h"
#include "app/views/VelmoBorderItem.h"
#include "app/views/VelmoBubblePopupView.h"
#include "app/views/VelmoCollectionView2DataSource.h"
#include "app/views/VelmoDeleteLineLabel.h"
#include "app/views/VelmoHorizontalScrollBar.h"
#include "app/views/VelmoHorizontalSlideVCL.h"
#include "app/views/VelmoKeyboardController.h"
#include "app/views/VelmoLoadMoreCell.h"
#include "app/views/VelmoLoadMoreCollectionCell.h"
#include "app/views/VelmoLoadMoreFinishTipView.h"
#include "app/views/VelmoLoadMoreItem.h"
#include "app/views/VelmoLoadingActivityLabel.h"
#include "app/views/VelmoLoadingView.h"
#include "app/views/VelmoMenuCell.h"
#include "app/views/VelmoMenuScrollView.h"
#include "app/views/VelmoNetworkNotReachableTipView.h"
#include "app/views/VelmoRatingView.h"
#include "app/views/VelmoRectangleBorderButton.h"
#include "app/views/VelmoRefreshTableHeaderView.h"
#include "app/views/VelmoRightArrowButton.h"
#include "app/views/VelmoScreenTipView.h"
#include "app/views/VelmoScrollPageTopBarCell.h"
#include "app/views/VelmoScrollPageVCL.h"
#include "app/views/VelmoSingleBox.h"
#include "app/views/VelmoSingleBoxManage.h"
#include "app/views/VelmoTabButton.h"
#include "app/views/VelmoUnderlinedButton.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerViewsClasses()
{
    base::registerClass<EFAlertView, ui::View>();
    base::registerClass<QNEFAlertView, EFAlertView>();
    base::registerClass<QNToastView, ui::View>();
    base::registerClass<VelmoActivityIndicatorView, ui::View>();
    base::registerClass<VelmoActivityLabel, ui::View>();
    base::registerClass<VelmoAddToWishTipView, ui::View>();
    base::registerClass<VelmoBaseCell, kd::KDTableViewCell>();
    base::registerClass<VelmoBorderCell, kd::KDTableViewBorderCell>();
    base::registerClass<VelmoBorderCellBackgroundView, kd::KDUICellBackgroundView>();
    base::registerClass<VelmoBorderItem, base::Object>();
    base::registerClass<VelmoBubblePopupView, ui::View>();
    base::registerClass<VelmoCollectionView2DataSource, kd::KDCollectionViewDataSource>();
    base::registerClass<VelmoDeleteLineLabel, ui::Label>();
    base::registerClass<VelmoHorizontalScrollBar, ui::TableView>();
    base::registerClass<VelmoHorizontalScrollBarCell, ui::TableCell>();
    base::registerClass<VelmoHorizontalSlideVCL, kd::KDHorizontalSlideViewCTL>();
    base::registerClass<VelmoKeyboardController, base::Object>();
    base::registerClass<VelmoLoadMoreCell, VelmoBaseCell>();
    base::registerClass<VelmoLoadMoreCollectionCell, kd::KDCollectionViewCell>();
    base::registerClass<VelmoLoadMoreFinishTipView, ui::View>();
    base::registerClass<VelmoLoadMoreItem, base::Object>();
    base::registerClass<VelmoLoadingActivityLabel, ui::View>();
    base::registerClass<VelmoLoadingView, ui::View>();
    base::registerClass<VelmoMenuCell, VelmoBaseCell>();
    base::registerClass<VelmoMenuScrollView, ui::ScrollView>();
    base::registerClass<VelmoNetworkNotReachableTipView, ui::Button>();
    base::registerClass<VelmoRatingView, ui::View>();
    base::registerClass<VelmoRectangleBorderButton, ui::Button>();
    base::registerClass<VelmoRefreshTableHeaderView, kd::RefreshTableHeaderView>();
    base::registerClass<VelmoRightArrowButton, ui::Button>();
    base::registerClass<VelmoScreenTipView, ui::View>();
    base::registerClass<VelmoScrollPageTopBarCell, kd::KDScrollPageTopBarCell>();
    base::registerClass<VelmoScrollPageVCL, kd::KDScrollPageController>();
    base::registerClass<VelmoSingleBox, ui::Button>();
    base::registerClass<VelmoSingleBoxManage, base::Object>();
    base::registerClass<VelmoTabButton, ui::Button>();
    base::registerClass<VelmoUnderlinedButton, ui::Button>();
}

} // namespace app
