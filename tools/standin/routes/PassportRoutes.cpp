#include "platform/base/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <map>

namespace standin {

namespace {

struct Account {
    long long id = 0;
    std::string phone;
    std::string password;
    std::string name;
    std::string inviteCode;
    bool active = false;
    // The name an account without a phone signs in with, "" for none.
    std::string login;
};

// Every account and session of the passport, kept under one key so all users see them.
struct Accounts {
    bool loaded = false;
    std::vector<Account> accounts;
    std::map<std::string, long long> sessions; // access token -> account id
    long long nextId = 20001;
    std::string smsCode = "123456";
};

constexpr char const* everyone = "passport";

// The sessions outlast a start in the kept folder, as a real server's do, so an app that kept its
// token stays signed in. The file holds access tokens: it is the servers' own (mode 0600).
std::filesystem::path sessionsFile(Context& context)
{
    return context.keptFolder().empty() ? std::filesystem::path() : context.keptFolder() / "passport-sessions.json";
}

void readSessions(Accounts& state, Context& context)
{
    auto const path = sessionsFile(context);
    if (path.empty())
        return;
    constexpr std::uint64_t limit = 4 << 20;
    auto bytes = base::FileManager::readKeptFile(path.string(), limit);
    auto kept = bytes ? base::parseJson(*bytes) : std::nullopt;
    if (!kept || !(*kept)["sessions"].isDictionary())
        return;
    for (auto const& [token, account] : (*kept)["sessions"].dictionary()) {
        if (!token.empty() && account.isInt())
            state.sessions[token] = account.toInt64();
    }
}

void keepSessions(Accounts const& state, Context& context)
{
    auto const path = sessionsFile(context);
    if (path.empty() || !base::FileManager::createDirectory(context.keptFolder().string()))
        return;
    base::Dictionary sessions;
    for (auto const& [token, account] : state.sessions)
        sessions.set(token, account);
    if (auto text = base::writeJson(base::Dictionary { { "sessions", std::move(sessions) } }))
        base::FileManager::writeAtomically(path.string(), *text, base::FileProtection::UserData);
}

void load(Accounts& state, Context& context)
{
    if (state.loaded)
        return;
    state.loaded = true;
    readSessions(state, context);
    auto const& data = context.data("passport");
    if (data["smsCode"].isText())
        state.smsCode = data["smsCode"].text();
    for (auto const& user : data["users"].array()) {
        state.accounts.push_back(Account { user["id"].toInt64(), user["phone_number"].toText(), user["password"].toText(),
            user["user_name"].toText(), user["invite_code"].toText(), user["active_status"].toInt() != 0, user["login"].toText() });
    }
}

template<class Use>
auto withAccounts(Context& context, Use&& use)
{
    return context.withUser<Accounts>(everyone, [&](Accounts& state) {
        load(state, context);
        return use(state);
    });
}

Account* findPhone(Accounts& state, std::string const& phone)
{
    for (auto& account : state.accounts) {
        if (!phone.empty() && account.phone == phone)
            return &account;
    }
    return nullptr;
}

// The account a sign-in names: by its phone, or by the login name of an account that has one.
Account* findSignIn(Accounts& state, std::string const& name)
{
    if (auto* account = findPhone(state, name))
        return account;
    for (auto& account : state.accounts) {
        if (!name.empty() && account.login == name)
            return &account;
    }
    return nullptr;
}

base::Value userReply(Account const& account, std::string const& token)
{
    return base::Dictionary {
        { "id", account.id },
        { "phone_number", account.phone },
        { "access_token", token },
        { "user_name", account.name },
        { "invite_code", account.inviteCode },
        { "active_status", account.active ? 1 : 0 },
    };
}

std::string newToken(Context& context)
{
    return base::format("%016llx%016llx", static_cast<unsigned long long>(context.random()),
        static_cast<unsigned long long>(context.random()));
}

std::string openSession(Accounts& state, Account const& account, Context& context)
{
    // Kept sessions came from earlier starts with the same seed: a new one never takes their token.
    auto token = newToken(context);
    while (state.sessions.contains(token))
        token = newToken(context);
    state.sessions[token] = account.id;
    keepSessions(state, context);
    return token;
}

void message(httplib::Response& response, int status, char const* text)
{
    replyJson(response, base::Dictionary { { "message", text } }, status);
}

// The session the sign-in reply set as a cookie, "" when the request carries none.
std::string sessionCookie(httplib::Request const& request)
{
    static std::string const name = "passport_session=";
    auto cookies = request.get_header_value("Cookie");
    auto at = cookies.find(name);
    if (at == std::string::npos)
        return {};
    auto value = cookies.substr(at + name.size());
    return value.substr(0, value.find(';'));
}

bool elevenDigits(std::string const& phone)
{
    return phone.size() == 11 && phone.find_first_not_of("0123456789") == std::string::npos;
}

// The automatic sign-in: a session the passport still knows is renewed with the same token;
// a partner account also hears whether its partner still signs in ("partner_api" 1).
void renewSession(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto token = parameter(request, "mobile_access_token");
    auto reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        auto session = state.sessions.find(token);
        if (token.empty() || session == state.sessions.end())
            return std::nullopt;
        for (auto const& account : state.accounts) {
            if (account.id == session->second)
                return userReply(account, token);
        }
        return std::nullopt;
    });
    if (!reply)
        return message(response, 401, "登录已过期，请重新登录");
    if (!parameter(request, "partner_type").empty())
        reply->set("partner_login_info", base::Dictionary { { "partner_api", 1 }, { "merged_phone_number", "" } });
    response.set_header("Set-Cookie", "passport_session=" + token + "; Path=/; HttpOnly; Secure");
    replyJson(response, *reply);
}

