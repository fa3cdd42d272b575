/*
 * Registers the deal-list library's item, model, cell, view, data source and controller classes
 * with the class registry, each under its parent class, so the registry can look them up and make
 * them by class.
 */
#include "app/deallists/DealListsClasses.h"

#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/QNDealListItemBaseView.h"
#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListDataSource.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/deallists/VelmoDealListVCL.h"
#include "app/deallists/VelmoMenuOverlayView.h"
#include "platform/base/ClassRegistry.h"

namespace app {

void registerDealListsClasses()
{
    base::registerClass<VelmoDealListItem, base::Object>();
    base::registerClass<VelmoDealListGridItem, base::Object>();
    // Only the model comes with a factory, so the registry makes it through
    // VelmoDealListModel::create and hands it out as a base object; the others are registered with
    // their parent only.
    base::registerClass<VelmoDealListModel, VelmoUserModel>([] { return std::static_pointer_cast<base::Object>(VelmoDealListModel::create()); });
    base::registerClass<QNDealListBaseCell, VelmoMenuCell>();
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
