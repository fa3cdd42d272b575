/*
 * Tests the address form screen through the address test fixture. Each test pushes the form above
 * a bare base page as its opener, works it through its fields, region picker and buttons, then
 * answers the fixture's transport and advances its clock to check what was sent, shown, posted or
 * popped. The tests cover how the handed address and the asked style pick the mode, the order of
 * the field checks, the province, city and district cascade, the picker's bar and the row heights,
 * the back button, the street's length limit, the change codes posted on success and the alerts on
 * failure. Looped cases pop back to the root between cases.
 */
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/orders/addresses/AddressTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

using namespace app;

namespace {

// A success reply from the address API with ret 0. Given to a change request, the tests expect it
// to make the form post its change code and return to the opener.
constexpr char const* replyOk = R"({"ret":0,"msg":"成功"})";

// Builds a complete address, so an edit case passes every check without filling anything. The
// first test shows that isDefault 1 opens the form in its default-address mode and 0 in the
// other-address mode.
std::shared_ptr<VelmoAddressListVo> hangzhouAddress(int isDefault)
{
    auto address = std::make_shared<VelmoAddressListVo>();
    address->idStr = "20102";
    address->receiverName = "王建国";
    address->mobile = "13912345678";
    address->postCode = "310012";
    address->provinceId = "330000";
    address->provinceName = "浙江";
    address->cityId = "330100";
    address->cityName = "杭州市";
    address->countyId = "330106";
    address->countyName = "西湖区";
    address->address = "文三路478号";
    address->isDefault = isDefault;
    return address;
}

// Adds helpers for opening the form, filling it, reading its alert and picker columns, and
// collecting the change codes it posted.
class AddressFormTest : public address_testing::AddressTest {
protected:
    // The form pushed above a page that stands for the screen it returns to, with its region
    // list read.
    std::shared_ptr<VelmoPersonalAddressViewCTL> open(base::Dictionary params)
    {
        // A fresh opener on each call, so a test that opens several forms compares the top of the
        // navigation stack against the page pushed for the latest one.
        opener = kd::KDBaseViewCTL::create();
        navigation->pushViewController(opener, false);
        // The form learns its opener through this param; after a successful change the tests
        // expect navigation to land on it.
        params.set("addressListVCL", opener);
        auto form = VelmoPersonalAddressViewCTL::create(std::move(params));
        navigation->pushViewController(form, false);
        // Advancing the clock and settling lets the form finish opening, so the region list is
        // already read (34 provinces in the cascade test) before a test touches the picker.
        clock().advance(1);
        settle();
        return form;
    }
    // Style 2 with no address: the first test shows that without an address the form opens as a
    // new, editable one.
    std::shared_ptr<VelmoPersonalAddressViewCTL> openNew() { return open({ { "addressStyle", 2 } }); }

    static void fill(VelmoPersonalAddressViewCTL& form, std::string const& name, std::string const& mobile, std::string const& postCode,
        std::string const& street)
    {
        // Sets the text directly and skips the change-characters delegate, so the street's
        // 100-character limit does not apply here; the region is not filled here and has to be
        // chosen through the picker.
        form.nameTextField()->setText(name);
        form.phoneTextField()->setText(mobile);
        form.zipcodeTextField()->setText(postCode);
        form.addressTextField()->setText(street);
    }
    static std::string alertText(VelmoPersonalAddressViewCTL& form)
    {
        auto alert = form.tips();
        // Returns the marker "<no alert>" when there is no tips alert or it has no detail label,
        // so an absent alert compares as a plain string.
        return alert && alert->detailLabel() ? alert->detailLabel()->text() : "<no alert>";
    }
    static std::vector<std::string> names(std::vector<std::shared_ptr<VelmoAddressCityVo>> const& column)
    {
        // Reduces a picker column to its names, so a whole column compares against one vector.
        std::vector<std::string> all;
        for (auto const& region : column)
            all.push_back(region->name);
        return all;
    }
    static int rowNamed(std::vector<std::shared_ptr<VelmoAddressCityVo>> const& column, std::string const& name)
    {
        // Returns the index of the first region with that name, or -1 when none matches.
        for (std::size_t row = 0; row < column.size(); ++row) {
            if (column[row]->name == name)
                return static_cast<int>(row);
        }
        return -1;
    }
    // The change codes the form posted.
    std::vector<int> postedCodes()
    {
        // Keeps only the form's tip notification from the default center's post log, reading each
        // userInfo as an int in posting order. The change test clears the log before each case, so
        // only that case's posts are counted.
        std::vector<int> codes;
        for (auto const& post : base::NotificationCenter::defaultCenter().postLog()) {
            if (post.name == VelmoPersonalAddressViewCTL::willListTipNotification)
                codes.push_back(post.userInfo.toInt());
        }
        return codes;
    }

