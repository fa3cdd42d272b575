#include "app/home/HomeClasses.h"

#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/QNDealListItemBaseView.h"
#include "app/home/deals/VelmoDealListCell.h"
#include "app/home/deals/VelmoDealListDataSource.h"
#include "app/home/deals/VelmoDealListGridCell.h"
#include "app/home/deals/VelmoDealListGridItemView.h"
#include "app/home/deals/VelmoDealListItem.h"
#include "app/home/deals/VelmoDealListItemView.h"
#include "app/home/deals/VelmoDealListModel.h"
#include "app/home/deals/VelmoDealListVCL.h"
#include "app/home/deals/VelmoMenuOverlayView.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerHomeClasses()
{
    base::registerClass<VelmoDealListItem, base::Object>();
    base::registerClass<VelmoDealListGridItem, base::Object>();
    base::registerClass<VelmoDealListModel, VelmoUserModel>([] { return std::static_pointer_cast<base::Object>(VelmoDealListModel::create()); });
    base::registerClass<QNDealListBaseCell, VelmoMenuCell>();
    base::registerClass<QNBrandBaseCell, VelmoMenuCell>();
    base::registerClass<QNDealListItemBaseView, ui::View>();
    base::registerClass<VelmoDealListItemView, QNDealListItemBaseView>();
    base::registerClass<VelmoDealListGridItemView, QNDealListItemBaseView>();
    base::registerClass<VelmoDealListCell, VelmoMenuCell>();
    base::registerClass<VelmoDealListGridCell, VelmoBaseCell>();
    base::registerClass<VelmoDealListDataSource, kd::KDTableViewDataSource>();
    base::registerClass<VelmoDealSectionDataSource, kd::KDSectionedDataSource>();
    base::registerClass<VelmoMenuOverlayView, ui::View>();
    base::registerClass<VelmoDealListVCL, QNTableVCL>();
}

} // namespace app
