/*
 * Tests VelmoPostsService and the base URL chosen by KDWirelessBaseService. A post is sent to the
 * URL held in its own topicUrl value. Without pictures it goes as an encoded form; otherwise each
 * binary attachment becomes its own file part. Outcomes reach a delegate instead of callbacks.
 * Each pending request sits in requestArray until it is answered, and only replies to requests
 * flagged 135 are reported. The last test writes a host table file and points the environment at
 * it before the service is built.
 */
#include "app/catalogue/services/KDWirelessBaseService.h"
#include "app/catalogue/services/VelmoPostsService.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/net/Url.h"
#include "tests/app/catalogue/services/CatalogueTest.h"

#include <gtest/gtest.h>

#include <vector>

using app::VelmoPostsService;

namespace {

// Records every delegate call in order, so a test can count finishes and errors separately.
class PostsDelegate : public app::VelmoPostsServiceDelegate {
public:
    std::vector<base::Dictionary> finished;
    std::vector<base::Dictionary> errors;
    void publishPostsFinish(base::Dictionary const& reply) override { finished.push_back(reply); }
    void didNetworkError(base::Dictionary const& info) override { errors.push_back(info); }
};

class PostsServiceTest : public catalogue_testing::CatalogueTest {
protected:
    // The base setup runs first, then the delegate is attached for every test.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        service->setDelegate(delegate);
    }

    std::shared_ptr<VelmoPostsService> service = std::make_shared<VelmoPostsService>();
    std::shared_ptr<PostsDelegate> delegate = std::make_shared<PostsDelegate>();
};

// topicUrl is the destination and is not sent as a field, so the form body carries only the other
// three values.
base::Dictionary post()
{
    return base::Dictionary {
        { "topicUrl", "http://bbs.test/topics/12/posts" },
        { "subject", "晒单：雪纺连衣裙" },
        { "content", "质量不错 & 发货快" },
        { "order_id", "E20261213001" },
    };
}

} // namespace

TEST_F(PostsServiceTest, APostWithoutPicturesIsAnEncodedForm)
{
    service->publishPosts(post());
    ASSERT_EQ(transport().requests().size(), 1u);
    auto const& request = transport().last().request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(lastUrl(), "http://bbs.test/topics/12/posts");
    // With no parts the body is URL-encoded, not multipart.
    EXPECT_TRUE(request.parts.empty());
    EXPECT_EQ(transport().last().bodyText(),
        "subject=%E6%99%92%E5%8D%95%EF%BC%9A%E9%9B%AA%E7%BA%BA%E8%BF%9E%E8%A1%A3%E8%A3%99"
        "&content=%E8%B4%A8%E9%87%8F%E4%B8%8D%E9%94%99%20%26%20%E5%8F%91%E8%B4%A7%E5%BF%AB&order_id=E20261213001");
    // 135 marks a publish request; only replies to requests with this flag reach the delegate.
    EXPECT_EQ(service->requestArray()[0]->serviceMethodFlag(), 135);

    answer(200, R"({"status": 1, "post_id": 88})");
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(delegate->finished[0].get("post_id"), base::Value(88));
    // An answered request leaves requestArray.
    EXPECT_TRUE(service->requestArray().empty());
}

TEST_F(PostsServiceTest, EachPictureGoesAsItsOwnFilePart)
{
    auto values = post();
    // Only binary data becomes a file part. The text under attachment_3 does not, and the form
    // keeps three plain fields next to the single part.
    values.set("attachment_2", base::Data { 0xFF, 0xD8, 0xFF });
    values.set("attachment_3", "not a picture");
    service->publishPosts(values);
    auto const& request = transport().last().request;
    EXPECT_EQ(request.method, "POST");
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].key, "attachment_2");
    EXPECT_EQ(request.parts[0].fileName, "topic.jpg");
    EXPECT_EQ(request.parts[0].contentType, "image/jpeg");
    EXPECT_EQ(request.parts[0].bytes, (base::Data { 0xFF, 0xD8, 0xFF }));
    EXPECT_EQ(request.fields.size(), 3u);
}

TEST_F(PostsServiceTest, RepliesThatReachTheFailurePath)
{
    // Not JSON: the finish operation with an empty dictionary.
    service->publishPosts(post());
    // A 2xx reply that is not JSON still counts as finished, with an empty dictionary.
    answer(200, "ok");
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_TRUE(delegate->finished[0].empty());

    // A status outside 2xx, and JSON that is not an object.
    service->publishPosts(post());
    // A 500 reply goes to didNetworkError with serviceMethod 135. A JSON array in a 200 reply also
    // fails, carrying a KDErrorDescription under error.
    answer(500, R"({"status": 0})");
    service->publishPosts(post());
    answer(200, "[1]");
    ASSERT_EQ(delegate->errors.size(), 2u);
    EXPECT_EQ(delegate->errors[0].get("serviceMethod"), base::Value(135));
    EXPECT_TRUE(delegate->errors[1].get("error").objectAs<kd::KDErrorDescription>());
    EXPECT_EQ(delegate->finished.size(), 1u);

    // No usable topic URL: nothing reaches a server, the delegate hears the failure.
    auto values = post();
    // Without topicUrl nothing is sent. The error is reported once the run loop runs, and
    // requestArray stays empty.
    values.remove("topicUrl");
    auto const sent = transport().requests().size();
    service->publishPosts(values);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), sent);
    EXPECT_EQ(delegate->errors.size(), 3u);
    EXPECT_TRUE(service->requestArray().empty());
}

TEST_F(PostsServiceTest, ARequestOfAnotherFlagHearsNothing)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse("http://bbs.test/other"));
    request->setDelegate(service);
    // Flag 136 is not a publish request, so the reply is dropped unreported, yet the request still
    // leaves requestArray.
    request->setServiceMethodFlag(136);
    service->send(request);
    answer(200, R"({"status": 1})");
    EXPECT_TRUE(delegate->finished.empty());
    EXPECT_TRUE(delegate->errors.empty());
    EXPECT_TRUE(service->requestArray().empty());
}

TEST_F(PostsServiceTest, WirelessServicesStartOnTheCompanyHost)
{
    auto hosts = (tempRoot() / "company-hosts.json").string();
    // The host table is read from the file named by MIRELLE_HOSTS. It is reset so that the next
    // read picks up this file.
    ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"companyApi":"http://company.test"}})"));
    ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
    kd::HostTable::resetForTesting();

    struct Subclass : app::KDWirelessBaseService {
        // The member initializer runs during construction, so it captures the base URL a subclass
        // sees from the start.
        std::string seenAtStart = baseUrlString();
    };
    Subclass service;
    EXPECT_EQ(service.seenAtStart, "http://company.test");
}
