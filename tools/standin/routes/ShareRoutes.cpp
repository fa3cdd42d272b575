/*
 * Fake versions of several social networks' posting endpoints are registered on a Server, each
 * replying in that network's own JSON shapes for success and failure. Most handlers check that the
 * credential parameters they need are non-empty and answer with a network-specific error body when
 * one is missing. Otherwise they return a success body whose ids come from context.randomBetween.
 * The status handlers of addWeibo also share one record of posted texts so that a repeat is
 * refused. The Context is captured by reference, so it must outlive the server's handlers.
 */
#include "platform/base/Value.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace standin {

namespace {

// The texts already posted to Weibo: Weibo refuses the same text twice.
struct Posted {
    // Held while a text is checked and inserted, so two concurrent posts of the same text cannot
    // both be accepted.
    std::mutex mutex;
    // Every text accepted so far on this server. Entries are never removed, so a text is refused
    // on any later post by either status path.
    std::set<std::string> texts;
};

// The one fixed account that every reply in addWeibo names, both as the poster of a status and as
// the result of users/show.
constexpr long long weiboUserId = 5820391745;

// Builds the same user record on each call. It is used inside each status reply and on its own by
// users/show.
base::Dictionary weiboUser()
{
    return base::Dictionary {
        { "id", weiboUserId },
        { "screen_name", "红包达人" },
        { "name", "红包达人" },
        { "location", "浙江 杭州" },
        { "profile_image_url", "https://tva1.sinaimg.test/crop.0.0.180.180.50/6b8e0a21jw1e8qgp5bmzyj2050050aa8.jpg" },
    };
}

void addWeibo(Server& server, Context& context)
{
    // Made once per addWeibo call and captured by value in postStatus. That same lambda is
    // registered on both status paths, so both paths share one set of posted texts.
    auto posted = std::make_shared<Posted>();
    // The checks run in order: token, then text, then repeat. A request missing both token and
    // status gets only the expired-token error.
    auto postStatus = [&context, posted](httplib::Request const& request, httplib::Response& response) {
        auto token = parameter(request, "access_token");
        auto text = parameter(request, "status");
        if (token.empty()) {
            // An empty or absent access_token is reported as expired, and the request path is
            // echoed back in the body.
            replyJson(response, base::Dictionary { { "error", "expired_token" }, { "error_code", 21327 }, { "request", request.path } }, 400);
            return;
        }
        if (text.empty()) {
            replyJson(response, base::Dictionary { { "error", "content is null!" }, { "error_code", 20008 }, { "request", request.path } }, 400);
            return;
        }
        {
            std::lock_guard lock(posted->mutex);
            // The second member of insert's result is false when the text was already present, so
            // the duplicate test and the recording of a new text are one step under the lock.
            if (!posted->texts.insert(text).second) {
                replyJson(response, base::Dictionary { { "error", "repeated weibo text!" }, { "error_code", 20019 }, { "request", request.path } }, 400);
                return;
            }
        }
        // The id is drawn by randomBetween from 3900000000000000 through 3999999999999999. The
        // text is echoed back, and the user is the fixed account.
        base::Dictionary status {
            { "created_at", "Sun Dec 13 10:24:00 +0800 2026" },
            { "id", context.randomBetween(3900000000000000LL, 3999999999999999LL) },
            { "text", text },
            { "source", "<a href=\"http://app.weibo.test/t/feed/2K1vd9\">Dostra</a>" },
            { "user", weiboUser() },
        };
        // original_pic appears only when a url parameter is non-empty. The picture address is
        // echoed, not fetched.
        if (auto picture = parameter(request, "url"); !picture.empty())
            status.set("original_pic", picture);
        replyJson(response, status);
    };
    // Weibo's refusal of a text past its length.
    server.refusing([](httplib::Request const& request, httplib::Response& response, std::string const& message) {
        // Turns the refusal message into an error body with code 20012 and HTTP status 400.
        replyJson(response, base::Dictionary { { "error", message }, { "error_code", 20012 }, { "request", request.path } }, 400);
    });
    // The leading (.*) lets any path prefix come before /2/, so the route answers whatever base
    // path the host uses.
    server.Post(R"((.*)/2/statuses/update\.json)", postStatus);
    server.Post(R"((.*)/2/statuses/upload_url_text\.json)", postStatus);
    server.Get(R"((.*)/2/users/show\.json)", [](httplib::Request const& request, httplib::Response& response) {
        // Only the token's presence is checked; any non-empty token gets the fixed user.
        if (parameter(request, "access_token").empty()) {
            replyJson(response, base::Dictionary { { "error", "expired_token" }, { "error_code", 21327 }, { "request", request.path } }, 400);
            return;
        }
        replyJson(response, weiboUser());
    });
    // Revoking always succeeds without a token check, and result is the text "true" rather than a
    // boolean.
    server.Get(R"((.*)/oauth2/revokeoauth2)", [](httplib::Request const&, httplib::Response& response) {
        replyJson(response, base::Dictionary { { "result", "true" } });
    });
}

void addKaixin(Server& server, Context& context)
{
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        // No status argument is passed, unlike the refusal in addWeibo, so the code 400 appears
        // only inside the body.
        replyJson(response, base::Dictionary { { "error_code", 400 }, { "error", message } });
    });
    server.Post(R"((.*)/records/add)", [&context](httplib::Request const& request, httplib::Response& response) {
        if (parameter(request, "access_token").empty()) {
            // An empty token is reported inside the body as error_code 401, with no HTTP status
            // given.
            replyJson(response, base::Dictionary { { "error_code", 401 }, { "error", "授权已过期，请重新登录" } });
            return;
        }
        // rid is a random nine-digit number.
        replyJson(response, base::Dictionary { { "rid", context.randomBetween(100000000, 999999999) } });
    });
}

