/*
 * Registers each class of the home, area, brand and shop screens with the class registry, each
 * paired with the class it derives from, all in the single function registerHomeClasses. This must
 * run before any of these classes is made or looked up by name. For example, the area screen's
 * pager makes its pages from the names of QNSpecialAreaCTL and "QNBrandMainVCL". Four model
 * classes are registered with a factory, and the rest with their types alone.
 */
#include "app/home/HomeClasses.h"

#include "app/deallists/QNDealListItemBaseView.h"
#include "app/deallists/VelmoDealListDataSource.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/deallists/VelmoDealListVCL.h"
#include "app/home/areas/QNAreaContainerHorizontalBar.h"
#include "app/home/areas/QNAreaMainVCL.h"
#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/areas/QNBrandView.h"
#include "app/home/areas/QNMainModel.h"
#include "app/home/areas/QNSpecailAreaDataSource.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/areas/QNSpecialAreaListCell.h"
#include "app/home/areas/QNSpecialAreaModel.h"
#include "app/home/brands/QNBrandCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDeaListModel.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/home/brands/QNBrandHorizontalScrollBar.h"
#include "app/home/brands/QNBrandMainModel.h"
#include "app/home/brands/QNBrandMainVCL.h"
#include "app/home/brands/QNBrandModel.h"
#include "app/home/brands/QNBrandTableHeaderView.h"
#include "app/home/brands/QNBrandVCL.h"
#include "app/home/categories/VelmoCategorySingleton.h"
#include "app/home/categories/VelmoHomeNavigationViewCTL.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNHomeDataSource.h"
#include "app/home/deals/QNHomeDealListItemView.h"
#include "app/home/deals/QNHomeListCell.h"
#include "app/home/shops/VelmoShopListCell.h"
#include "app/home/shops/VelmoShopListDataSource.h"
#include "app/home/shops/VelmoShopListItem.h"
#include "app/home/shops/VelmoShopListVCL.h"
#include "platform/base/ClassRegistry.h"

namespace app {

// The parents named below (VelmoMenuCell, QNTableVCL, VelmoDealListModel, kd::KDModel and others)
// are not registered by this function; it registers only the home classes themselves.
void registerHomeClasses()
{
    base::registerClass<QNBrandBaseCell, VelmoMenuCell>();
    base::registerClass<VelmoCategorySingleton, base::Object>();
    base::registerClass<VelmoHomeNavigationViewCTL, VelmoNavigationVCL>();
    base::registerClass<VelmoShopListItem, base::Object>();
    base::registerClass<VelmoShopListCell, VelmoMenuCell>();
    base::registerClass<VelmoShopListDataSource, VelmoDealListDataSource>();
    base::registerClass<VelmoShopListVCL, QNTableVCL>();
    base::registerClass<QNSpecialAreaItem, base::Object>();
    // QNSpecialAreaModel, QNBrandModel, QNBrandMainModel and QNBrandDeaListModel come with a
    // factory. The factory builds the model through its own create() and hands it back cast to
    // base::Object, the registry's common type.
    base::registerClass<QNSpecialAreaModel, VelmoDealListModel>([] { return std::static_pointer_cast<base::Object>(QNSpecialAreaModel::create()); });
    base::registerClass<QNSpecailAreaDataSource, VelmoDealListDataSource>();
    // The tile base is registered ahead of its three derived tiles here: QNBrandDealListItemView,
    // QNSpecialAreaDealListItemView and, further down, QNHomeDealListItemView.
    base::registerClass<QNBrandDealListItemBaseView, QNDealListItemBaseView>();
    base::registerClass<QNBrandDealListItemView, QNBrandDealListItemBaseView>();
    base::registerClass<QNSpecialAreaDealListItemView, QNBrandDealListItemBaseView>();
    base::registerClass<QNSpecialAreaListCell, VelmoBaseCell>();
    // QNSpecialAreaCTL is page 0 of the area screen's pager, made from the class name that
    // QNAreaMainVCL sets for that index.
    base::registerClass<QNSpecialAreaCTL, VelmoDealListVCL>();
    base::registerClass<QNBrandItem, base::Object>();
    base::registerClass<QNBrandDealListItem, base::Object>();
    base::registerClass<QNBrandView, ui::View>();
    base::registerClass<QNBrandListCell, VelmoBaseCell>();
    base::registerClass<QNMainModel, kd::KDModel>();
    // QNAreaMainVCL and QNBrandMainVCL both derive from QNHorizontalSlideVCL, and the first shows
    // the second as one of its two pages.
    base::registerClass<QNAreaMainVCL, QNHorizontalSlideVCL>();
    base::registerClass<QNSpecialAreaContainerTitleCell, VelmoHorizontalScrollBarCell>();
    base::registerClass<QNAreaContainerHorizontalBar, VelmoHorizontalScrollBar>();
    base::registerClass<QNBrandModel, VelmoDealListModel>([] { return std::static_pointer_cast<base::Object>(QNBrandModel::create()); });
    base::registerClass<QNBrandDataSource, VelmoDealListDataSource>();
    base::registerClass<QNBrandCell, VelmoBaseCell>();
    base::registerClass<QNBrandVCL, VelmoDealListVCL>();
    base::registerClass<QNBrandMainModel, kd::KDModel>([] { return std::static_pointer_cast<base::Object>(QNBrandMainModel::create()); });
    base::registerClass<QNBrandHorizontalScrollBarCell, VelmoHorizontalScrollBarCell>();
    base::registerClass<QNBrandHorizontalScrollBar, VelmoHorizontalScrollBar>();
    // QNAreaMainVCL names this class by the literal string "QNBrandMainVCL", so renaming the class
    // also means changing that string.
    base::registerClass<QNBrandMainVCL, QNHorizontalSlideVCL>();
    base::registerClass<QNBrandDeaListModel, VelmoDealListModel>([] { return std::static_pointer_cast<base::Object>(QNBrandDeaListModel::create()); });
    base::registerClass<QNBrandTableHeaderView, ui::View>();
    base::registerClass<QNBrandDealListVCL, VelmoDealListVCL>();
    base::registerClass<QNHomeDealListItemView, QNBrandDealListItemBaseView>();
    base::registerClass<QNHomeListCell, VelmoBaseCell>();
    base::registerClass<QNHomeDataSource, VelmoDealListDataSource>();
}

} // namespace app
