#pragma once

#include "app/navigation/QNScreenOperations.h"
#include "framework/KDUI/KDBaseViewCTL.h"

namespace app {

// The base of the app's plain screens (intro pages, paging screens, web and share pages): the
// red background, the light custom bar with back button, title and hairline, the popup and
// in-page loading views, the page tip with its retry, failed requests shown as tips, analytics
// page views and the navigation controller handed to the router on every appearance.
//
// Subclasses answer getLoadingRect, and loadItems (KDLoadItemsHook) for the retry. Main thread.
class QNBaseVCL : public QNScreenOperations<kd::KDBaseViewCTL, qnchrome::plainScreenLook> {
    BASE_CLASS(QNBaseVCL)
public:
    void viewDidLoad() override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    // The no-network banner, or a text tip (server trouble for 404 and 500 and above, else an
    // unstable network); the server-error page tip when page tips are on.
    void dealError(kd::KDErrorDescription const& error) override;

    // What every plain screen does on loading, after its framework base: the red background
    // and the navigation bar hidden.
    static void applyPlainLook(kd::KDBaseViewCTL& screen);
    // A failed request of a delegate-style client: the loading view gone, then the screen's
    // dealError with the request's error description.
    static void showNetworkError(kd::KDBaseViewCTL& screen, base::Dictionary const& userInfo);
};

} // namespace app