void addTencentWeibo(Server& server, Context& context)
{
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "ret", 1 }, { "errcode", 413 }, { "msg", message } });
    });
    auto post = [&context](httplib::Request const& request, httplib::Response& response) {
        // Both access_token and openid must be non-empty; if either is missing, the reply has ret
        // 3 and errcode 37.
        if (parameter(request, "access_token").empty() || parameter(request, "openid").empty()) {
            replyJson(response, base::Dictionary { { "ret", 3 }, { "errcode", 37 }, { "msg", "check sign error" } });
            return;
        }
        // The post id is a random twelve-digit number sent as text, and ret and errcode of 0 mark
        // success.
        replyJson(response, base::Dictionary { { "ret", 0 }, { "errcode", 0 }, { "msg", "ok" }, { "data", base::Dictionary { { "id", std::to_string(context.randomBetween(100000000000LL, 999999999999LL)) }, { "time", 1796552640 } } } });
    };
    // Text posts and picture-by-URL posts share one handler, so their replies are alike and no
    // picture parameter is read.
    server.Post(R"((.*)/api/t/add)", post);
    server.Post(R"((.*)/api/t/add_pic_url)", post);
}

void addQzone(Server& server, Context& context)
{
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "ret", 100000 }, { "msg", message } });
    });
    server.Post(R"((.*)/share/add_share)", [&context](httplib::Request const& request, httplib::Response& response) {
        // A missing access_token or openid gives ret 100030.
        if (parameter(request, "access_token").empty() || parameter(request, "openid").empty()) {
            replyJson(response, base::Dictionary { { "ret", 100030 }, { "msg", "用户未对该api进行授权" } });
            return;
        }
        // share_id is a random seven-digit number sent as text, with an empty msg on success.
        replyJson(response, base::Dictionary { { "ret", 0 }, { "msg", "" }, { "share_id", std::to_string(context.randomBetween(1000000, 9999999)) } });
    });
}

void addRenren(Server& server, Context& context)
{
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "error_code", 413 }, { "error_msg", message } });
    });
    // One endpoint serves every method by name, so the method is checked before the credentials.
    // An unknown method with no token still gets error 3.
    server.Post(R"((.*)/restserver\.do)", [&context](httplib::Request const& request, httplib::Response& response) {
        if (parameter(request, "method") != "feed.publishFeed") {
            replyJson(response, base::Dictionary { { "error_code", 3 }, { "error_msg", "未知的方法" } });
            return;
        }
        if (parameter(request, "access_token").empty() || parameter(request, "sig").empty()) {
            replyJson(response, base::Dictionary { { "error_code", 450 }, { "error_msg", "Session key过期" } });
            return;
        }
        // post_id is a random ten-digit number; the upper bound carries LL because it exceeds a
        // 32-bit int.
        replyJson(response, base::Dictionary { { "post_id", context.randomBetween(1000000000, 9999999999LL) } });
    });
}

// Serves only a fixed HTML page, and the Context is unused.
void addWeiboClientDownload(Server& server, Context&)
{
    server.Get(R"((.*)/download)", [](httplib::Request const&, httplib::Response& response) {
        response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>微博客户端下载</title></head>"
                             "<body><h1>微博客户端</h1><p>随时随地分享身边的新鲜事儿。</p></body></html>",
            "text/html; charset=utf-8");
    });
}

} // namespace

// The networks' REST posts the share channels make, each answered as its network does,
// refusals included. Added for each network's API host role.
void addShareRoutes(Server& server, Context& context)
{
    addWeibo(server, context);
    addKaixin(server, context);
    addTencentWeibo(server, context);
    addQzone(server, context);
    addRenren(server, context);
    addWeiboClientDownload(server, context);
}

} // namespace standin
