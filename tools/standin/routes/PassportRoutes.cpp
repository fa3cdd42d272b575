#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/PasswordHash.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Report.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <map>
#include <string>

namespace standin {

namespace {

// The session cookie is kept for 30 days, as the sessions themselves are kept on disk: a phone
// that starts again still names its account to the pages of the passport's host.
constexpr long sessionCookieLifetime = 30L * 24 * 3600;

struct Account {
    long long id = 0;
    std::string phone;
    // A sample account's password, as the sample data has it; never kept.
    std::string samplePassword;
    // The password of an account made or changed on these servers, as hashPassword() keeps it.
    base::Value passwordHash;
    std::string name;
    std::string inviteCode;
    bool active = false;
    // The name an account without a phone signs in with, "" for none.
    std::string login;
};

// An SMS code works for the number it was sent to, for as long as its SMS says from its sending.
constexpr long long codeLifetime = 10 * 60;

// A password the passport takes: 6 to 24 characters, counted as the phone counts them, as the
// app's forms ask for; a password outside them is refused saying so, as the forms say it.
constexpr std::size_t shortestPassword = 6;
constexpr std::size_t longestPassword = 24;
constexpr char const* passwordLengthRefusal = "密码只能为6-24位";

bool passwordLengthFits(std::string const& password)
{
    auto const length = base::utf16Length(password);
    return length >= shortestPassword && length <= longestPassword;
}

// A code sent to a number, and when (seconds since 1970 by the servers' clock).
struct SentCode {
    std::string code;
    long long sentAt = 0;
};

// Every account and session of the passport, kept under one key so all users see them.
struct Accounts {
    bool loaded = false;
    std::vector<Account> accounts;
    std::map<std::string, long long> sessions; // access token -> account id
    std::map<std::string, std::string> devices; // access token -> the device it was opened on
    long long nextId = 20001;
    // What every SMS code is (the sample data's "smsCode"), and the codes sent, by number.
    std::string smsCode = "123456";
    std::map<std::string, SentCode> codes;
};

constexpr char const* everyone = "passport";
// The servers' records (ServerStore): the accounts made or changed here by id, and the sessions
// ({"sessions": {token: account id}, "devices": {token: device id}}), which hold access tokens.
constexpr char const* accountsFile = "passport-accounts";
constexpr char const* sessionsFile = "passport-sessions";
// The codes sent and still waiting for their check ({number: {"code", "sentAt"}}): a restart
// within a code's time keeps it.
constexpr char const* codesFile = "passport-codes";

long long secondsNow(Context& context)
{
    return std::chrono::duration_cast<std::chrono::seconds>(context.now().time_since_epoch()).count();
}

bool expired(SentCode const& sent, long long now)
{
    return now >= sent.sentAt + codeLifetime;
}

void readCodes(Accounts& state, Context& context)
{
    for (auto const& [phone, record] : context.store().records(codesFile)) {
        if (record["code"].isText() && record["sentAt"].isInt())
            state.codes[phone] = SentCode { record["code"].text(), record["sentAt"].toInt64() };
    }
}

// Keeps the codes still good, forgetting those past their time.
void keepCodes(Accounts& state, Context& context)
{
    auto const now = secondsNow(context);
    base::Dictionary records;
    for (auto sent = state.codes.begin(); sent != state.codes.end();) {
        if (expired(sent->second, now)) {
            records.set(sent->first, base::Value());
            sent = state.codes.erase(sent);
            continue;
        }
        records.set(sent->first, base::Dictionary { { "code", sent->second.code }, { "sentAt", sent->second.sentAt } });
        ++sent;
    }
    context.store().keep(codesFile, std::move(records));
}

void readSessions(Accounts& state, Context& context)
{
    auto const sessions = context.store().record(sessionsFile, "sessions");
    auto const devices = context.store().record(sessionsFile, "devices");
    for (auto const& [token, account] : sessions.dictionary()) {
        if (!token.empty() && account.isInt())
            state.sessions[token] = account.toInt64();
    }
    for (auto const& [token, device] : devices.dictionary()) {
        if (state.sessions.contains(token) && device.isText())
            state.devices[token] = device.text();
    }
}

void keepSessions(Accounts const& state, Context& context)
{
    base::Dictionary sessions;
    base::Dictionary devices;
    for (auto const& [token, account] : state.sessions) {
        sessions.set(token, account);
        if (auto device = state.devices.find(token); device != state.devices.end())
            devices.set(token, device->second);
    }
    context.store().keep(sessionsFile, base::Dictionary { { "devices", std::move(devices) }, { "sessions", std::move(sessions) } });
}

// An account as the servers keep it: its password only as a hash, and a sample account's not at
// all (the sample data has it).
void keepAccount(Account const& account, Context& context)
{
    base::Dictionary record {
        { "id", account.id },
        { "phone_number", account.phone },
        { "user_name", account.name },
        { "invite_code", account.inviteCode },
        { "active_status", account.active ? 1 : 0 },
        { "login", account.login },
    };
    if (!account.passwordHash.isNil())
        record.set("password", account.passwordHash);
    context.store().keep(accountsFile, std::to_string(account.id), std::move(record));
}

Account accountOf(base::Value const& record)
{
    return Account { record["id"].toInt64(), record["phone_number"].toText(), {}, {}, record["user_name"].toText(),
        record["invite_code"].toText(), record["active_status"].toInt() != 0, record["login"].toText() };
}

void load(Accounts& state, Context& context)
{
    if (state.loaded)
        return;
    state.loaded = true;
    readSessions(state, context);
    readCodes(state, context);
    auto const& data = context.data("passport");
    if (data["smsCode"].isText())
        state.smsCode = data["smsCode"].text();
    for (auto const& user : data["users"].array()) {
        state.accounts.push_back(accountOf(user));
        state.accounts.back().samplePassword = user["password"].toText();
    }
    // What changed here since: new accounts, and sample ones with a new password or phone.
    for (auto const& [key, record] : context.store().records(accountsFile)) {
        auto kept = accountOf(record);
        if (kept.id <= 0)
            continue;
        kept.passwordHash = record["password"];
        auto same = std::find_if(state.accounts.begin(), state.accounts.end(), [&](Account const& a) { return a.id == kept.id; });
        if (same == state.accounts.end()) {
            state.accounts.push_back(std::move(kept));
            continue;
        }
        kept.samplePassword = same->samplePassword;
        if (kept.passwordHash.isNil())
            kept.passwordHash = same->passwordHash;
        *same = std::move(kept);
    }
    for (auto const& account : state.accounts)
        state.nextId = std::max<long long>(state.nextId, account.id + 1);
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

// The session `token` is now the one the device holds: a phone keeps one signed-in account, so
// a session opened there before no longer speaks for the device (its token still works).
void attachDevice(Accounts& state, std::string const& token, std::string const& device)
{
    if (device.empty())
        return;
    std::erase_if(state.devices, [&](auto const& entry) { return entry.second == device && entry.first != token; });
    state.devices[token] = device;
}

// A new session of the account on the device the request names (its "deviceId", "" for none).
std::string openSession(Accounts& state, Account const& account, std::string const& device, Context& context)
{
    // Kept sessions came from earlier starts with the same seed: a new one never takes their token.
    auto token = newToken(context);
    while (state.sessions.contains(token))
        token = newToken(context);
    state.sessions[token] = account.id;
    attachDevice(state, token, device);
    keepSessions(state, context);
    return token;
}

Account* findId(Accounts& state, long long id)
{
    for (auto& account : state.accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// Whether `password` is the account's: its hash, else the sample data's password.
bool passwordOf(Account const& account, std::string const& password)
{
    if (!account.passwordHash.isNil())
        return passwordMatches(account.passwordHash, password);
    return !account.samplePassword.empty() && account.samplePassword == password;
}

void message(httplib::Response& response, int status, char const* text)
{
    replyJson(response, base::Dictionary { { "message", text } }, status);
}

// The reply that opened or renewed the session `token` gives it to the phone as a cookie.
void setSessionCookie(httplib::Response& response, std::string const& token)
{
    response.set_header("Set-Cookie", "passport_session=" + token + "; Path=/; Max-Age=" + std::to_string(sessionCookieLifetime) + "; HttpOnly; Secure");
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
    auto const device = parameter(request, "deviceId");
    auto reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        auto session = state.sessions.find(token);
        if (token.empty() || session == state.sessions.end())
            return std::nullopt;
        auto const* account = findId(state, session->second);
        if (!account)
            return std::nullopt;
        if (!device.empty() && state.devices[token] != device) {
            attachDevice(state, token, device);
            keepSessions(state, context);
        }
        return userReply(*account, token);
    });
    if (!reply)
        return message(response, 401, "登录已过期，请重新登录");
    if (!parameter(request, "partner_type").empty())
        reply->set("partner_login_info", base::Dictionary { { "partner_api", 1 }, { "merged_phone_number", "" } });
    setSessionCookie(response, token);
    replyJson(response, *reply);
}

void sessions(Context& context, httplib::Request const& request, httplib::Response& response)
{
    if (parameter(request, "_method") == "DELETE") {
        auto token = parameter(request, "access_token");
        if (token.empty())
            token = passportSessionCookie(request);
        withAccounts(context, [&](Accounts& state) {
            state.devices.erase(token);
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
    // The password is checked outside the lock every request shares: a hash takes its time.
    auto named = withAccounts(context, [&](Accounts& state) -> std::optional<Account> {
        auto* account = findSignIn(state, phone);
        return account ? std::optional<Account>(*account) : std::nullopt;
    });
    std::optional<base::Value> reply;
    if (named && passwordOf(*named, password)) {
        reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
            auto* account = findId(state, named->id);
            if (!account)
                return std::nullopt;
            return userReply(*account, openSession(state, *account, parameter(request, "deviceId"), context));
        });
    }
    if (!reply)
        return message(response, 401, "手机号或密码错误");
    setSessionCookie(response, (*reply)["access_token"].text());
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
    auto code = withAccounts(context, [&](Accounts& state) {
        state.codes[phone] = SentCode { state.smsCode, secondsNow(context) };
        keepCodes(state, context);
        return state.smsCode;
    });
    // The stand-in's SMS gateway: the person walking the app reads the code here.
    report("stand-in SMS to %s****%s: 【米瑞乐】您的验证码是%s，10分钟内有效。\n", phone.substr(0, 3).c_str(),
        phone.substr(7).c_str(), code.c_str());
    replyJson(response, base::Dictionary { { "status", 201 }, { "message", "验证码已发送，请注意查收短信" } }, 201);
}

// Why a code given for a number is refused (the message to show); none when it is the code last
// sent to that number, within its time, and not yet spent.
std::optional<std::string> codeRefusal(Accounts& state, Context& context, std::string const& phone, std::string const& code)
{
    auto sent = state.codes.find(phone);
    if (code.empty() || sent == state.codes.end() || sent->second.code != code)
        return "验证码错误";
    if (expired(sent->second, secondsNow(context)))
        return "验证码已过期，请重新获取";
    return std::nullopt;
}

std::optional<std::string> codeRefusal(Context& context, std::string const& phone, std::string const& code)
{
    return withAccounts(context, [&](Accounts& state) { return codeRefusal(state, context, phone, code); });
}

// The number's code has done what it was sent for (the request that gave it succeeded): it opens
// nothing more, here or after a restart. Under the lock that checked it, so two requests with one
// code can't both succeed.
void spendCode(Accounts& state, Context& context, std::string const& phone)
{
    state.codes.erase(phone);
    context.store().keep(codesFile, phone, base::Value());
}

void signUp(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto phone = parameter(request, "phone_number");
    auto password = parameter(request, "password");
    if (!elevenDigits(phone))
        return message(response, 400, "手机号格式不正确");
    auto const code = parameter(request, "phone_confirmation");
    if (auto refused = codeRefusal(context, phone, code))
        return message(response, 400, refused->c_str());
    if (!passwordLengthFits(password))
        return message(response, 400, passwordLengthRefusal);
    if (password != parameter(request, "password_confirmation"))
        return message(response, 400, "两次输入的密码不一致");
    auto taken = [&](Accounts& state) { return findPhone(state, phone) != nullptr; };
    if (withAccounts(context, taken))
        return message(response, 400, "手机号对应的用户已存在，请直接登录");
    auto hash = hashPassword(password);
    if (hash.isNil())
        return message(response, 500, "服务器繁忙，请稍后再试");
    std::string refusal;
    auto reply = withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        // The code again: another request may have spent it while the password was hashed.
        if (auto refused = codeRefusal(state, context, phone, code)) {
            refusal = *refused;
            return std::nullopt;
        }
        if (taken(state)) {
            refusal = "手机号对应的用户已存在，请直接登录";
            return std::nullopt;
        }
        Account account { state.nextId++, phone, {}, hash, phone, base::format("MR%04lld", state.nextId % 10000), true, {} };
        state.accounts.push_back(account);
        keepAccount(account, context);
        spendCode(state, context, phone);
        return userReply(account, openSession(state, account, parameter(request, "deviceId"), context));
    });
    if (!reply)
        return message(response, 400, refusal.c_str());
    replyJson(response, *reply, 201);
}

void passwords(Context& context, httplib::Request const& request, httplib::Response& response)
{
    // Refusals come as the passport sends them: HTTP 400 with the message to show.
    auto phone = parameter(request, "phone_number");
    auto password = parameter(request, "password");
    auto const code = parameter(request, "phone_confirmation");
    if (auto refused = codeRefusal(context, phone, code))
        return message(response, 400, refused->c_str());
    if (!passwordLengthFits(password))
        return message(response, 400, passwordLengthRefusal);
    auto hash = hashPassword(password);
    if (hash.isNil())
        return message(response, 500, "服务器繁忙，请稍后再试");
    auto refusal = withAccounts(context, [&](Accounts& state) -> std::optional<std::string> {
        // The code again: another request may have spent it while the password was hashed.
        if (auto refused = codeRefusal(state, context, phone, code))
            return refused;
        auto* account = findPhone(state, phone);
        if (!account)
            return "该手机号尚未注册";
        account->passwordHash = hash;
        keepAccount(*account, context);
        spendCode(state, context, phone);
        return std::nullopt;
    });
    if (refusal)
        return message(response, 400, refusal->c_str());
    replyJson(response, base::Dictionary { { "status", 201 }, { "message", "密码修改成功" } });
}

void bindPhone(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto phone = parameter(request, "phone_number");
    auto const code = parameter(request, "phone_confirmation");
    auto userId = std::atoll(parameter(request, "user_id").c_str());
    auto session = passportSessionCookie(request);
    std::optional<std::string> codeRefused;
    auto result = withAccounts(context, [&](Accounts& state) -> char const* {
        if ((codeRefused = codeRefusal(state, context, phone, code)))
            return nullptr;
        // Only the signed-in user binds a number to their own account.
        auto signedIn = state.sessions.find(session);
        if (session.empty() || signedIn == state.sessions.end() || signedIn->second != userId)
            return "请先登录";
        if (findPhone(state, phone))
            return "该手机号已绑定其他账号";
        auto* account = findId(state, userId);
        if (!account)
            return "用户不存在";
        account->phone = phone;
        account->active = true;
        keepAccount(*account, context);
        spendCode(state, context, phone);
        return nullptr;
    });
    if (codeRefused)
        return replyJson(response, base::Dictionary { { "status", 1 }, { "message", *codeRefused } });
    if (result)
        return replyJson(response, base::Dictionary { { "status", 2 }, { "message", result } });
    replyJson(response, base::Dictionary { { "status", 0 }, { "message", "绑定成功" } });
}

// Whether a code is good, asked before the form that takes it is sent: the check spends nothing
// (the request the code is for spends it).
void validate(Context& context, httplib::Request const& request, httplib::Response& response)
{
    auto const phone = parameter(request, "phone_number");
    bool valid = !codeRefusal(context, phone, parameter(request, "captcha")) || !codeRefusal(context, phone, parameter(request, "phone_confirmation"));
    replyJson(response, base::Dictionary { { "status", valid ? 200 : 400 }, { "valid", valid } }, valid ? 200 : 400);
}

} // namespace

std::optional<base::Value> passportUserByToken(Context& context, std::string const& token)
{
    return withAccounts(context, [&](Accounts& state) -> std::optional<base::Value> {
        auto session = state.sessions.find(token);
        if (session == state.sessions.end())
            return std::nullopt;
        auto const* account = findId(state, session->second);
        return account ? std::optional<base::Value>(userReply(*account, token)) : std::nullopt;
    });
}

std::optional<long long> passportUserSignedInOn(Context& context, std::string const& device)
{
    if (device.empty())
        return std::nullopt;
    return withAccounts(context, [&](Accounts& state) -> std::optional<long long> {
        for (auto const& [token, opened] : state.devices) {
            auto session = state.sessions.find(token);
            if (opened == device && session != state.sessions.end() && findId(state, session->second))
                return session->second;
        }
        return std::nullopt;
    });
}

std::string passportSessionCookie(httplib::Request const& request)
{
    static constexpr std::string_view name = "passport_session=";
    for (auto const& part : base::split(request.get_header_value("Cookie"), ";")) {
        auto const pair = base::trim(part);
        if (pair.starts_with(name))
            return pair.substr(name.size());
    }
    return {};
}

base::Dictionary buyerPageParameters(httplib::Request const& request)
{
    base::Dictionary named;
    for (auto const* name : { "mId", "deviceId" }) {
        if (auto const value = parameter(request, name); !value.empty())
            named.set(name, value);
    }
    return named;
}

std::optional<long long> passportUserOnDevice(Context& context, std::string const& inviteCode, std::string const& device)
{
    if (inviteCode.empty() || device.empty())
        return std::nullopt;
    return withAccounts(context, [&](Accounts& state) -> std::optional<long long> {
        for (auto const& [token, id] : state.sessions) {
            auto const* account = findId(state, id);
            auto const opened = state.devices.find(token);
            if (account && account->inviteCode == inviteCode && opened != state.devices.end() && opened->second == device)
                return id;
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
    // Each endpoint refuses as it refuses otherwise: a sign-in with 401 and the message to show
    // (as a wrong password), most others with 400 and the message.
    auto const refusedWith = [](int status) {
        return [status](httplib::Request const&, httplib::Response& response, std::string const& text) { message(response, status, text.c_str()); };
    };
    server.refusing(refusedWith(401));
    server.Post("/m/sessions", route(sessions));
    server.refusing(refusedWith(400));
    server.Post("/m/phone_confirmations", route(phoneConfirmations));
    server.Post("/m/users", route(signUp));
    server.Post("/m/passwords", route(passwords));
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& text) {
        replyJson(response, base::Dictionary { { "status", 2 }, { "message", text } });
    });
    server.Post("/m/users/bind_phone_number", route(bindPhone));
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const&) {
        replyJson(response, base::Dictionary { { "status", 400 }, { "valid", false } }, 400);
    });
    server.Post("/m/phone_confirmations/validate", route(validate));
    server.Post("/phone_confirmations/validate", route(validate));
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const&) { replyJson(response, base::Dictionary { { "status", 400 } }); });
    server.Post("/users/password.json", [&context](httplib::Request const& request, httplib::Response& response) {
        // The number comes as "username", the code as "phone_confirmation"; a check, as above.
        bool valid = !codeRefusal(context, parameter(request, "username"), parameter(request, "phone_confirmation"));
        replyJson(response, base::Dictionary { { "status", valid ? 201 : 400 } });
    });
}

} // namespace standin