    // Set by open; the page the form's addressListVCL param points at.
    std::shared_ptr<kd::KDBaseViewCTL> opener;
};

// Each case checks the mode fields together. Editable forms show 保存 and an enabled, focused name
// field; read-only ones show 修改. The default flag wins over asked style 2, style 3 gives edit mode
// even for the default address, and with no address the form is new even when style 0 is asked.
TEST_F(AddressFormTest, TheKindComesFromTheAddressAndDecidesTheMode)
{
    struct Case {
        char const* name;
        // A factory rather than a Dictionary, so each case builds a fresh address object when its
        // form opens.
        std::function<base::Dictionary()> params;
        int kind;
        bool editable;
        bool deleteButton;
        bool bottomBar;
    };
    Case const cases[] = {
        { "default address, asked as new", [] { return base::Dictionary { { "addressVo", hangzhouAddress(1) }, { "addressStyle", 2 } }; },
            VelmoPersonalAddressViewCTL::styleDefault, false, true, false },
        { "other address", [] { return base::Dictionary { { "addressVo", hangzhouAddress(0) }, { "edit", false } }; },
            VelmoPersonalAddressViewCTL::styleNotDefault, false, true, true },
        { "no address, asked as read-only", [] { return base::Dictionary { { "addressStyle", 0 } }; }, VelmoPersonalAddressViewCTL::styleNew,
            true, false, false },
        { "address to edit", [] { return base::Dictionary { { "addressVo", hangzhouAddress(1) }, { "addressStyle", 3 } }; },
            VelmoPersonalAddressViewCTL::styleEdit, true, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open(c.params());
        EXPECT_EQ(form->addressStyle(), c.kind);
        EXPECT_EQ(form->isEditable(), c.editable);
        EXPECT_EQ(form->editOrSaveButton()->currentTitle(), c.editable ? "保存" : "修改");
        EXPECT_EQ(form->nameTextField()->isEnabled(), c.editable);
        auto footer = form->tableView()->tableFooterView();
        // The delete button is found by its text in the footer's description; a missing footer
        // counts as no button.
        EXPECT_EQ(footer && ui::describeView(*footer).find("删除收货地址") != std::string::npos, c.deleteButton);
        EXPECT_EQ(!form->bottomBar()->isHidden(), c.bottomBar);
        EXPECT_EQ(form->nameTextField()->isEditing(), c.editable);
        // Popping and resetting the transport starts the next case with an empty stack and no
        // earlier requests.
        navigation->popToRootViewController(false);
        transport().reset();
    }
}

// The first failing check, in the form's order, shows its message and nothing is sent.
TEST_F(AddressFormTest, ChecksStopTheSaveWithTheFirstFailingMessage)
{
    struct Case {
        char const* name;
        char const* mobile;
        char const* postCode;
        char const* street;
        bool region;
        char const* message;
    };
    // Each row leaves every field ahead of the failing one valid or untested. Blank names fail as
    // empty ones, a 1-character or 17-character name fails the 2–16 length check, 10 and 12 digits
    // fail the mobile check, and a 5-digit post code fails the post code check.
    Case const cases[] = {
        { "", "", "", "", false, "收货人不能为空" },
        { "张三", "", "", "", false, "手机号码不能为空" },
        { " \n ", "13712345678", "518000", "深南大道1号", true, "收货人不能为空" },
        { "张三", "13712345678", "", "深南大道1号", true, "邮政编码不能为空" },
        { "张三", "13712345678", "518000", "深南大道1号", false, "所在地区不能为空" },
        { "张三", "13712345678", "518000", "  ", true, "街道地址不能为空" },
        { "张", "13712345678", "518000", "深南大道1号", true, "收货人长度2-16字符" },
        { "张三丰张三丰张三丰张三丰张三丰张三", "13712345678", "518000", "深南大道1号", true, "收货人长度2-16字符" },
        { "张三", "1371234567", "518000", "深南大道1号", true, "请填写11位有效手机号" },
        { "张三", "137123456789", "518000", "深南大道1号", true, "请填写11位有效手机号" },
        { "张三", "13712345678", "51800", "深南大道1号", true, "填写6位有效邮政编码" },
        // The full-width and the no-break space are blanks too.
        { "\u3000\u3000", "13712345678", "518000", "深南大道1号", true, "收货人不能为空" },
        { "\u3000张\u00a0", "13712345678", "518000", "深南大道1号", true, "收货人长度2-16字符" },
        { "张三", "13712345678", "518000", "\u00a0\u3000", true, "街道地址不能为空" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.message);
        auto form = openNew();
        // The region is set only by opening the picker and confirming its first choice, because
        // fill writes no region field.
        if (c.region) {
            form->textFieldShouldBeginEditing(*form->provinceTextField());
            form->selectProvince();
        }
        fill(*form, c.name, c.mobile, c.postCode, c.street);
        form->editOrSave();
        EXPECT_EQ(alertText(*form), c.message);
        // No request goes out for a failing check.
        EXPECT_TRUE(transport().requests().empty());
        // The field keeps exactly what was typed, blanks included.
        EXPECT_EQ(form->nameTextField()->text(), c.name);
        navigation->popToRootViewController(false);
    }
    // Sixteen characters pass.
    auto form = openNew();
    form->textFieldShouldBeginEditing(*form->provinceTextField());
    form->selectProvince();
    // 张三丰 five times plus 张 makes 16 characters, the top of the range, and the save then sends
    // exactly one request.
    fill(*form, "张三丰张三丰张三丰张三丰张三丰张", "13712345678", "518000", "深南大道1号");
    form->editOrSave();
    EXPECT_EQ(alertText(*form), "<no alert>");
    EXPECT_EQ(transport().requests().size(), 1u);
}

TEST_F(AddressFormTest, ThePickerCascadesFromProvinceToCityToDistrict)
{
    auto form = openNew();
    // The picker exists before it is shown but has no superview until the region row is touched.
    auto picker = form->provincePickerView();
    EXPECT_FALSE(picker->superview());
    EXPECT_EQ(form->provinceList().size(), 34u);
    EXPECT_EQ(form->provinceList().front()->name, "北京");

    // Touching the region row opens the picker on the first province, city and district.
    EXPECT_FALSE(form->textFieldShouldBeginEditing(*form->provinceTextField()));
    // The region field refused editing above, so no keyboard opens; the picker is added to the
    // form's own view instead.
    EXPECT_EQ(picker->superview(), form->view());
    EXPECT_EQ(names(form->cityList()), std::vector<std::string> { "北京市" });
    EXPECT_EQ(form->areaList().size(), 9u);
    EXPECT_EQ(form->selectProvinceName() + form->selectCityName() + form->selectAreaName(), "北京北京市东城区");

    // Picking a province refills the cities from that province and the districts from its first
    // city, and returns the city column to row 0.
    picker->pick(rowNamed(form->provinceList(), "广东"), 0);
    EXPECT_EQ(names(form->cityList()), (std::vector<std::string> { "广州市", "深圳市", "珠海市", "佛山市", "东莞市", "中山市" }));
    EXPECT_EQ(names(form->areaList()).front(), "荔湾区");
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    picker->pick(rowNamed(form->cityList(), "深圳市"), 1);
    EXPECT_EQ(names(form->areaList()), (std::vector<std::string> { "罗湖区", "福田区", "南山区", "宝安区", "龙岗区" }));
    // Row 2 of the Shenzhen districts is 南山区; confirming it writes the three names joined without
    // separator into the region field and puts its id into the form's address.
    picker->pick(2, 2);
    form->selectProvince();
    EXPECT_EQ(form->provinceTextField()->text(), "广东深圳市南山区");
    EXPECT_EQ(form->addressVo()->countyId, "440305");
    EXPECT_FALSE(picker->superview());

    // A city without districts, and a remote region without cities, offer the blank placeholder.
    form->textFieldShouldBeginEditing(*form->provinceTextField());
    // A city without districts gives one blank-named row, and the selected district id reads -1.
    picker->pick(rowNamed(form->cityList(), "东莞市"), 1);
    EXPECT_EQ(names(form->areaList()), std::vector<std::string> { " " });
    EXPECT_EQ(form->selectAreaId(), "-1");
    // A province without cities gives the same blank row for the city, and the district name
    // follows as a blank.
    picker->pick(rowNamed(form->provinceList(), "台湾"), 0);
    EXPECT_EQ(names(form->cityList()), std::vector<std::string> { " " });
    EXPECT_EQ(form->selectCityId(), "-1");
    EXPECT_EQ(form->selectAreaName(), " ");
}

TEST_F(AddressFormTest, ThePickerOpensOnTheAddressesOwnRegion)
{
    // Opening the picker for an existing address selects the rows of its own province, city and
    // district, and the selected district id becomes the address's 330106.
    auto form = open({ { "addressVo", hangzhouAddress(0) }, { "addressStyle", 3 } });
    form->textFieldShouldBeginEditing(*form->provinceTextField());
    auto picker = form->provincePickerView();
    EXPECT_EQ(picker->selectedRowInComponent(0), rowNamed(form->provinceList(), "浙江"));
    EXPECT_EQ(picker->selectedRowInComponent(1), rowNamed(form->cityList(), "杭州市"));
    EXPECT_EQ(picker->selectedRowInComponent(2), rowNamed(form->areaList(), "西湖区"));
    EXPECT_EQ(form->selectAreaId(), "330106");
}

TEST_F(AddressFormTest, CancellingThePickerOfANewAddressStillSendsTheFirstRegion)
{
    auto form = openNew();
    form->textFieldShouldBeginEditing(*form->provinceTextField());
    // Cancelling leaves the region field empty. The save still passes the region check and sends
    // the first province's ids, because opening the picker had already selected 北京, its city and
    // its first district.
    form->cancelPickerView();
    EXPECT_EQ(form->provinceTextField()->text(), "");
    // The name is padded with spaces; the request body carries it trimmed to 张三.
    fill(*form, " 张三 ", "13712345678", "518057", "科技园南区1号");
    form->editOrSave();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastPath(), std::string(host) + "/address/add");
    auto sent = decodePairs(transport().last().bodyText());
    // A new address is sent with an empty Id and isDefault 0, and with the fixture's user id and
    // token added.
    EXPECT_EQ(sent, (Fields { { "receiver_name", "张三" }, { "province_id", "110000" }, { "province_name", "北京" }, { "city_id", "110100" }, { "city_name", "北京市" }, { "county_id", "110101" }, { "county_name", "东城区" }, { "address", "科技园南区1号" }, { "mobile", "13712345678" }, { "post_code", "518057" }, { "Id", "" }, { "isDefault", "0" }, { "user_id", userId }, { "access_token", token } }));
}

// Every row is 46 points high. From system 7 the picker's bar has the default style with a white
// ground behind its items that reaches behind the picker; before, the black style alone.
TEST_F(AddressFormTest, RowHeightsAndThePickersBar)
{
    struct Case {
        char const* system;
        ui::BarStyle style;
        bool ground;
    };
    // System 7.1 expects the default bar style with the white ground; 6.1 expects the black style
    // and no ground.
    for (auto const& c : { Case { "7.1", ui::BarStyle::Default, true }, Case { "6.1", ui::BarStyle::Black, false } }) {
        SCOPED_TRACE(c.system);
        // The device profile is global; it is set before the form opens so the form builds its bar
        // for that system.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto form = openNew();
        auto table = form->tableView();
        // Rows 0 to 4 of section 0 are each 46 points high.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(table->rectForRowAtIndexPath({ 0, row }).height(), 46) << row;
        auto bar = form->provinceToolBar();
        EXPECT_EQ(bar->barStyle(), c.style);
        auto ground = bar->viewWithTag(VelmoPersonalAddressViewCTL::pickerGroundTag);
        EXPECT_EQ(ground != nullptr, c.ground);
        if (ground) {
            EXPECT_EQ(bar->subviews().front(), ground);
            // The ground is the bar's first subview, 320 by 216 from the bar's origin, so it
            // reaches below the bar behind the picker while the bar's buttons lie above it.
            EXPECT_EQ(ground->frame(), (ui::Rect { 0, 0, 320, 216 }));
            EXPECT_EQ(ground->backgroundColor(), ui::Color::whiteColor());
        }
        // The region row opens the picker; the bar's buttons take the finger over the ground.
        ASSERT_TRUE(testing_support::tap(form->provinceTextField()));
        clock().advance(1); // the keyboard goes down
        ASSERT_EQ(form->provincePickerView()->superview(), form->view());
        // Tapping 取消 on screen shows that the cancel button takes the touch above the ground and
        // closes the picker.
        ASSERT_TRUE(testing_support::tapText("取消"));
        EXPECT_FALSE(form->provincePickerView()->superview());
        navigation->popToRootViewController(false);
    }
}

// The form's own back-button set-up: the navigation item's items give way to an empty custom
// button, and the custom bar gets a back button where it stands (the base screen's would move
// the bar to the bottom).
TEST_F(AddressFormTest, TheFormsOwnBackButtonSetUpLeavesTheBarInPlace)
{
    auto form = openNew();
    auto item = form->navigationItem();
    // A back item and a left item are set first, so the test can see addBackButton replace both.
    item->setBackBarButtonItem(ui::BarItem::create("返回"));
    item->setLeftBarButtonItems({ ui::BarItem::create("左") });
    auto bar = form->kdNavigatorView();
    auto const frame = bar->frame();
    // Counts the custom bar's subviews that carry the base screen's back button tag.
    auto const backButtons = [&bar] {
        int count = 0;
        for (auto const& view : bar->subviews())
            count += view->tag() == kd::KDBaseViewCTL::backButtonTag;
        return count;
    };
    int const before = backButtons();
    form->addBackButton();
    EXPECT_FALSE(item->backBarButtonItem());
    ASSERT_TRUE(item->leftBarButtonItem());
    // The left items shrink to the one new item, whose custom view is a button.
    EXPECT_EQ(item->leftBarButtonItems(), std::vector { item->leftBarButtonItem() });
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(item->leftBarButtonItem()->customView()));
    // Exactly one back button is added, and the bar keeps its frame.
    EXPECT_EQ(backButtons(), before + 1);
    EXPECT_EQ(bar->frame(), frame);
}

