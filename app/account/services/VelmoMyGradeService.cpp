/*
 * Fetches the signed-in user's membership grade and hands it to the delegate as a grade record.
 * getMyGrade builds a cached GET tagged with getMyGradeMethod. requestFinished picks out replies
 * by that tag, reads the trimmed body with the personal centre service's grade reader, and then
 * lets the base service finish the request.
 */
#include "app/account/services/VelmoMyGradeService.h"

#include "app/account/services/VelmoPersonalCenterService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDASIFormDataRequest.h"

namespace app {

namespace {

// The grade is kept a day.
constexpr double gradeSecondsToCache = 86400;

} // namespace

std::shared_ptr<VelmoMyGradeService> VelmoMyGradeService::create()
{
    return std::shared_ptr<VelmoMyGradeService>(new VelmoMyGradeService);
}

void VelmoMyGradeService::getMyGrade(base::Value const&)
{
    // With no app state, no signed-in user, or a user without an id, the query carries an empty
    // user_id instead of leaving the key out.
    std::string userId;
    if (auto state = VelmoDataModelSingleton::sharedInstance(); state && state->session().user)
        userId = state->session().user->userId.value_or("");
    Call call("gradeApi", "/profile/grade");
    call.query = base::Dictionary { { "user_id", userId } };
    call.serviceMethodFlag = getMyGradeMethod;
    call.secondsToCache = gradeSecondsToCache;
    call.cachePolicy = net::CachePolicy::UseStoredWhileFresh;
    start(std::move(call));
}

void VelmoMyGradeService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the service alive until the base handling below has run, even if the delegate drops
    // its last reference while it is being called.
    auto protector = shared_from_this();
    auto listener = delegate();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // Only replies tagged getMyGradeMethod are read, and only when a delegate is set. Every other
    // case goes straight to the base handling.
    if (listener && formRequest && formRequest->serviceMethodFlag() == getMyGradeMethod) {
        auto grade = std::make_shared<VelmoMyGradeVo>();
        // The body is trimmed before parsing. If the parsed body is not a dictionary,
        // convertJsonToMyGrade leaves the new record as it was made.
        VelmoPersonalCenterService::convertJsonToMyGrade(kd::JSONValue(kd::trim(request->responseText())), *grade);
        // A delegate that is not a VelmoMyGradeServiceDelegate gets nothing, and no error is
        // raised.
        if (auto gradeListener = std::dynamic_pointer_cast<VelmoMyGradeServiceDelegate>(listener))
            gradeListener->getMyGradeFinish(base::Dictionary { { "items", base::Value(grade) } });
    }
    // Runs for every request, after the delegate call, so the base service's own handling is never
    // skipped.
    VelmoBaseService::requestFinished(request);
}

} // namespace app
