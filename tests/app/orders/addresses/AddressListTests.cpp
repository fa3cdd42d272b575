/*
 * Tests the address list screen in two modes. With no address handed in it manages addresses: its
 * button adds one, and a tapped row opens the form. With an address handed in it chooses one for
 * an order or a web page and hands it back through its callback. Each test opens the list above a
 * bare page, checking the first load's path and query and that the button stays disabled until the
 * reply; later loads come from reappear or reloadList. The tests also cover the 20-address limit,
 * the tips after form changes, the status bar style and the cell layout.
 */
#include "app/orders/addresses/VelmoAddressListCell.h"
#include "app/orders/addresses/VelmoAddressListModel.h"
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/orders/addresses/AddressTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Addresses "1" to `count`; "2" is the default.
std::string addressesReply(int count)
{
    // Ids run from 1 to count; each mobile ends in id % 10, so ids 10 and 20 both end in 0, and
    // only id 2 gets isDefault 1.
    std::string data;
    for (int id = 1; id <= count; ++id) {
        data += (id > 1 ? "," : "") + std::string(R"({"id":")") + std::to_string(id) + R"(","receiverName":"收货人)" + std::to_string(id)
            + R"(","mobile":"1380013800)" + std::to_string(id % 10) + R"(","provinceName":"浙江","cityName":"杭州市","countyName":"西湖区",)"
            + R"("address":"文三路)" + std::to_string(id) + R"(号","isDefault":)" + (id == 2 ? "1" : "0") + "}";
    }
    // Wraps the entries in a ret 0 reply with a data array.
    return R"({"ret":0,"data":[)" + data + "]}";
}

std::shared_ptr<VelmoAddressListVo> addressWithId(char const* id)
{
    // Only the id is set; the tests expect the list to find the loaded entry with this id and take
    // its fields.
    auto address = std::make_shared<VelmoAddressListVo>();
    address->idStr = id;
    return address;
}

class AddressListTest : public address_testing::AddressTest {
protected:
    // The list pushed above a page that stands for its opener, its first load answered.
    std::shared_ptr<VelmoAddressListVCL> open(base::Dictionary params, std::string const& reply,
        VelmoAddressListVCL::AddressListCallBack callback = {})
    {
        // A fresh opener on each call, for the checks that the list closes back to it.
        opener = kd::KDBaseViewCTL::create();
        navigation->pushViewController(opener, false);
        auto list = VelmoAddressListVCL::create(std::move(params));
        // The callback is set before the push, so a hand-back during the first load reaches it.
        list->setAddressListCallBack(std::move(callback));
        navigation->pushViewController(list, false);
        clock().advance(1);
        EXPECT_EQ(lastPath(), std::string(host) + "/address");
        EXPECT_EQ(lastQuery(), (Fields { { "user_id", userId }, { "access_token", token } }));
        // The button stays disabled while the first load is pending and is enabled once it is
        // answered.
        EXPECT_FALSE(list->button()->isEnabled());
        answer(reply);
        EXPECT_TRUE(list->button()->isEnabled());
        return list;
    }
    // Appears again (as after the form closed) and loads with `reply`.
    void reappear(VelmoAddressListVCL& list, std::string const& reply)
    {
        // Appearing again starts a new load, which is answered with `reply`.
        list.viewWillAppear(false);
        answer(reply);
    }
    void reloadList(std::string const& reply)
    {
        // Answers the newest pending request, not the oldest, then runs the main loop until idle
        // so the list takes the reply.
        ASSERT_FALSE(transport().pending().empty());
        transport().respondTo(transport().pending().back(), 200, reply);
        base::RunLoop::main().runUntilIdle();
    }
    static std::shared_ptr<VelmoAddressListCell> cell(VelmoAddressListVCL& list, int row)
    {
        // Lays out the table and then the cell, so frames are final; null when the row has no
        // cell.
        auto table = list.tableView();
        table->layoutIfNeeded();
        auto found = std::dynamic_pointer_cast<VelmoAddressListCell>(table->cellForRowAtIndexPath({ 0, row }));
        if (found)
            found->layoutIfNeeded();
        return found;
    }
    // Searches the screen description for the text in quotes, so only a whole label text matches.
    static bool shows(std::string const& text) { return ui::describeScreen().find("\"" + text + "\"") != std::string::npos; }

    std::shared_ptr<kd::KDBaseViewCTL> opener;
};

