#include "platform/base/Digest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

// The networks' authorize pages and their code exchanges, by path under the role's base path.
// QZone's page answers with the token itself; Tencent's exchange answers as a form. Each network
// knows the app by its own app key, secret and callback address: the app's settings of these
// names (the secrets under "secrets" in ApplicationConfig, or MIRELLE_SECRET_...).
struct Network {
    char const* authorize;
    char const* token;
    char const* name;
    char const* keySetting;
    char const* secretSetting;
    char const* callbackSetting;
};

// Tencent's paths end like Weibo's, so they come first: the first pattern that matches serves.
constexpr Network networks[] = {
    { "/cgi-bin/oauth2/authorize", "/cgi-bin/oauth2/access_token", "腾讯微博", "tencentWeiboAppKey", "tencentWeiboAppSecret",
        "tencentWeiboRedirectUrl" },
    { "/oauth2/authorize", "/oauth2/access_token", "微博", "weiboAppKey", "weiboAppSecret", "weiboRedirectUrl" },
    { "/oauth/authorize", "/oauth/token", "人人网", "renrenAppKey", "renrenAppSecret", "renrenRedirectUrl" },
    { "/oauth2.0/m_authorize", nullptr, "QQ空间", "qqAppId", "qqAppKey", "qzoneRedirectUrl" },
};

constexpr char const* codePrefix = "SC-";
constexpr long long tokenLifetime = 157679999;

std::string randomHex(Context& context, int words)
{
    std::string text;
    for (int i = 0; i < words; ++i) {
        auto value = context.random();
        text += base::hexText(std::span(reinterpret_cast<std::uint8_t const*>(&value), sizeof(value)));
    }
    return text;
}

// A request from the app as the network knows it: its app key and its callback address.
bool validRequest(httplib::Request const& request, Network const& network)
{
    auto const key = appSecret(network.keySetting);
    auto const callback = appSetting(network.callbackSetting);
    return !key.empty() && parameter(request, "client_id") == key && !callback.empty() && parameter(request, "redirect_uri") == callback;
}

// Where the browser goes once the user has answered: the redirect address with the code or the
// refusal, and the state the app sent. A QZone grant ends on QZone's own success page instead,
// with the token, its lifetime and the state in the fragment.
std::string answerUrl(httplib::Request const& request, Context& context, bool approved, bool tokenFlow, bool withOpenid)
{
    auto redirect = parameter(request, "redirect_uri");
    if (approved && tokenFlow) {
        return context.baseUrl("qzoneRedirect") + "/moc2/success.jsp?#access_token=" + randomHex(context, 2)
            + "&expires_in=7776000&" + base::queryString(base::Dictionary { { "state", parameter(request, "state") } });
    }
    base::Dictionary answer;
    if (!approved) {
        answer.set("error", "access_denied");
        answer.set("error_code", "21330");
    } else {
        answer.set("code", codePrefix + randomHex(context, 1));
        if (withOpenid) {
            answer.set("openid", randomHex(context, 2));
            answer.set("openkey", randomHex(context, 2));
        }
    }
    answer.set("state", parameter(request, "state"));
    return redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + base::queryString(answer);
}

void addNetwork(Server& server, Context& context, Network const& network)
{
    bool const tokenFlow = network.token == nullptr;
    bool const withOpenid = std::string_view(network.authorize).starts_with("/cgi-bin");
    auto const authorize = std::string("(.*)") + network.authorize;
    // The page the user answers on: the app's name and two links, to allow or to refuse.
    server.Get(authorize, [network](httplib::Request const& request, httplib::Response& response) {
        if (!validRequest(request, network)) {
            response.status = 400;
            response.set_content("<html><body>参数错误</body></html>", "text/html; charset=utf-8");
            return;
        }
        std::string query = request.target.substr(request.target.find('?') == std::string::npos ? request.target.size() : request.target.find('?'));
        std::string path = request.matches[0];
        response.set_content("<html><head><title>" + std::string(network.name) + "授权</title></head><body>"
                                                                                 "<p>摇红包 请求使用你的"
                + network.name + "帐号分享内容</p>"
                                 "<p><a href=\""
                + base::escapeMarkup(path + "/approve" + query) + "\">授权</a> "
                                                                  "<a href=\""
                + base::escapeMarkup(path + "/refuse" + query) + "\">取消</a></p></body></html>",
            "text/html; charset=utf-8");
    });
    // The two links answer with the address the browser is sent to, as text.
    for (bool approved : { true, false }) {
        server.Get(authorize + (approved ? "/approve" : "/refuse"),
            [&context, network, approved, tokenFlow, withOpenid](httplib::Request const& request, httplib::Response& response) {
                if (!validRequest(request, network)) {
                    response.status = 400;
                    return;
                }
                response.set_content(answerUrl(request, context, approved, tokenFlow, withOpenid), "text/plain; charset=utf-8");
            });
    }
    if (tokenFlow)
        return;
    bool const formReply = withOpenid;
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "error", "invalid_request" }, { "error_code", 21323 }, { "error_description", message } }, 400);
    });
    server.Post(std::string("(.*)") + network.token, [&context, network, formReply](httplib::Request const& request, httplib::Response& response) {
        auto const secret = appSecret(network.secretSetting);
        bool const valid = parameter(request, "grant_type") == "authorization_code" && parameter(request, "code").starts_with(codePrefix)
            && validRequest(request, network) && !secret.empty() && parameter(request, "client_secret") == secret;
        if (!valid) {
            replyJson(response, base::Dictionary { { "error", "invalid_grant" }, { "error_code", 21325 }, { "error_description", "授权码无效" } }, 400);
            return;
        }
        auto token = "2.00" + randomHex(context, 2);
        if (formReply) {
            response.set_content("access_token=" + token + "&expires_in=" + std::to_string(tokenLifetime) + "&refresh_token=" + randomHex(context, 2)
                    + "&name=hongbao_fan",
                "text/plain; charset=utf-8");
            return;
        }
        replyJson(response, base::Dictionary { { "access_token", token }, { "expires_in", tokenLifetime }, { "remind_in", "157679999" }, { "uid", "5820391745" } });
    });
}

} // namespace

// QZone's page that a granted authorisation ends on (the app stops there and takes the token).
void addQzoneSuccessRoutes(Server& server, Context&)
{
    server.Get(R"((.*)/moc2/success\.jsp)", [](httplib::Request const&, httplib::Response& response) {
        replyHtml(response, htmlPage("QQ空间", "<p>授权成功</p>"));
    });
}

// The social networks' OAuth2 pages, code exchanges and QZone's openid lookup. Each network's
// host role gets all of them; the app asks each host only for its own.
void addOAuthRoutes(Server& server, Context& context)
{
    for (auto const& network : networks)
        addNetwork(server, context, network);
    server.Get(R"((.*)/moc2/me)", [&context](httplib::Request const& request, httplib::Response& response) {
        if (parameter(request, "access_token").empty()) {
            response.status = 400;
            response.set_content("error=100016&error_description=access token check failed", "text/plain; charset=utf-8");
            return;
        }
        response.set_content("client_id=1104827365&openid=" + randomHex(context, 2), "text/plain; charset=utf-8");
    });
}

} // namespace standin
