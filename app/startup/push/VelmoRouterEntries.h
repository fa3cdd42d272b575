#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>

namespace app {

// The page interfaces of the shared router that the sibling app fills (its operating, personal
// and points pages). This app sets none of them, so whatever is sent to an empty entry does
// nothing. Main thread only.
class VelmoOperatingRouter {
public:
    virtual ~VelmoOperatingRouter() = default;
    virtual void openPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

class VelmoPersonalRouter {
public:
    virtual ~VelmoPersonalRouter() = default;
    virtual void openGroupRemindPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

class VelmoPointRouter {
public:
    virtual ~VelmoPointRouter() = default;
    virtual void openScoreAuctionDetailPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

class VelmoRouterEntries {
public:
    static VelmoRouterEntries& shared();
    static void resetForTesting() { shared() = VelmoRouterEntries(); }

    std::shared_ptr<VelmoOperatingRouter> operating;
    std::shared_ptr<VelmoPersonalRouter> personal;
    std::shared_ptr<VelmoPointRouter> point;
};

} // namespace app
