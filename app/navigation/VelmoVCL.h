#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"

namespace app {

// The plain base screen shared with the sibling app (the tab container builds on it): the red
// background without the system bar, the framework's status view and page chrome, and the
// navigation controller handed to the router on every appearance. A failed request always
// shows the server-error page tip. No analytics. Main thread only.
class VelmoVCL : public kd::KDBaseViewCTL {
    BASE_CLASS(VelmoVCL)
public:
    void initWithNibName(std::optional<std::string> nibName) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The no-network banner, or a text tip (server trouble for 404 and 500 and above, else an
    // unstable network), and the server-error page tip on every failure.
    void dealError(kd::KDErrorDescription const& error) override;
};

} // namespace app
