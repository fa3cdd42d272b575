#pragma once

#include "app/core/VelmoBaseService.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>

namespace app {

// The listener of VelmoMyGradeService: {"items": VelmoMyGradeVo}.
class VelmoMyGradeServiceDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getMyGradeFinish(base::Dictionary const& result) = 0;
};

// Fetches the signed-in user's membership grade (delegate style). Replies are kept in the
// download cache for a day and across launches. Main thread only; the delegate is held weakly.
class VelmoMyGradeService : public VelmoBaseService {
    BASE_CLASS(VelmoMyGradeService)
public:
    static constexpr int getMyGradeMethod = 133;

    static std::shared_ptr<VelmoMyGradeService> create();

    // GET <grade host>/profile/grade?user_id=<the signed-in user's id>; the argument is unused.
    void getMyGrade(base::Value const& unused = {});

    // With a delegate: the reply body (whatever its status) read into a new grade record and
    // handed to getMyGradeFinish; a body that is not JSON gives grade 0 and price 0.
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

protected:
    VelmoMyGradeService() = default;
};

} // namespace app