TEST_F(AddressFormTest, TheStreetTakesAHundredCharacters)
{
    auto form = openNew();
    auto& street = *form->addressTextField();
    // A zero-length replacement at location 99 of the street is allowed and one at 100 refused;
    // the name field accepts one at 100.
    EXPECT_TRUE(form->textFieldShouldChangeCharactersInRangeReplacementString(street, { 99, 0 }, "号"));
    EXPECT_FALSE(form->textFieldShouldChangeCharactersInRangeReplacementString(street, { 100, 0 }, "号"));
    EXPECT_TRUE(form->textFieldShouldChangeCharactersInRangeReplacementString(*form->nameTextField(), { 100, 0 }, "号"));
}

// Each change posts its code and returns to the screen that started the flow.
TEST_F(AddressFormTest, EachChangePostsItsCodeAndReturnsToTheOpener)
{
    struct Case {
        char const* name;
        base::Dictionary params;
        std::function<void(VelmoPersonalAddressViewCTL&)> act;
        char const* path;
        int code;
    };
    // Finds a shown button by its title and taps it, for the delete confirmation alert.
    auto tapAlertButton = [](std::string const& title) {
        auto button = std::dynamic_pointer_cast<ui::Button>(ui::findShownViewWithText(title));
        ASSERT_TRUE(button);
        EXPECT_TRUE(testing_support::tap(button));
    };
    Case const cases[] = {
        { "add", { { "addressStyle", 2 } },
            [](VelmoPersonalAddressViewCTL& form) {
                form.textFieldShouldBeginEditing(*form.provinceTextField());
                form.selectProvince();
                fill(form, "张三", "13712345678", "518057", "科技园南区1号");
                form.editOrSave();
            },
            "/address/add", VelmoPersonalAddressViewCTL::addedCode },
        { "edit", { { "addressVo", hangzhouAddress(0) }, { "addressStyle", 3 } },
            [](VelmoPersonalAddressViewCTL& form) { form.editOrSave(); }, "/address/edit", VelmoPersonalAddressViewCTL::editedCode },
        { "delete", { { "addressVo", hangzhouAddress(0) } },
            [&](VelmoPersonalAddressViewCTL& form) {
                // Deleting asks for confirmation; the clock advance lets the alert appear before
                // 确定 is tapped.
                form.deleteCurrentAddress();
                clock().advance(1);
                tapAlertButton("确定");
            },
            "/address/delete", VelmoPersonalAddressViewCTL::deletedCode },
        { "default", { { "addressVo", hangzhouAddress(0) } },
            [](VelmoPersonalAddressViewCTL& form) {
                // The set-default button is found in the bottom bar by its tag.
                EXPECT_TRUE(testing_support::tap(std::dynamic_pointer_cast<ui::Button>(form.bottomBar()->viewWithTag(VelmoPersonalAddressViewCTL::setDefaultButtonTag))));
            },
            "/address/default", VelmoPersonalAddressViewCTL::defaultSetCode },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the post log, so postedCodes sees only this case's posts.
        base::NotificationCenter::defaultCenter().resetForTesting();
        auto form = open(c.params);
        // Reset after opening, so the form's own query for an existing address is not taken as the
        // change request.
        transport().reset();
        c.act(*form);
        ASSERT_FALSE(transport().requests().empty());
        EXPECT_EQ(lastPath(), std::string(host) + c.path);
        // Nothing is posted before the reply comes.
        EXPECT_TRUE(postedCodes().empty());
        answer(replyOk);
        clock().advance(1);
        EXPECT_EQ(postedCodes(), std::vector<int> { c.code });
        EXPECT_EQ(navigation->topViewController(), opener);
        navigation->popToRootViewController(false);
    }
}

