/*
 * Loads a member page in the app's web screen, whose script sends named commands through the
 * bridge and collects the replies in window.replies. The tests then check that set_useraddress
 * opens the real address list and that get_location falls back to a default city. openMemberPage
 * serves the page, points the shared router at the test navigation and waits for the load; ask
 * sends one command and waits until at least one reply has arrived, returning all replies joined
 * by "|".
 */
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/web/pages/QNWebVCL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "tests/app/web/WebPageTest.h"

namespace {

// The web pages' user command reaches the real address list and location lookup once the app is
// installed.
class WebCommandServicesTest : public web_testing::WebPageTest {
protected:
    std::shared_ptr<app::QNWebVCL> openMemberPage()
    {
        serve();
        servePage("/m/h5/member.html", "<html><body><script>window.replies = [];"
                                       "function ask(name, data) { MirelleBridge.callHandler(name, data, function (r) { window.replies.push(r); }); }"
                                       "</script></body></html>");
        // The router must hold the test navigation, or the address list the command opens lands
        // elsewhere.
        app::QNForwardSingleton::sharedInstance()->setNavigationController(navigation);
        auto page = push<app::QNWebVCL>(urlParams(server->url("/m/h5/member.html")));
        EXPECT_TRUE(waitFor([&] { return page->pageLoaded(); }));
        return page;
    }
    static std::string ask(app::QNWebVCL& page, std::string const& name, std::string const& data)
    {
        // Name and data are pasted into the script as string literals, so the JSON is passed as
        // text.
        page.webView()->evaluateScript("ask('" + name + "', '" + data + "')");
        waitFor([&] { return page.webView()->evaluateScript("window.replies.length") != "0"; });
        return page.webView()->evaluateScript("window.replies.join('|')");
    }
};

TEST_F(WebCommandServicesTest, AnAddressPickedInTheListReloadsThePage)
{
    auto page = openMemberPage();
    auto reloadTo = server->url("/m/h5/member.html?step=2");
    // The command replies with an empty string, and the list opens holding the page's address id.
    EXPECT_EQ(ask(*page, "set_useraddress", "{\"reload_url\":\"" + reloadTo + "\",\"address_id\":\"12\"}"), "");
    clock().advance(1);
    auto list = std::dynamic_pointer_cast<app::VelmoAddressListVCL>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isH5Page());
    ASSERT_TRUE(list->addressVo());
    EXPECT_EQ(list->addressVo()->idStr, "12");

    auto picked = std::make_shared<app::VelmoAddressListVo>();
    picked->idStr = "7";
    ASSERT_TRUE(list->addressListCallBack());
    list->addressListCallBack()(picked);
    ASSERT_TRUE(page->url());
    // The reload URL already has a query, so the picked id is appended with "&":
    // "...?step=2&address_id=7".
    EXPECT_EQ(page->url()->absoluteString(), reloadTo + "&address_id=7");
}

TEST_F(WebCommandServicesTest, WithoutALocatedCityTheLocationIsBeijing)
{
    auto page = openMemberPage();
    // With no located city, the reply carries the fixed province code and name.
    EXPECT_EQ(ask(*page, "get_location", "{}"), "{\"pvcid\":110000,\"pvcname\":\"北京\"}");
}

} // namespace
