#pragma once

#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/order/VelmoPaymentCreateOrderDataSource.h"
#include "app/orders/order/VelmoPaymentCreateOrderVCL.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "app/views/alerts/EFAlertView.h"
#include "framework/KDUI/KDCellClass.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/orders/addresses/AddressTest.h"

#include <string>
#include <vector>

namespace order_testing {

// The order screen's tests: the address fixture's signed-in user and HTTPS buy host, a product
// to order and the screen pushed over a plain page.
class OrderTest : public address_testing::AddressTest {
protected:
    static constexpr char const* h5Host = "https://h5.test/h5";

    void SetUp() override
    {
        AddressTest::SetUp();
        // The H5 order pages beside the buy host.
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"buyApi":"https://buy.test","h5Order":"https://h5.test/h5"}})"));
        kd::HostTable::resetForTesting();
    }

    // The user's default address: Beijing (province 110000).
    static constexpr char const* oneAddress = R"({"ret":0,"data":[{"id":"20101","receiverName":"王小红","mobile":"13800138000",)"
                                              R"("provinceId":"110000","provinceName":"北京","cityName":"北京市","countyName":"朝阳区",)"
                                              R"("address":"建国路88号","isDefault":1}]})";
    static constexpr char const* noAddresses = R"({"ret":0,"data":[]})";

    static std::shared_ptr<app::VelmoPaymentProductVo> product()
    {
        auto product = std::make_shared<app::VelmoPaymentProductVo>();
        product->sellerId = "s-1021";
        product->tradeCode = "TC80231";
        product->productId = "p-80231";
        product->skuNum = "80231-01";
        product->sku1 = "粉色";
        product->sku2 = "L";
        product->score = "100";
        product->price = "1990";
        product->title = "加厚珊瑚绒睡衣";
        product->imageUrl = std::nullopt; // no picture download among the requests
        product->maxBuyLimit = 5;
        product->stockCount = 30;
        product->postType = 1;
        product->noFree = "";
        product->firstPostPrice = "1000";
        product->addPostPrice = "500";
        return product;
    }

    // The screen pushed with `product`, its address request answered with `addresses` (an HTTP
    // status other than 200 fails it).
    std::shared_ptr<app::VelmoPaymentCreateOrderVCL> open(std::shared_ptr<app::VelmoPaymentProductVo> const& item,
        std::string const& addresses = oneAddress, int status = 200)
    {
        navigation->pushViewController(kd::KDBaseViewCTL::create(), false);
        auto screen = app::VelmoPaymentCreateOrderVCL::create(base::Dictionary { { "productVo", base::Value(item) } });
        navigation->pushViewController(screen, false);
        clock().advance(1);
        EXPECT_EQ(lastPath(), std::string(host) + "/address");
        answer(addresses, status);
        clock().advance(1);
        return screen;
    }

    // The cell class of each row the screen shows.
    static std::vector<std::string> rowClasses(app::VelmoPaymentCreateOrderVCL& screen)
    {
        std::vector<std::string> names;
        auto table = screen.tableView();
        auto source = std::dynamic_pointer_cast<app::VelmoPaymentCreateOrderDataSource>(screen.dataSource());
        if (!source)
            return names;
        for (auto const& row : source->items())
            names.push_back(source->tableViewCellClassForObject(*table, row).name);
        return names;
    }

    // The cell of `row`, scrolled into view and laid out.
    template<class Cell>
    static std::shared_ptr<Cell> cellAt(app::VelmoPaymentCreateOrderVCL& screen, int row)
    {
        auto table = screen.tableView();
        table->scrollToRowAtIndexPath({ 0, row }, ui::TableScrollPosition::Top, false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({ 0, row }));
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    }

    // The topmost of the app's alerts on the window, if any.
    std::shared_ptr<app::EFAlertView> topAlert() const
    {
        std::shared_ptr<app::EFAlertView> found;
        for (auto const& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<app::EFAlertView>(view))
                found = alert;
        }
        return found;
    }
    void tapAlert(std::string const& title)
    {
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(ui::Input::tap(alert->findByText(title))) << title;
        clock().advance(app::EFAlertView::animationDuration);
    }
    static bool shows(std::string const& text) { return ui::describeScreen().find(text) != std::string::npos; }
};

} // namespace order_testing
