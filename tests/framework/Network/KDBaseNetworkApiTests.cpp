/*
 * Tests the requests KDBaseNetworkApi and KDBaseService send, the error description built from an
 * ended request, the two adapter singletons and the host table. Everything runs against a fake
 * transport that records what was sent and answers on demand. The fixture resets each singleton
 * before every test, and resets the api and host table after it, so a header, timeout or hosts
 * override set in one test can't reach the next. Tests spin the main run loop before reading
 * anything a callback stores.
 */
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseService.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/support/OneInstance.h"
#include "tests/support/TestFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <type_traits>

using namespace kd;

namespace {

class KDBaseNetworkApiTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, then the singleton resets, so each test sees fresh adapters
        // and the bundle's hosts.
        MirelleTest::SetUp();
        KDBaseNetworkApi::resetForTesting();
        KDNetworkApiAdapter::resetForTesting();
        KDNetworkWrapperAdapter::resetForTesting();
        HostTable::resetForTesting();
    }
    void TearDown() override
    {
        KDBaseNetworkApi::resetForTesting();
        HostTable::resetForTesting();
        ::unsetenv("MIRELLE_HOSTS");
        MirelleTest::TearDown();
    }

    static std::shared_ptr<KDLogAnalysisBaseHeader> header()
    {
        // A new header with every field set on each call, so a test may change it freely.
        auto h = std::make_shared<KDLogAnalysisBaseHeader>();
        h->appName = "fendra";
        h->macAddress = "DEVICE-1";
        h->platform = "iphone";
        h->appVersion = "1.1.0";
        h->partner = "appstore";
        return h;
    }

    // A bundle made of the repository's resources, so the shipped files are what is tested.
    void useShippedResources()
    {
        // Points the main bundle at the source tree's resources folder, which holds the
        // certificates and host list read below.
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    }

    std::shared_ptr<KDASIFormDataRequest> get(std::string const& url)
    {
        auto request = KDASIFormDataRequest::create(net::Url::parse(url));
        request->setMethod("GET");
        return request;
    }
};

} // namespace

TEST_F(KDBaseNetworkApiTest, UserAgentFollowsTheClassHeaderCopiedAtSetTime)
{
    auto api = std::make_shared<KDBaseNetworkApi>();
    api->send(get("http://h/no-header"));
    // With no class header set, no User-Agent is added.
    EXPECT_EQ(transport().last().header("User-Agent"), nullptr);

    auto h = header();
    KDBaseNetworkApi::setLLogAnalysisBaseHeader(h);
    // The change after setting has no effect, because the setter kept its own copy.
    h->appName = "changed later";
    api->send(get("http://h/phone"));
    ASSERT_NE(transport().last().header("User-Agent"), nullptr);
    // After the kdbz prefix come the app name, device id, platform, version and partner, joined by
    // '|'.
    EXPECT_EQ(*transport().last().header("User-Agent"), "kdbz|fendra|DEVICE-1|iphone|1.1.0|appstore");

    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    api->send(get("http://h/pad"));
    // Under a tablet profile the app name and platform fields differ from the header's values,
    // while the other fields stay.
    EXPECT_EQ(*transport().last().header("User-Agent"), "kdbz|velmo|DEVICE-1|iPad|1.1.0|appstore");
}

TEST_F(KDBaseNetworkApiTest, MissingHeaderFieldsPrintAsNull)
{
    auto h = std::make_shared<KDLogAnalysisBaseHeader>();
    h->appName = "fendra";
    KDBaseNetworkApi::setLLogAnalysisBaseHeader(h);
    // Each unset field prints as (null) in its own place.
    EXPECT_EQ(KDBaseNetworkApi::userAgent(), "kdbz|fendra|(null)|(null)|(null)|(null)");
}

TEST_F(KDBaseNetworkApiTest, ErrorValueByOutcome)
{
    struct Case {
        std::optional<int> status; // nothing: the request fails without a reply
        std::string body;
        bool cancel;
        int expectCode;
        bool expectUserInfo;
        bool expectMessage;
    };
    // Only the 404 with a JSON body gives a dictionary userInfo; a non-JSON body or a 500 gives
    // none. With no reply, failed or cancelled, the code is 0 and a message is set.
    Case const cases[] = {
        { 200, "not json", false, 200, false, false },
        { 404, "{\"msg\":\"gone\"}", false, 404, true, false },
        { 404, "gone", false, 404, false, false },
        { 500, "{\"msg\":\"down\"}", false, 500, false, false },
        { std::nullopt, "", false, 0, false, true },
        { std::nullopt, "", true, 0, false, true },
    };
    auto api = std::make_shared<KDBaseNetworkApi>();
    for (auto const& c : cases) {
        auto request = get("http://h/e");
        std::shared_ptr<KDErrorDescription> error;
        // Both callbacks write the same variable, so the result is caught whichever path the
        // outcome takes.
        auto capture = [&](auto const& ended) { error = KDBaseNetworkApi::getErrorDescription(ended); };
        request->setCompletionCallback(capture);
        request->setFailureCallback(capture);
        api->send(request);
        if (c.cancel)
            request->cancel();
        else if (c.status)
            transport().respond(*c.status, c.body);
        else
            transport().fail(net::FakeTransport::Failure::NoConnection);
        base::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(error) << c.expectCode;
        EXPECT_EQ(error->errorCode, c.expectCode);
        EXPECT_EQ(error->userInfo.isDictionary(), c.expectUserInfo) << c.body;
        EXPECT_EQ(error->errorMessage.has_value(), c.expectMessage);
        EXPECT_EQ(error->isCancelled, c.cancel);
    }
    // Even a null request yields a description object.
    EXPECT_TRUE(KDBaseNetworkApi::getErrorDescription(nullptr));
}