// The shared router's sign-in pages, counting the sign-ins asked for.
struct AddressSignInPages : app::KarvoForwardPassportInterface {
    int logins = 0;
    // Counts each request for the sign-in page; the register page is ignored.
    void openLoginPage(base::Dictionary const&, std::function<void()>) override { ++logins; }
    void openRegisterPage(base::Dictionary const&, std::function<void()>) override { }
};

// A failed save or delete keeps the form and says why: by the error's code, and for the address
// API's own refusal of any other code with its message ("地址不存在或已删除" for an address deleted
// meanwhile on another phone), or, when it gives none or only blanks, as for a failed request.
TEST_F(AddressFormTest, FailedChangesKeepTheFormWithTheirMessages)
{
    struct Case {
        char const* name;
        bool deleting;
        int status;
        std::string body;
        char const* alert;
    };
    // Builds an API body with ret and msg, inserting the message raw, so the blank row's \\t\\n
    // reaches the JSON as the escapes for tab and newline.
    auto const refusal = [](int ret, char const* message) {
        return R"({"ret":)" + std::to_string(ret) + R"(,"msg":")" + message + R"("})";
    };
    Case const cases[] = {
        // A refused sign-in asks the shared router's passport entry for the sign-in page.
        { "sign-in refused", false, 200, refusal(401, "请先登录"), "<no alert>" },
        { "server trouble", false, 200, refusal(503, "维护中"), "工程师们正在抢修，请稍后再试" },
        { "edit of a deleted address", false, 200, refusal(3, "地址不存在或已删除"), "地址不存在或已删除" },
        { "delete of a deleted address", true, 200, refusal(3, "地址不存在或已删除"), "地址不存在或已删除" },
        { "refused without a message", false, 200, R"({"ret":"3"})", "网络不稳定，请检查网络配置" },
        { "refused with an empty message", true, 200, refusal(3, ""), "网络不稳定，请检查网络配置" },
        // Blanks of any kind say nothing either.
        { "refused with a message of blanks", false, 200, refusal(3, " \u3000\u00a0\\t\\n "), "网络不稳定，请检查网络配置" },
        // Not the API's answer: an HTTP error's body is no refusal, whatever it says.
        { "HTTP 403", false, 403, refusal(3, "禁止访问"), "网络不稳定，请检查网络配置" },
    };
    auto passport = std::make_shared<AddressSignInPages>();
    // The counting passport is set once on the shared router for all cases; its count is zeroed
    // per case.
    VelmoForwardSingleton::sharedInstance()->setPassport(passport);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        transport().reset();
        passport->logins = 0;
        std::shared_ptr<VelmoPersonalAddressViewCTL> form;
        if (c.deleting) {
            // The delete path opens a read-only form and answers its load query with an address of
            // the same id, so the form stays, then taps delete and confirms.
            form = open({ { "addressVo", hangzhouAddress(0) } });
            answer(R"({"ret":0,"data":{"id":"20102","receiverName":"王建国"}})");
            ASSERT_TRUE(testing_support::tapText("删除收货地址"));
            clock().advance(1);
            ASSERT_TRUE(testing_support::tapText("确定"));
            EXPECT_EQ(lastPath(), std::string(host) + "/address/delete");
        } else {
            // The edit path opens the address in edit mode, where it already passes every check,
            // and taps save.
            form = open({ { "addressVo", hangzhouAddress(0) }, { "addressStyle", 3 } });
            ASSERT_TRUE(testing_support::tap(form->editOrSaveButton()));
            EXPECT_EQ(lastPath(), std::string(host) + "/address/edit");
        }
        answer(c.body, c.status);
        clock().advance(1);
        // Only the body holding 401, the sign-in refusal, is expected to ask for the sign-in page,
        // once.
        EXPECT_EQ(passport->logins, c.body.find("401") != std::string::npos ? 1 : 0);
        EXPECT_EQ(alertText(*form), c.alert);
        auto const texts = testing_support::visibleTexts();
        auto const shows = [&texts](std::string const& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
        // When an alert is expected, it shows the 提示 title and the message, and 确认 closes it.
        if (std::string_view(c.alert) != "<no alert>") {
            EXPECT_TRUE(shows("提示")) << testing_support::screenText();
            EXPECT_TRUE(shows(c.alert)) << testing_support::screenText();
            EXPECT_TRUE(testing_support::tapText("确认"));
        }
        // The server's own sign-in message is never shown.
        EXPECT_FALSE(shows("请先登录"));
        EXPECT_EQ(navigation->topViewController(), form);
        // The form stays on top with its fields untouched.
        EXPECT_EQ(form->nameTextField()->text(), "王建国");
        navigation->popToRootViewController(false);
    }
}

