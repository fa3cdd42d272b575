/*
 * Shared fixture for the payment client tests: a Listener that records each delegate callback by
 * name, and PaymentApiTest, which builds a fresh KDPaymentApi for each test on the InhouseTest
 * transport, with that Listener as its delegate. Helpers read the method code and the form fields
 * of the latest request, and compute the device values that the client fills in for signed-out
 * requests.
 */
#pragma once

#include "app/orders/inhouse/KDPaymentApi.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Digest.h"
#include "tests/app/orders/NotingDelegate.h"
#include "tests/app/orders/inhouse/InhouseTest.h"

#include <functional>
#include <string>
#include <vector>

namespace orders_testing {

using app::KDPaymentApi;

using Fields = std::vector<std::pair<std::string, std::string>>;

// Notes each operation the client calls, with its argument.
class Listener : public NotingDelegate<app::KDPaymentApiDelegate> {
public:
    void getOrdersFinish(base::Value const& v) override { note("getOrders", v); }
    void createOrderFinish(base::Value const& v) override { note("createOrder", v); }
    void getOrderDetailFinish(base::Value const& v) override { note("getOrderDetail", v); }
    void getCouponCodeFinish(base::Value const& v) override { note("getCouponCode", v); }
    void getCouponIntroFinish(base::Value const& v) override { note("getCouponIntro", v); }
    void getPaymentParamsFinish(base::Value const& v) override { note("getPaymentParams", v); }
    void deleteOrderFinish(base::Value const& v) override { note("deleteOrder", v); }
    void refundOrderFinish(base::Value const& v) override { note("refundOrder", v); }
    void getPayResultFinish(base::Value const& v) override { note("getPayResult", v); }
    void getPaymentSuitsFinish(base::Value const& v) override { note("getPaymentSuits", v); }
    void getValidCouponsFinish(base::Value const& v) override { note("getValidCoupons", v); }
    void setOrderUsedFinish(base::Value const& v) override { note("setOrderUsed", v); }
    void deleteOrderV55Finish(base::Value const& v) override { note("deleteOrderV55", v); }
    void uploadPayResultFinish(base::Value const& v) override { note("uploadPayResult", v); }
    void getPayMethodByDealIdFinish(base::Value const& v) override { note("getPayMethodByDealId", v); }
    // The loading and preload notices are noted as well, so tests clear heard after a list call
    // before they check its reply.
    void preLoadItems(base::Value const& v) override { note("preLoadItems", v); }
    void showOrderLoading() override { note("showOrderLoading", {}); }
};

// A client on the test hosts whose delegate is a Listener.
class PaymentApiTest : public orders_testing::InhouseTest {
protected:
    void SetUp() override
    {
        InhouseTest::SetUp();
        // Called on the class before create, so whatever it resets is cleared for each test's
        // client.
        KDPaymentApi::resetWapForTesting();
        api = KDPaymentApi::create();
        api->setDelegate(listener);
    }

    // Reads the last entry of requestArray, so the newest request must still be held by the
    // client.
    int lastMethod() const { return api->requestArray().back()->serviceMethodFlag(); }
    // Fields of the last request the transport saw, in sending order, which is how the form tests
    // compare them.
    Fields const& lastFields() { return transport().last().request.fields; }

    // The device sign a signed-out user's requests carry.
    static std::string deviceSign()
    {
        // Hashes a fixed prefix followed by the base64 of the MAC string twice; with no MAC
        // address, value_or("") supplies an empty string.
        auto mac = base::base64Encode(kd::macAddressString().value_or(""));
        return base::md5Hex("Kd7vQ2mX" + mac + mac);
    }
    static std::string mac() { return kd::macAddressString().value_or(""); }

    std::shared_ptr<KDPaymentApi> api;
    // Held by shared pointer so the fixture keeps it after setDelegate({}) and can set it again.
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

using Call = std::function<void(KDPaymentApi&)>;

} // namespace orders_testing
