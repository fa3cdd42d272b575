#include "app/account/services/VelmoMyGradeService.h"

#include "app/account/services/VelmoPersonalCenterService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

namespace app {

std::shared_ptr<VelmoMyGradeService> VelmoMyGradeService::create()
{
    return std::shared_ptr<VelmoMyGradeService>(new VelmoMyGradeService);
}

void VelmoMyGradeService::getMyGrade(base::Value const&)
{
    std::string userId;
    if (auto state = VelmoDataModelSingleton::sharedInstance(); state && state->session().user)
        userId = state->session().user->userId.value_or("");
    auto url = base::appendQuery(kd::HostTable::shared().baseUrl("gradeApi") + "/profile/grade",
        base::Dictionary { { "user_id", userId } });
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    if (!request->url())
        return;
    request->setMethod("GET");
    request->setServiceMethodFlag(getMyGradeMethod);
    request->setAllowsCompressedResponse(true);
    request->setDownloadCache(net::DownloadCache::shared());
    request->setCachePolicy(net::CachePolicy::UseStoredWhileFresh);
    request->setSecondsToCache(86400);
    request->setCacheStorage(net::CacheStorage::Permanent);
    request->setDelegate(base::weakFrom(this));
    send(request);
}

void VelmoMyGradeService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    auto listener = delegate();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (listener && formRequest && formRequest->serviceMethodFlag() == getMyGradeMethod) {
        auto grade = std::make_shared<VelmoMyGradeVo>();
        VelmoPersonalCenterService::convertJsonToMyGrade(kd::JSONValue(kd::trim(request->responseText())), *grade);
        if (auto gradeListener = std::dynamic_pointer_cast<VelmoMyGradeServiceDelegate>(listener))
            gradeListener->getMyGradeFinish(base::Dictionary { { "items", base::Value(grade) } });
    }
    VelmoBaseService::requestFinished(request);
}

} // namespace app