// A save refused before anything goes out (the access token never goes to a plain-http host)
// answers inside the tap: the form shows no wait pop-up afterwards and its button takes taps again.
TEST_F(AddressFormTest, ASaveRefusedAtOnceLeavesNoPopUpOverTheForm)
{
    auto form = openNew();
    form->textFieldShouldBeginEditing(*form->provinceTextField());
    form->selectProvince();
    fill(*form, "张三", "13712345678", "518057", "科技园南区1号");
    // Points buyApi at a plain-http host, so the save is refused before any request leaves.
    ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{"buyApi":"http://buy.test"}})"));
    transport().reset();
    // Two attempts show that the first refusal leaves nothing over the button.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The save button takes the finger each time: nothing is left over the form.
        ASSERT_TRUE(ui::Input::tap(form->editOrSaveButton())) << ui::describeScreen();
        clock().advance(1);
        EXPECT_TRUE(transport().requests().empty());
        // No 正在保存 wait pop-up remains on screen.
        EXPECT_EQ(ui::describeScreen().find("正在保存"), std::string::npos) << ui::describeScreen();
        // The error alert is on top, and its button closes it.
        auto close = ui::findShownViewWithText("确认");
        ASSERT_TRUE(close) << ui::describeScreen();
        ASSERT_TRUE(ui::Input::tap(close));
        clock().advance(1);
    }
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(AddressFormTest, AnAddressGoneFromTheServerClosesTheForm)
{
    auto form = open({ { "addressVo", hangzhouAddress(0) } });
    // Opening with an existing address queries it by id.
    EXPECT_EQ(lastPath(), std::string(host) + "/address/queryAddressById");
    // An answer with id "0" shows the deleted-address message at once while the form stays on top.
    answer(R"({"ret":0,"data":{"id":"0"}})");
    EXPECT_NE(ui::describeScreen().find("地址不存在或已删除"), std::string::npos);
    EXPECT_EQ(navigation->topViewController(), form);
    // After 2.5 seconds the form is gone and the opener is on top.
    clock().advance(2.5);
    EXPECT_EQ(navigation->topViewController(), opener);
}

} // namespace
