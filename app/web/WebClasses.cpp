#include "app/web/WebClasses.h"

#include "app/web/bridge/QNH5BaseCommand.h"
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "app/web/deal/VelmoDealDetailWebVCL.h"
#include "app/web/deal/VelmoSchemeResult.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "app/web/pages/QNOperationalWebVCL.h"
#include "app/web/pages/QNSimpleWebVCL.h"
#include "app/web/pages/QNTaobaoWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "framework/Network/HostTable.h"
#include "platform/base/ClassRegistry.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"

namespace app {

void registerWebClasses()
{
    base::registerClass<QNH5BaseCommand, base::Object>();
    base::registerClass<QNBaseWebVCL, QNBaseVCL>();
    base::registerClass<QNOperationalWebVCL, QNBaseWebVCL>();
    base::registerClass<QNInteractionWapWebVCL, QNOperationalWebVCL>();
    base::registerClass<QNWebVCL, QNOperationalWebVCL>();
    base::registerClass<QNFirstOrderRewardVCL, QNWebVCL>();
    base::registerClass<QNSimpleWebVCL, QNBaseVCL>();
    base::registerClass<QNTaobaoWebVCL, QNBaseWebVCL>();
    base::registerClass<VelmoSchemeResult, base::Object>();
    base::registerClass<VelmoDealDetailWebModel, VelmoDealListModel>();
    base::registerClass<VelmoDealDetailWebVCL, QNBaseWebVCL>();
    base::registerClass<VelmoDealDetailVCL, QNBaseVCL>();
    base::registerClass<VelmoDealDetailTaoBaoWebVCL, VelmoDealDetailWebVCL>();
    base::registerClass<VelmoDealDetailLocalWebVCL, VelmoDealDetailWebVCL>();
    base::registerClass<VelmoDealDetailGivePointModel, kd::KDModel>();
    base::registerClass<VelmoDealDetailGivePointVCL, QNBaseVCL>();
}

void installWebBridgeHosts()
{
    static constexpr char const* roles[] = { "mobileWeb", "h5Order", "static", "api", "envelope", "userApi", "passport",
        "companyApi", "olderApi", "gradeApi" };
    std::vector<std::string> hosts;
    auto& table = kd::HostTable::shared();
    for (char const* role : roles) {
        if (!table.hasRole(role))
            continue;
        if (auto url = net::Url::parse(table.baseUrl(role)); url && !url->host().empty())
            hosts.push_back(url->host());
    }
    ui::JsBridge::setAllowedHosts(std::move(hosts));
}

} // namespace app