void sessions(Context& context, httplib::Request const& request, httplib::Response& response)
{
    if (parameter(request, "_method") == "DELETE") {
        auto token = parameter(request, "access_token");
        if (token.empty())
            token = sessionCookie(request);
        withAccounts(context, [&](Accounts& state) {
            if (state.sessions.erase(token))
                keepSessions(state, context);
        });
        response.set_header("Set-Cookie", "passport_session=; Path=/; Max-Age=0");
        return replyJson(response, base::Dictionary { { "status", 200 }, { "message", "已退出登录" } });
    }
    if (request.has_param("partner_login_ticket"))
        return message(response, 400, "暂不支持第三方账号登录");
    if (request.has_param("mobile_access_token"))
        return renewSession(context, request, response);
    auto phone = parameter(request, "phone_number");
    auto password = parameter(request, "password");
    auto reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        auto* account = findSignIn(state, phone);
        if (!account || account->password != password)
            return std::nullopt;
        return userReply(*account, openSession(state, *account, context));
    });
    if (!reply)
        return message(response, 401, "手机号或密码错误");
    response.set_header("Set-Cookie", "passport_session=" + (*reply)["access_token"].text() + "; Path=/; HttpOnly; Secure");
    replyJson(response, *reply);
}

void phoneConfirmations(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto phone = parameter(request, "phone_number");
    if (!elevenDigits(phone))
        return message(response, 400, "手机号格式不正确");
    // "registered" says whether the number must already have an account (password recovery)
    // or must not have one yet (a new account, a number to bind).
    bool const mustExist = parameter(request, "registered") == "true";
    bool const binding = !parameter(request, "for_bind_phone_number").empty();
    bool taken = withAccounts(context, [&](Accounts& state) { return findPhone(state, phone) != nullptr; });
    if (!mustExist && !binding && taken)
        return message(response, 400, "手机号对应的用户已存在，请直接登录");
    if (mustExist && !taken)
        return message(response, 400, "该手机号尚未注册");
    auto code = withAccounts(context, [&](Accounts& state) { return state.smsCode; });
    // The stand-in's SMS gateway: the person walking the app reads the code here.
    std::fprintf(stderr, "stand-in SMS to %s****%s: 【米瑞乐】您的验证码是%s，10分钟内有效。\n", phone.substr(0, 3).c_str(),
        phone.substr(7).c_str(), code.c_str());
    replyJson(response, base::Dictionary { { "status", 201 }, { "message", "验证码已发送，请注意查收短信" } }, 201);
}

bool codeMatches(Context& context, std::string const& code)
{
    return withAccounts(context, [&](Accounts& state) { return !code.empty() && code == state.smsCode; });
}