TEST_F(AddressListTest, ManageModeOpensAddressesAndTheNewAddressFormUpToTwenty)
{
    auto list = open({}, addressesReply(19));
    EXPECT_EQ(list->button()->tag(), VelmoAddressListVCL::addButtonTag);
    EXPECT_EQ(list->button()->currentTitle(), "添加新地址");
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 19);
    EXPECT_TRUE(cell(*list, 0)->isDefaultTip()->isHidden());
    // Row 1 holds id 2, the only default, so only its default tip shows.
    EXPECT_FALSE(cell(*list, 1)->isDefaultTip()->isHidden());

    // Selecting the default row opens the form read-only, in default mode, with this list as its
    // addressListVCL.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), { 0, 1 });
    clock().advance(1);
    auto form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->addressVo()->idStr, "2");
    EXPECT_EQ(form->addressStyle(), VelmoPersonalAddressViewCTL::styleDefault);
    EXPECT_FALSE(form->isEditable());
    EXPECT_EQ(form->addressListVCL(), list);
    navigation->popToViewController(list, false);
    answer(R"({"ret":0,"data":{"id":"2"}})");
    // Back on the list, its loading view covers the button until the list has loaded again (the
    // newest request): a person waits for it.
    reloadList(addressesReply(19));

    EXPECT_TRUE(testing_support::tap(list->button()));
    clock().advance(1);
    form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->addressStyle(), VelmoPersonalAddressViewCTL::styleNew);
    navigation->popToViewController(list, false);

    // With 20 addresses the button no longer opens the form: the list stays on top and shows the
    // limit.
    reloadList(addressesReply(20));
    clock().advance(3);
    EXPECT_TRUE(testing_support::tap(list->button()));
    EXPECT_EQ(navigation->topViewController(), list);
    list->view()->window()->layoutIfNeeded();
    EXPECT_TRUE(shows("最多只能设置20个地址哦"));
}

// Opened for an order: the handed address is ticked and handed back as soon as it is found, a
// tap hands back the tapped one and closes the list; a web page gets an address only by a tap.
TEST_F(AddressListTest, ChooseModeMarksAndHandsBackAddresses)
{
    for (bool h5 : { false, true }) {
        SCOPED_TRACE(h5 ? "web page" : "order");
        std::vector<std::string> handed;
        auto list = open({ { "addressVo", addressWithId("3") }, { "isH5Page", h5 } }, addressesReply(4),
            [&](auto const& address) { handed.push_back(address ? address->idStr : "<none>"); });
        EXPECT_EQ(list->button()->currentTitle(), "管理地址");
        // For an order the handed id 3 comes back as soon as the list loads; a web page gets
        // nothing until a tap.
        EXPECT_EQ(handed, h5 ? std::vector<std::string> {} : std::vector<std::string> { "3" });
        EXPECT_EQ(list->addressVo()->receiverName, "收货人3");
        // Row 2 holds id 3 and carries the tick; row 0 does not.
        EXPECT_FALSE(cell(*list, 2)->isSelectedTip()->isHidden());
        EXPECT_TRUE(cell(*list, 0)->isSelectedTip()->isHidden());
        EXPECT_EQ(shows("选择收货地址"), h5);

        // Tapping row 0 hands back id 1 and returns to the opener.
        list->tableViewDidSelectRowAtIndexPath(*list->tableView(), { 0, 0 });
        clock().advance(1);
        EXPECT_EQ(handed.back(), "1");
        EXPECT_EQ(navigation->topViewController(), opener);
        navigation->popToRootViewController(false);
    }
}

TEST_F(AddressListTest, ChooseModeOutsideTheListKeepsTheHandedAddress)
{
    std::vector<std::shared_ptr<VelmoAddressListVo>> handed;
    auto missing = addressWithId("-1");
    // Id -1 is not in the empty list; the handed object itself comes back once and the blank tip
    // shows.
    auto list = open({ { "addressVo", missing } }, R"({"ret":0,"data":[]})", [&](auto const& address) { handed.push_back(address); });
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], missing);
    EXPECT_TRUE(list->view()->viewWithTag(VelmoAddressListVCL::blankTipTag));

    // A later load with two addresses removes the blank tip without another hand-back.
    reappear(*list, addressesReply(2));
    EXPECT_FALSE(list->view()->viewWithTag(VelmoAddressListVCL::blankTipTag));
    EXPECT_EQ(handed.size(), 1u);
    // Going back hands the same object back again before returning to the opener.
    list->goBackFromNavigator();
    clock().advance(1);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], missing);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(AddressListTest, AChangeInTheFormShowsItsTipOnceAfterTheNextLoad)
{
    struct Case {
        int code;
        char const* tip;
    };
    auto list = open({}, addressesReply(2));
    clock().advance(3);
    // Code 2269 is expected to show no tip.
    for (auto const& c : std::initializer_list<Case> { { 2268, "新建用户地址成功" }, { 2270, "操作成功" }, { 2271, "操作成功" },
             { 2272, "更新地址成功" }, { 2269, nullptr } }) {
        SCOPED_TRACE(c.code);
        // The posted code is stored at once and cleared to 0 by the next load.
        base::NotificationCenter::defaultCenter().post(VelmoPersonalAddressViewCTL::willListTipNotification, nullptr, c.code);
        EXPECT_EQ(list->tipStringStyle(), c.code);
        // After the load, 2268 and 2272 scroll the table back to the top while the other codes
        // keep the offset of 40.
        list->tableView()->setContentOffset({ 0, 40 });
        reappear(*list, addressesReply(2));
        EXPECT_EQ(list->tipStringStyle(), 0);
        if (c.tip) {
            EXPECT_TRUE(shows(c.tip));
        }
        EXPECT_EQ(list->tableView()->contentOffset().y, c.code == 2268 || c.code == 2272 ? 0 : 40);
        clock().advance(3);
        // A second load shows no tip, so each tip appears once.
        reappear(*list, addressesReply(2));
        EXPECT_FALSE(shows("新建用户地址成功") || shows("操作成功") || shows("更新地址成功"));
    }

    auto choosing = open({ { "addressVo", addressWithId("1") } }, addressesReply(2));
    // A list opened to choose ignores the notification and keeps tipStringStyle at 0.
    base::NotificationCenter::defaultCenter().post(VelmoPersonalAddressViewCTL::willListTipNotification, nullptr, 2268);
    EXPECT_EQ(choosing->tipStringStyle(), 0);
}

