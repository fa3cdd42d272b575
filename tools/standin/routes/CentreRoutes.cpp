/*
 * Registers feedback, grade, points and coupon routes that answer JSON built from the "centre"
 * sample data, or from the request alone for the feedback posts. Each add function takes the
 * Server and the Context and installs its routes; the feedback routes also install a refusal
 * handler whose reply shape matches their own answers. /user/feedback checks a salted MD5 key
 * before it looks at the content, so the salt from the app secrets decides whether any suggestion
 * is accepted.
 */
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Report.h"
#include "tools/standin/Standin.h"
#include "tools/standin/routes/Routes.h"

#include <cstdlib>
#include <fstream>
#include <httplib.h>
#include <sstream>

// The personal centre's servers: the membership grade, the points accounts and history, the
// coupons of the H5 order host (its order list is in routes/OrderRoutes.cpp), and the feedback
// endpoints with the service's answers.

namespace standin {

namespace {

// Name of the app secret that holds the salt for the /user/feedback key.
constexpr char const* feedbackSaltSetting = "feedbackSalt";
// Upper bound on a suggestion, counted in UTF-16 units by base::utf16Length, so one CJK character
// counts as 1.
constexpr std::size_t longestSuggestion = 200;

// The feedback key's salt, read once.
std::string const& feedbackSalt()
{
    // A function-local static, so appSecret runs on the first call only and later changes to the
    // setting are not seen until restart.
    static std::string const salt = appSecret(feedbackSaltSetting);
    return salt;
}

base::Value const& centreData(Context& context)
{
    return context.data("centre");
}

// Shared by addFeedbackRoutes and addCompanyFeedbackRoutes, so both hosts answer /user/feedback
// the same way.
void addFeedback(Server& server)
{
    // A refusal says so in "msg", as a content the service won't take does (status 2).
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "status", 2 }, { "msg", message } });
    });
    server.Post("/user/feedback", [](httplib::Request const& request, httplib::Response& response) {
        auto const content = parameter(request, "content");
        auto const contact = parameter(request, "contact");
        // The key must be the MD5 hex of the salt followed by platform, product, version, contact,
        // content and extinfo, joined with no separator in exactly this order; absent parameters
        // add nothing.
        auto const expected = base::md5Hex(feedbackSalt() + parameter(request, "platform") + parameter(request, "product")
            + parameter(request, "version") + contact + content + parameter(request, "extinfo"));
        // With an empty salt every request is refused with status 1, even one whose key matches.
        if (feedbackSalt().empty() || parameter(request, "key") != expected) {
            replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "校验失败" } });
            return;
        }
        // Blank content or contact (after trimming) or content over 200 UTF-16 units gets status
        // 2; the key check runs first, so a bad key reports status 1 even for bad content.
        if (base::trim(content).empty() || base::trim(contact).empty() || base::utf16Length(content) > longestSuggestion) {
            replyJson(response, base::Dictionary { { "status", 2 }, { "msg", "内容不符合要求" } });
            return;
        }
        // Accepted feedback is only reported to the log; nothing is stored.
        report("stand-in feedback from %s: %s\n", contact.c_str(), content.c_str());
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "感谢您的反馈" } });
    });
}

} // namespace

void addFeedbackRoutes(Server& server, Context&)
{
    addFeedback(server);
}

void addCompanyFeedbackRoutes(Server& server, Context& context)
{
    addFeedback(server);
    server.Get("/user/feedbackreply", [&context](httplib::Request const&, httplib::Response& response) {
        // A missing or non-array "feedbackReplies" still answers a JSON array, the empty one.
        replyJson(response, centreData(context)["feedbackReplies"].isArray() ? centreData(context)["feedbackReplies"] : base::Value::emptyArray());
    });
    auto report = [](httplib::Request const& request, httplib::Response& response) {
        // The body only has to parse as JSON; its contents are not checked, and both report routes
        // share this handler.
        if (!base::parseJson(request.body)) {
            replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "格式错误" } }, 400);
            return;
        }
        replyJson(response, base::Dictionary { { "status", 0 } });
    };
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "status", 1 }, { "msg", message } }, 400);
    });
    server.Post("/feedback/api/v1/dealfeedback/", report);
    server.Post("/feedback/api/v1/paymentfeedback/", report);
}

void addGradeRoutes(Server& server, Context& context)
{
    server.Get("/profile/grade", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const& grades = centreData(context)["grades"];
        // A user_id missing from "grades", or absent, falls back to the "default" entry; the
        // reply's status is 1, not 0.
        auto const& grade = grades.contains(parameter(request, "user_id")) ? grades[parameter(request, "user_id")] : grades["default"];
        replyJson(response, base::Dictionary { { "status", 1 }, { "grade", grade } });
    });
}

void addPointsRoutes(Server& server, Context& context)
{
    server.Get("/mobile_api/v3/score_accounts", [&context](httplib::Request const&, httplib::Response& response) {
        auto const& data = centreData(context);
        replyJson(response,
            base::Dictionary { { "score", data["score"] }, { "expiring_score", data["expiringScore"] },
                { "expiring_time", data["expiringTime"] }, { "score_accounts", data["scoreAccounts"] } });
    });
    server.Get("/mobile_api/v3/score_histories", [&context](httplib::Request const&, httplib::Response& response) {
        auto const& data = centreData(context);
        // has_next is always 0, so the whole "scoreHistories" list is sent as a single page.
        replyJson(response, base::Dictionary { { "score", data["score"] }, { "has_next", 0 }, { "score_histories", data["scoreHistories"] } });
    });
    // The older feedback answers a status alone.
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const&) { replyJson(response, base::Dictionary { { "status", 2 } }); });
    server.Post("/mobile_api/iphone/feedback", [](httplib::Request const& request, httplib::Response& response) {
        // Only a non-empty feedback[content] form field matters: status 0 when present, 2
        // otherwise.
        bool const complete = !parameter(request, "feedback[content]").empty();
        replyJson(response, base::Dictionary { { "status", complete ? 0 : 2 } });
    });
}

void addOrderPageRoutes(Server& server, Context& context)
{
    // The coupons come straight from the sample data for every user, with has_next fixed at 0.
    server.Get("/h5/h5/api/coupons/usercoupons", [&context](httplib::Request const&, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "coupons", centreData(context)["coupons"] }, { "has_next", 0 } });
    });
}

} // namespace standin
