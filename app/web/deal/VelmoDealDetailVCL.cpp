/*
 * Fetches a deal by its id and then hosts the page chosen for it as a child controller that fills
 * this page. Both initWithParams and setParameters run fetchDeal, which makes a fresh
 * VelmoDealDetailWebModel, sets it as this page's model and asks it for the deal. The replies are
 * bound weakly to this page and lead to getDealDetailFinish or dealError. getDealDetailFinish
 * picks the page class with detailPageClass, removes this page's own bar, loads the child from the
 * "VelmoDealDetail" storyboard and hands it the deal and the page source.
 */
#include "app/web/deal/VelmoDealDetailVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Text.h"

namespace app {

std::shared_ptr<VelmoDealDetailWebModel> VelmoDealDetailVCL::dealModel() const
{
    return std::dynamic_pointer_cast<VelmoDealDetailWebModel>(model());
}

void VelmoDealDetailVCL::initWithParams(base::Value const& params)
{
    QNBaseVCL::initWithParams(params);
    fetchDeal(params);
}

void VelmoDealDetailVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    fetchDeal(params);
}

void VelmoDealDetailVCL::fetchDeal(base::Value const& params)
{
    auto const& id = params["dealId"];
    // A nil or null dealId leaves m_dealId empty, and the query then sends a nil "ids".
    m_dealId = id.isNilOrNull() ? std::nullopt : std::optional(id.toText());
    auto pageModel = VelmoDealDetailWebModel::create();
    // Each call replaces the page's model with a new one, so a page given both initWithParams and
    // setParameters fetches twice.
    setModel(pageModel);
    base::Dictionary query;
    query.set("ids", m_dealId ? base::Value(*m_dealId) : base::Value());
    // The screen owns the model that holds the request: the replies hold the screen weakly.
    std::weak_ptr<VelmoDealDetailVCL> weak = std::static_pointer_cast<VelmoDealDetailVCL>(shared_from_this());
    pageModel->getDealDetails(
        base::Value(std::move(query)),
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->getDealDetailFinish();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealError(error);
        }));
}

void VelmoDealDetailVCL::viewDidLoad()
{
    QNBaseVCL::viewDidLoad();
    // The indicator stays up until getDealDetailFinish turns it off.
    qnShowPageLoading(true);
    qnAddBackButtonToNavigator();
    qnAddNaviTextLabel();
    qnNaviTitleTextLabel(sceneTitle);
}

ui::Rect VelmoDealDetailVCL::getLoadingRect()
{
    auto bounds = view()->bounds();
    // The loading area leaves the view's bottom 42 points free: a view 480 points high gives a
    // rect 438 high.
    return { bounds.x(), bounds.y(), bounds.width(), bounds.height() - 42 };
}

std::string VelmoDealDetailVCL::detailPageClass(VelmoDealVo const& deal)
{
    auto const& config = VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
    // Any missing link in the configuration chain counts as not user-defined, which always picks
    // the marketplace page.
    bool const userDefined = config && config->configTipBVO && config->configTipBVO->isUserDefineUrl;
    // A detail URL shorter than two UTF-16 units, or none at all, counts as absent: "ab" picks the
    // local page, "a" the marketplace page.
    if (userDefined && base::utf16Length(deal.detailUrl.value_or("")) >= 2)
        return localPage;
    return marketplacePage;
}

void VelmoDealDetailVCL::getDealDetailFinish()
{
    qnShowPageLoading(false);
    auto pageModel = dealModel();
    auto deal = pageModel ? pageModel->deal() : nullptr;
    if (!deal) {
        // Without a model or a deal, the page shows its tip and keeps its own bar.
        qnShowPageTip(std::nullopt, std::nullopt, 5);
        return;
    }
    // The child brings a bar of its own, so this page's bar is removed before the child is loaded.
    kdNavigatorView()->removeFromSuperview();
    auto const pageClass = detailPageClass(*deal);
    auto const& from = paramDict()["pageFrom"];
    auto child = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", pageClass));
    // A storyboard result that is not a KDBaseViewCTL ends here with no child.
    if (!child)
        return;
    m_detailController = child;
    base::Dictionary params;
    params.set(VelmoForwardSegue::routeKey, pageClass);
    params.set("deal", base::Value(deal));
    // A missing or null pageFrom is passed on as 0.
    params.set("pageFrom", from.isNilOrNull() ? base::Value(0) : from);
    child->setParameters(base::Value(std::move(params)));
    // A child first, so that its view joining this page's view makes it appear.
    addChildViewController(child);
    // The child fills this page, its bar where this page's was: a scene's view is made at the
    // application frame, below the status bar, which would lay it 20 points too low.
    child->view()->setFrame(view()->bounds());
    view()->addSubview(child->view());
}

} // namespace app