void signUp(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto phone = parameter(request, "phone_number");
    auto password = parameter(request, "password");
    if (!elevenDigits(phone))
        return message(response, 400, "手机号格式不正确");
    if (!codeMatches(context, parameter(request, "phone_confirmation")))
        return message(response, 400, "验证码错误");
    if (password.size() < 6 || password != parameter(request, "password_confirmation"))
        return message(response, 400, "两次输入的密码不一致");
    auto reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        if (findPhone(state, phone))
            return std::nullopt;
        Account account { state.nextId++, phone, password, phone, base::format("MR%04lld", state.nextId % 10000), true };
        state.accounts.push_back(account);
        return userReply(account, openSession(state, account, context));
    });
    if (!reply)
        return message(response, 400, "手机号对应的用户已存在，请直接登录");
    replyJson(response, *reply, 201);
}

void passwords(Context& context, httplib::Request const& request, httplib::Response& response)
{
    // Refusals come as the passport sends them: HTTP 400 with the message to show.
    if (!codeMatches(context, parameter(request, "phone_confirmation")))
        return message(response, 400, "验证码错误");
    auto phone = parameter(request, "phone_number");
    auto password = parameter(request, "password");
    bool changed = withAccounts(context, [&](Accounts& state) {
        auto* account = findPhone(state, phone);
        if (!account || password.size() < 6)
            return false;
        account->password = password;
        return true;
    });
    if (!changed)
        return message(response, 400, "该手机号尚未注册");
    replyJson(response, base::Dictionary { { "status", 201 }, { "message", "密码修改成功" } });
}

void bindPhone(Context& context, httplib::Request const& request, httplib::Response& response)
{
    if (!codeMatches(context, parameter(request, "phone_confirmation")))
        return replyJson(response, base::Dictionary { { "status", 1 }, { "message", "验证码错误" } });
    auto phone = parameter(request, "phone_number");
    auto userId = std::atoll(parameter(request, "user_id").c_str());
    auto session = sessionCookie(request);
    auto result = withAccounts(context, [&](Accounts& state) -> char const* {
        // Only the signed-in user binds a number to their own account.
        auto signedIn = state.sessions.find(session);
        if (session.empty() || signedIn == state.sessions.end() || signedIn->second != userId)
            return "请先登录";
        if (findPhone(state, phone))
            return "该手机号已绑定其他账号";
        for (auto& account : state.accounts) {
            if (account.id == userId) {
                account.phone = phone;
                account.active = true;
                return nullptr;
            }
        }
        return "用户不存在";
    });
    if (result)
        return replyJson(response, base::Dictionary { { "status", 2 }, { "message", result } });
    replyJson(response, base::Dictionary { { "status", 0 }, { "message", "绑定成功" } });
}

void validate(Context& context, httplib::Request const& request, httplib::Response& response)
{
    bool valid = codeMatches(context, parameter(request, "captcha")) || codeMatches(context, parameter(request, "phone_confirmation"));
    replyJson(response, base::Dictionary { { "status", valid ? 200 : 400 }, { "valid", valid } }, valid ? 200 : 400);
}

} // namespace

std::optional<base::Value> passportUserByToken(Context& context, std::string const& token)
{
    return withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        auto session = state.sessions.find(token);
        if (session == state.sessions.end())
            return std::nullopt;
        for (auto const& account : state.accounts) {
            if (account.id == session->second)
                return userReply(account, token);
        }
        return std::nullopt;
    });
}

void addPassportRoutes(Server& server, Context& context)
{
    auto route = [&context](void (*handler)(Context&, httplib::Request const&, httplib::Response&)) {
        return [&context, handler](httplib::Request const& request, httplib::Response& response) {
            handler(context, request, response);
        };
    };
    server.Post("/m/sessions", route(sessions));
    server.Post("/m/phone_confirmations", route(phoneConfirmations));
    server.Post("/m/users", route(signUp));
    server.Post("/m/passwords", route(passwords));
    server.Post("/m/users/bind_phone_number", route(bindPhone));
    server.Post("/m/phone_confirmations/validate", route(validate));
    server.Post("/phone_confirmations/validate", route(validate));
    server.Post("/users/password.json", [&context](httplib::Request const& request, httplib::Response& response) {
        bool valid = codeMatches(context, parameter(request, "phone_confirmation"));
        replyJson(response, base::Dictionary { { "status", valid ? 201 : 400 } });
    });
}

} // namespace standin
