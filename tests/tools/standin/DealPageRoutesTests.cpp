#include "app/navigation/QNForwardSingleton.h"
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinScreenTest.h"

namespace {

// A deal opened by its id is fetched from the deal API and shown from the mobile site.
using DealPageStandinTest = StandinScreenTest;

TEST_F(DealPageStandinTest, ADealOpenedByIdShowsItsPageFromTheMobileSite)
{
    auto page = kd::KDBaseViewCTL::makeWithParams<app::VelmoDealDetailVCL>(base::Value(base::Dictionary { { "dealId", "880101" } }));
    navigation->pushViewController(page, false);
    std::shared_ptr<app::VelmoDealDetailTaoBaoWebVCL> shown;
    // Polled by the run loop; also keeps the child it finds in `shown` for the steps after the
    // wait.
    auto childShown = [&] {
        shown = std::dynamic_pointer_cast<app::VelmoDealDetailTaoBaoWebVCL>(page->detailController());
        return shown != nullptr;
    };
    ASSERT_TRUE(base::RunLoop::main().runUntil(childShown, 10));
    // The deal gives points back: a signed-out user sees the popup first, the page once it closes.
    auto popup = std::dynamic_pointer_cast<app::VelmoDealDetailGivePointVCL>(shown->presentedViewController());
    ASSERT_TRUE(popup);
    popup->cancelAction();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return shown->pageLoaded(); }, 10));
    // Lets work still pending after the load run before the DOM is read.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(shown->webView()->evaluateScript("document.getElementById('title').textContent"), "韩版修身雪纺连衣裙 夏季新款");
    EXPECT_EQ(shown->webView()->evaluateScript("document.getElementById('price').textContent"), "¥19.9 ¥39.9");

    auto missing = kd::KDBaseViewCTL::makeWithParams<app::VelmoDealDetailVCL>(base::Value(base::Dictionary { { "dealId", "1" } }));
    navigation->pushViewController(missing, false);
    // Expected to time out: the unknown deal never gets a detail controller.
    EXPECT_FALSE(base::RunLoop::main().runUntil([&] { return missing->detailController() != nullptr; }, 1));
}

} // namespace