TEST_F(KDBaseNetworkApiTest, HttpsServiceRequestsCarryBothCertificatesInOrderWithoutUserAgent)
{
    useShippedResources();
    KDBaseNetworkApi::setLLogAnalysisBaseHeader(header());
    auto service = std::make_shared<KDBaseService>();

    service->send(get("http://h/plain"));
    // A plain http request carries no certificates.
    EXPECT_TRUE(transport().last().request.certificates.empty());

    service->send(get("https://h/secure"));
    auto const& sent = transport().last().request;
    // The pass certificate comes first and sso second, each matched by DER bytes against its .cer
    // file. The service also turns on validation and adds no User-Agent, despite the header set
    // above.
    ASSERT_EQ(sent.certificates.size(), 2u);
    auto expected = [](char const* name) {
        auto bytes = base::FileManager::readData(std::string(MIRELLE_SOURCE_DIR) + "/resources/" + name + ".cer");
        return net::Certificate::fromDer(*bytes);
    };
    EXPECT_EQ(sent.certificates[0]->der(), expected("pass")->der());
    EXPECT_EQ(sent.certificates[1]->der(), expected("sso")->der());
    EXPECT_TRUE(sent.validatesSecureCertificate);
    EXPECT_EQ(transport().last().header("User-Agent"), nullptr);
}

// A copy would take settings no request reads: `auto adapter = sharedInstance()` must not compile.
static_assert(!std::is_copy_constructible_v<KDNetworkApiAdapter> && !std::is_copy_assignable_v<KDNetworkApiAdapter>);
static_assert(!std::is_copy_constructible_v<KDNetworkWrapperAdapter> && !std::is_copy_assignable_v<KDNetworkWrapperAdapter>);
// Neither adapter can be built directly, so sharedInstance is the only way to get one.
static_assert(!std::is_default_constructible_v<KDNetworkApiAdapter> && !std::is_default_constructible_v<KDNetworkWrapperAdapter>);
static_assert(testing_support::isOneInstance<HostTable>);

TEST_F(KDBaseNetworkApiTest, AdapterStartsAt15AndPassesValuesOn)
{
    // Because of the reset in SetUp, no adapter exists until this first sharedInstance call
    // creates one with a timeout of 15.
    EXPECT_FALSE(KDNetworkApiAdapter::exists());
    auto& adapter = KDNetworkApiAdapter::sharedInstance();
    EXPECT_EQ(adapter.requestTimeOut(), 15);
    EXPECT_EQ(&adapter, &KDNetworkApiAdapter::sharedInstance());
    adapter.setRequestTimeOut(90);
    adapter.setNetworkStatus(2);
    // Values set on the api adapter show up on the wrapper adapter.
    EXPECT_EQ(KDNetworkWrapperAdapter::sharedInstance().requestTimeOut(), 90);
    EXPECT_EQ(KDNetworkWrapperAdapter::sharedInstance().networkStatus(), 2);
}

TEST_F(KDBaseNetworkApiTest, HostsComeFromTheBundleWithAnOverrideFile)
{
    useShippedResources();
    EXPECT_FALSE(HostTable::shared().baseUrl("envelope").empty());
    EXPECT_EQ(HostTable::shared().baseUrl("no-such-role"), "");

    auto overrideFile = tempRoot() / "hosts.json";
    ASSERT_TRUE(base::FileManager::writeAtomically(overrideFile.string(),
        R"({"hosts":{"envelope":"http://10.0.0.1:9/","extra":"https://e"},"trustedCaFile":"ca.pem"})"));
    ::setenv("MIRELLE_HOSTS", overrideFile.c_str(), 1);
    // Makes the next shared() read the hosts again, now with the override file named by
    // MIRELLE_HOSTS.
    HostTable::resetForTesting();
    // The override's trailing slash is dropped and its new role is added. Roles it doesn't name,
    // such as passport, stay from the bundle, and the relative CA file name resolves against the
    // override file's folder.
    EXPECT_EQ(HostTable::shared().baseUrl("envelope"), "http://10.0.0.1:9");
    EXPECT_EQ(HostTable::shared().baseUrl("extra"), "https://e");
    EXPECT_TRUE(HostTable::shared().hasRole("passport"));
    EXPECT_EQ(HostTable::shared().trustedCaFile(), (tempRoot() / "ca.pem").string());
}