// Before system 7 the list gives the status bar its default style each time it appears.
TEST_F(AddressListTest, BeforeSystem7TheStatusBarGetsItsDefaultStyle)
{
    // Style 1 is set before each open: 6.1 expects it reset to 0, while 7.1 leaves it at 1.
    for (auto const& [system, style] : { std::pair { "6.1", 0 }, std::pair { "7.1", 1 } }) {
        SCOPED_TRACE(system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, system));
        ui::Application::shared().setStatusBarStyle(1);
        open({}, addressesReply(1));
        EXPECT_EQ(ui::Application::shared().statusBarStyle(), style);
        navigation->popToRootViewController(false);
    }
}

// Made in code the list holds an address service of its own; made from its scene, none.
TEST_F(AddressListTest, OnlyAListMadeInCodeHoldsItsOwnAddressService)
{
    // A list made with create holds a service; the VelmoAddress scene's initial list does not.
    EXPECT_TRUE(VelmoAddressListVCL::create()->addressService());
    auto scene = std::dynamic_pointer_cast<VelmoAddressListVCL>(ui::StoryboardRegistry::shared().instantiateInitial("VelmoAddress"));
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->addressService());
}

TEST_F(AddressListTest, ALongNameIsCutAndTheMobileFollowsIt)
{
    // The first name is long enough to be cut; the second is short.
    auto list = open({}, R"({"ret":0,"data":[{"id":"1","receiverName":"欧阳诸葛上官司马慕容复","mobile":"13800138000"},)"
                         R"({"id":"2","receiverName":"李强","mobile":"13912345678"}]})");
    for (int row : { 0, 1 }) {
        auto shown = cell(*list, row);
        auto const name = shown->name()->frame();
        // The cut name takes nameMaxWidth and the short one 32 points; the mobile starts 5 points
        // after the name and ends 5 points before the cell's right edge.
        EXPECT_EQ(name.width(), row == 0 ? VelmoAddressListCell::nameMaxWidth : 32);
        EXPECT_EQ(shown->mobile()->frame().x(), name.maxX() + 5);
        EXPECT_EQ(shown->mobile()->frame().maxX(), shown->bounds().width() - 5);
    }
}

// The default address, chosen: its mark and the tick both show, apart, and the address lines end
// before them, on a phone and on the tablet.
TEST_F(AddressListTest, TheDefaultMarkAndTheTickStandApartBesideTheAddress)
{
    // The window is closed and opened again around each profile change, so the list is laid out
    // for that device.
    for (auto const& device : { base::DeviceProfile::phone(568), base::DeviceProfile::tablet() }) {
        SCOPED_TRACE(device.screenWidth);
        testing_support::closeNavigationWindow(window, navigation);
        base::DeviceProfile::setCurrent(device);
        testing_support::openNavigationWindow(window, navigation);
        // Id 2 is both handed in and the default, so its row shows both the mark and the tick.
        auto list = open({ { "addressVo", addressWithId("2") } }, addressesReply(3));
        auto row = cell(*list, 1);
        ASSERT_TRUE(row);
        auto const mark = ui::frameInWindow(*row->isDefaultTip());
        auto const tick = ui::frameInWindow(*row->isSelectedTip());
        EXPECT_TRUE(testing_support::isVisible(*row->isDefaultTip()));
        EXPECT_TRUE(testing_support::isVisible(*row->isSelectedTip()));
        // The mark ends where the tick starts or earlier, and the tick ends inside the row.
        EXPECT_LE(mark.maxX(), tick.x());
        EXPECT_LE(tick.maxX(), ui::frameInWindow(*row).maxX());
        // The area, detail and mobile lines overlap neither the mark nor the tick.
        for (auto const& line : { row->addressArea(), row->addressDetail(), row->mobile() }) {
            EXPECT_FALSE(ui::frameInWindow(*line).intersects(mark)) << line->text();
            EXPECT_FALSE(ui::frameInWindow(*line).intersects(tick)) << line->text();
        }
    }
}

} // namespace
