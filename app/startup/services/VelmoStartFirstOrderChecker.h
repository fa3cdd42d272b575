#pragma once

namespace app {

// The first-order check a start-up loader runs after each configuration reply. It lives in the
// orders feature, which builds on this one: installApp() registers how to make one
// (VelmoStartManage::setFirstOrderCheckerFactory).
class VelmoStartFirstOrderChecker {
public:
    virtual ~VelmoStartFirstOrderChecker() = default;
    virtual void checkFirstOrderState() = 0;
};

} // namespace app
