/*
 * Serves the shake-envelope and coupon routes over an EnvelopeState kept per device by
 * withKeptUser under "envelopes", with prize and limit settings read from
 * context.data("envelopes") on each use. Each handler first resolves the device with signedDevice,
 * which writes the error reply itself. It then does its work inside withDevice, where startDay
 * resets the daily counters before they are read (mycoupon has no daily counters and skips it). A
 * shake spends a chance and draws a Win. A signed-in shake credits the Win at once; a signed-out
 * one parks it in unclaimed under a random key, which addprize later credits, subject to the SMS
 * check and the daily claim limit. restore and record are the two halves of the kept form and must
 * list the same fields.
 */
#include "platform/base/Digest.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/KeptState.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Report.h"
#include "tools/standin/routes/Routes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <httplib.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

namespace {

// The envelope server: each device gets a number of shakes a day (one more for its first share
// of the day); a shake draws from the weighted prize table of data/envelopes.json: whole-yuan
// envelopes, shop coupons or nothing. A signed-out win is kept under a claim key until it is
// claimed, after an SMS check when the check is on. Every request but the coupon claim is
// signed with the request token, which is checked against the same salt setting the app reads.
//
// The server knows a user by the device ("openudid", else "fdid"): the signed-in and the
// signed-out shakes of one phone share their chances and balance.

struct Envelope {
    // Both times are local "YYYY-MM-DD HH:MM:SS" text from timeText. myprize compares endTime with
    // the current time as text, which orders correctly because the format is fixed-width.
    std::string createTime;
    std::string endTime;
    int price = 0;
    // Kept and sent back as it is. credit always sets it to 0, and no route here changes it.
    int useFlag = 0;
};

struct Coupon {
    std::string key; // in data/envelopes.json "coupons"
    // The random 12-digit code drawn with the win.
    std::string code;
    // Expiry: the coupon's "days" setting counted from the moment of crediting.
    std::string endTime;
};

// What a shake drew: yuan, a coupon (with the code the user shows in the shop, the same in the
// win popup and in "my coupons"), or nothing with the message code that says why.
struct Win {
    // As draw builds it, a win has exactly one of: a price above 0, a non-empty coupon, or a
    // msgcode. code is set only together with a coupon.
    int price = 0;
    std::string coupon;
    int msgcode = 0;
    std::string code;
};

// A device's envelopes, as the server keeps them across its starts (the store's "envelopes", by
// device); the SMS code waiting for its check is the run's alone.
struct EnvelopeState {
    // Local "YYYYMMDD" text of the last startDay. An empty day forces the next startDay to reset.
    std::string day;
    // Shakes left today.
    int chances = 0;
    // Claims made today, checked against dailyClaims.
    int claims = 0;
    // Whether today's share bonus has already been given.
    bool shared = false;
    // Sum of credited cash prizes. It only ever grows.
    int balance = 0;
    std::vector<Envelope> envelopes;
    std::vector<Coupon> coupons;
    std::map<std::string, Win> unclaimed; // by claim key
    // A new verifycode overwrites it, and a successful claim clears it.
    std::string smsCode;

    void restore(Context&, std::string const&, base::Value const& kept);
    base::Value record() const;
};

// Fills a state from the form record writes. A non-dictionary leaves every field at its default.
// The lists are appended to, so it expects a fresh state.
void EnvelopeState::restore(Context&, std::string const&, base::Value const& kept)
{
    if (!kept.isDictionary())
        return;
    day = kept["day"].toText();
    chances = kept["chances"].toInt();
    claims = kept["claims"].toInt();
    shared = kept["shared"].toBool();
    balance = kept["balance"].toInt();
    for (auto const& envelope : kept["envelopes"].array())
        envelopes.push_back({ envelope["createTime"].toText(), envelope["endTime"].toText(), envelope["price"].toInt(), envelope["useFlag"].toInt() });
    for (auto const& coupon : kept["coupons"].array())
        coupons.push_back({ coupon["key"].toText(), coupon["code"].toText(), coupon["endTime"].toText() });
    // Claim keys survive a restart, so an apikey handed out before the restart can still be
    // claimed after it.
    for (auto const& [key, win] : kept["unclaimed"].dictionary())
        unclaimed[key] = { win["price"].toInt(), win["coupon"].toText(), win["msgcode"].toInt(), win["code"].toText() };
}

// The kept form that restore reads back. smsCode is not included.
base::Value EnvelopeState::record() const
{
    base::Array envelopeList;
    for (auto const& envelope : envelopes) {
        envelopeList.push_back(base::Dictionary {
            { "createTime", envelope.createTime }, { "endTime", envelope.endTime }, { "price", envelope.price }, { "useFlag", envelope.useFlag } });
    }
    base::Array couponList;
    for (auto const& coupon : coupons)
        couponList.push_back(base::Dictionary { { "key", coupon.key }, { "code", coupon.code }, { "endTime", coupon.endTime } });
    base::Dictionary wins;
    for (auto const& [key, win] : unclaimed)
        wins.set(key, base::Dictionary { { "price", win.price }, { "coupon", win.coupon }, { "msgcode", win.msgcode }, { "code", win.code } });
    return base::Dictionary {
        { "day", day },
        { "chances", chances },
        { "claims", claims },
        { "shared", shared },
        { "balance", balance },
        { "envelopes", std::move(envelopeList) },
        { "coupons", std::move(couponList) },
        { "unclaimed", std::move(wins) },
    };
}

template<class Use>
auto withDevice(Context& context, std::string const& device, Use&& use)
{
    // Runs use on the device's EnvelopeState held in the store's "envelopes" and returns whatever
    // use returns.
    return withKeptUser<EnvelopeState>(context, "envelopes", device, std::forward<Use>(use));
}

// The salt of the request token, the same setting the app reads (appSecret). Read once.
std::string const& tokenSalt()
{
    static std::string const salt = appSecret("requestTokenSalt");
    return salt;
}

// Formats the time in local time. The 32-byte buffer fits both formats used here.
std::string timeText(std::time_t time, char const* format = "%Y-%m-%d %H:%M:%S")
{
    std::tm parts {};
    localtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

std::time_t now()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::string daysFromNow(long long days)
{
    // Adds whole days as seconds: 7 days adds 604800 seconds.
    return timeText(now() + static_cast<std::time_t>(days * 24 * 3600));
}

// The device the request names, or none (after a 403 reply) when its token doesn't match.
std::optional<std::string> signedDevice(httplib::Request const& request, httplib::Response& response, bool needsToken = true)
{
    auto openudid = parameter(request, "openudid");
    auto fdid = parameter(request, "fdid");
    // The expected token is the MD5 hex of platform, openudid, fdid and the salt, concatenated
    // with no separator.
    auto expected = base::md5Hex(parameter(request, "platform") + openudid + fdid + tokenSalt());
    // With needsToken false the token is not compared, but a device id is still required.
    if (needsToken && parameter(request, "token") != expected) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "签名错误" } }, 403);
        return std::nullopt;
    }
    // openudid takes precedence when both ids are present.
    auto device = openudid.empty() ? fdid : openudid;
    if (device.empty()) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "缺少设备号" } }, 400);
        return std::nullopt;
    }
    return device;
}

// A new day gives the device its shakes again.
void startDay(EnvelopeState& state, base::Value const& data)
{
    // The day key is local date text, so the reset happens on the first request after local
    // midnight.
    auto today = timeText(now(), "%Y%m%d");
    if (state.day == today)
        return;
    state.day = today;
    // chances is set, not added to, so unused shakes and a share bonus do not carry over to the
    // next day.
    state.chances = data["dailyChances"].toInt();
    state.claims = 0;
    state.shared = false;
}

// MIRELLE_STANDIN_PRIZE: the one kind of prize every shake draws from ("cash", "coupon" or
// "none"; a tester's way to a coupon win), else every kind.
std::string const& forcedPrizeKind()
{
    // Read from the environment once; a new value takes effect only after a restart.
    static std::string const kind = [] {
        char const* value = std::getenv("MIRELLE_STANDIN_PRIZE");
        return std::string(value ? value : "");
    }();
    return kind;
}

// Weighted draw: pick is uniform over 1..total, and each prize's weight is subtracted from it
// until pick reaches 0 or below. Example: weights 2, 3, 5 give a total of 10. A pick of 4 leaves 2
// after the first prize and -1 after the second, so the second prize wins.
Win draw(Context& context, base::Value const& data)
{
    base::Array prizes;
    for (auto const& prize : data["prizes"].array()) {
        if (forcedPrizeKind().empty() || prize["kind"].toText() == forcedPrizeKind())
            prizes.push_back(prize);
    }
    // When the forced kind matches no prize, the full table is used instead.
    if (prizes.empty())
        prizes = data["prizes"].array();
    long long total = 0;
    for (auto const& prize : prizes)
        total += prize["weight"].toInt();
    // The max keeps the upper bound at least 1 when the table is empty or every weight is 0.
    auto pick = context.randomBetween(1, std::max(1LL, total));
    for (auto const& prize : prizes) {
        pick -= prize["weight"].toInt();
        if (pick > 0)
            continue;
        if (prize["kind"].toText() == "cash")
            return { prize["price"].toInt(), {}, 0 };
        if (prize["kind"].toText() == "coupon")
            return { 0, prize["coupon"].toText(), 0, std::to_string(context.randomBetween(100000000000LL, 999999999999LL)) };
        // Any other kind is a miss that carries the prize's msgcode.
        return { 0, {}, prize["msgcode"].toInt() };
    }
    // Reached when the subtractions never bring pick down to 0, as with all weights 0: a miss with
    // message code 1.
    return { 0, {}, 1 };
}

base::Value shopPrize(Context& context, base::Value const& data, Win const& win)
{
    // Builds the shopprize object of a shake reply from the coupon's entry in the data's
    // "coupons". ticket_id carries the drawn code.
    auto const& key = win.coupon;
    auto const& coupon = data["coupons"][key];
    auto pictures = context.baseUrl("static");
    return base::Dictionary {
        { "id", key },
        { "prize_image", pictures + "/envelopes/" + coupon["image"].toText() },
        { "ticket_id", win.code },
        { "ticket_name", coupon["ticket_name"] },
        { "descript_url", context.baseUrl("mobileWeb") + "/coupon/" + key },
        { "share_text", "我在米瑞乐摇到了" + coupon["shop_name"].toText() + "的" + coupon["ticket_name"].toText() + "，快来一起摇！" },
    };
}

// Credits a win to the device: the envelope or the coupon goes to its lists.
void credit(EnvelopeState& state, base::Value const& data, Win const& win)
{
    // Cash adds to the balance and appends an unused envelope that expires envelopeDays from now.
    if (win.price > 0) {
        state.balance += win.price;
        state.envelopes.push_back({ timeText(now()), daysFromNow(data["envelopeDays"].toInt()), win.price, 0 });
        return;
    }
    // A miss credits nothing.
    if (win.coupon.empty())
        return;
    state.coupons.push_back({ win.coupon, win.code, daysFromNow(data["coupons"][win.coupon]["days"].toInt()) });
}

std::string claimKey(Context& context)
{
    // 32 hex digits from two 64-bit random values, each zero-padded to 16 digits. The 33-byte
    // buffer holds them and the terminator.
    char key[33];
    std::snprintf(key, sizeof key, "%016llx%016llx", static_cast<unsigned long long>(context.random()),
        static_cast<unsigned long long>(context.random()));
    return key;
}

using EnvelopeHandler = std::function<void(httplib::Request const&, httplib::Response&)>;

} // namespace

void addEnvelopeRoutes(Server& server, Context& context)
{
    // Each call looks up the data again through the Context instead of holding a copy.
    auto data = [&context]() -> base::Value const& { return context.data("envelopes"); };

    server.Get("/api/v2/prizeconfig", [&context, data](httplib::Request const& request, httplib::Response& response) {
        // Reports the price list, today's shakes left, the share state and whether the SMS check
        // is on, all after startDay.
        auto device = signedDevice(request, response);
        if (!device)
            return;
        auto reply = withDevice(context, *device, [&](EnvelopeState& state) {
            startDay(state, data());
            return base::Dictionary {
                { "pricelist", data()["pricelist"] },
                { "remaincount", state.chances },
                { "failmessage", data()["failmessage"] },
                { "share", state.shared ? 1 : 0 },
                { "verifyswitch", data()["verifySwitch"].toBool() ? 1 : 0 },
            };
        });
        replyJson(response, reply);
    });

    // One handler factory serves both shake routes. signedIn decides whether the win is credited
    // at once or held for addprize.
    auto shake = [&context, data](bool signedIn) -> EnvelopeHandler {
        return [&context, data, signedIn](httplib::Request const& request, httplib::Response& response) {
            auto device = signedDevice(request, response);
            if (!device)
                return;
            auto reply = withDevice(context, *device, [&](EnvelopeState& state) {
                startDay(state, data());
                base::Dictionary reply { { "status", 1 } };
                // With no shakes left, nothing is drawn. The reply has status 0, msgcode 3 and the
                // "3" entry of failmessage.
                if (state.chances <= 0) {
                    reply.set("status", 0);
                    reply.set("msg", data()["failmessage"]["3"]);
                    reply.set("remaincount", 0);
                    reply.set("msgcode", 3);
                    return reply;
                }
                // The chance is spent before the draw, so a miss costs a shake too.
                --state.chances;
                auto win = draw(context, data());
                int const price = win.price;
                reply.set("remaincount", state.chances);
                reply.set("share", state.shared ? 1 : 0);
                reply.set("price", price);
                if (win.msgcode)
                    reply.set("msgcode", win.msgcode);
                if (!win.coupon.empty())
                    reply.set("shopprize", shopPrize(context, data(), win));
                if (signedIn) {
                    // A signed-in win is credited right away; addprice is the cash part of the
                    // win, which is 0 for a coupon.
                    credit(state, data(), win);
                    reply.set("addprice", price);
                    reply.set("totalprice", state.balance);
                    return reply;
                }
                // A signed-out miss gets no apikey. Cash or a coupon is parked until addprize
                // claims it.
                if (price > 0 || !win.coupon.empty()) {
                    auto key = claimKey(context);
                    state.unclaimed[key] = win;
                    reply.set("apikey", key);
                }
                return reply;
            });
            replyJson(response, reply);
        };
    };
    server.Get("/api/v2/shakeprize", shake(true));
    server.Get("/api/v2/shakeprizenotlogin", shake(false));

    server.Get("/api/v2/addprize", [&context, data](httplib::Request const& request, httplib::Response& response) {
        // The coupon claim carries no token (nor bind and code).
        bool const couponClaim = !request.has_param("token") && !request.has_param("code");
        // Without token and code, the request is taken as a coupon claim and the token check is
        // skipped. A device id is still needed.
        auto device = signedDevice(request, response, !couponClaim);
        if (!device)
            return;
        auto reply = withDevice(context, *device, [&](EnvelopeState& state) {
            startDay(state, data());
            // An unknown or already used apikey gives status 0.
            auto found = state.unclaimed.find(parameter(request, "apikey"));
            if (found == state.unclaimed.end())
                return base::Dictionary { { "status", 0 }, { "msg", "红包已领取或已失效" } };
            // Like the real server, only envelopes of 5 yuan or more need the SMS check.
            bool const checked = couponClaim || !data()["verifySwitch"].toBool() || found->second.price < 5
                || parameter(request, "bind") == "1" || (!state.smsCode.empty() && parameter(request, "code") == state.smsCode);
            // Any one condition is enough to skip the code: a coupon claim, the switch off, a
            // price under 5, bind=1, or a code equal to a pending smsCode. Example: with the
            // switch on, a 10-yuan win without bind needs the sent code. A failed check keeps the
            // win for another try.
            if (!checked)
                return base::Dictionary { { "status", -2 }, { "msg", "验证码错误" } };
            // The daily limit is checked after the code, so a wrong code is reported first.
            // Hitting the limit also keeps the win unclaimed.
            if (state.claims >= data()["dailyClaims"].toInt())
                return base::Dictionary { { "status", -1 }, { "msg", "今天领取的次数已用完" }, { "remaincount", state.chances } };
            ++state.claims;
            credit(state, data(), found->second);
            state.unclaimed.erase(found);
            // The code is single use: any successful claim clears it.
            state.smsCode.clear();
            return base::Dictionary {
                { "status", 1 }, { "msg", "领取成功" }, { "totalprice", state.balance }, { "remaincount", state.chances }
            };
        });
        replyJson(response, reply);
    });

    // Sends an SMS code to "mobilenum", or, with "code", checks one.
    server.Get("/api/v2/verifycode", [&context](httplib::Request const& request, httplib::Response& response) {
        auto device = signedDevice(request, response);
        if (!device)
            return;
        // With a code present, the route only checks it. It does not clear the pending code, so
        // the same code can still pass addprize afterwards.
        if (request.has_param("code")) {
            bool const matches = withDevice(context, *device, [&](EnvelopeState& state) {
                return !state.smsCode.empty() && state.smsCode == parameter(request, "code");
            });
            replyJson(response, matches ? base::Dictionary { { "status", 0 }, { "msg", "验证成功" } } : base::Dictionary { { "status", 1 }, { "msg", "验证码错误" } });
            return;
        }
        auto mobile = parameter(request, "mobilenum");
        // Exactly 11 ASCII digits.
        if (mobile.size() != 11 || mobile.find_first_not_of("0123456789") != std::string::npos) {
            replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "手机号码格式不正确" } });
            return;
        }
        // Six digits. A new request replaces any code still pending.
        auto code = std::to_string(context.randomBetween(100000, 999999));
        withDevice(context, *device, [&](EnvelopeState& state) { state.smsCode = code; });
        // The stand-in's SMS gateway: the person walking the app reads the code here.
        report("stand-in SMS to %s****%s: 【米瑞乐】您的验证码是%s，10分钟内有效。\n", mobile.substr(0, 3).c_str(),
            mobile.substr(7).c_str(), code.c_str());
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "验证码已发送" } });
    });

    server.Get("/api/v2/myprize", [&context, data](httplib::Request const& request, httplib::Response& response) {
        auto device = signedDevice(request, response);
        if (!device)
            return;
        // showlist=1 adds the envelope list, newest first.
        bool const withList = parameter(request, "showlist") == "1";
        auto reply = withDevice(context, *device, [&](EnvelopeState& state) {
            startDay(state, data());
            base::Dictionary reply {
                { "status", 1 }, { "totalprice", state.balance }, { "share", state.shared ? 1 : 0 }, { "remaincount", state.chances }
            };
            if (!withList)
                return reply;
            auto const today = timeText(now());
            base::Array list;
            for (auto it = state.envelopes.rbegin(); it != state.envelopes.rend(); ++it) {
                list.push_back(base::Dictionary { { "createTime", it->createTime }, { "endTime", it->endTime },
                    { "overFlag", it->endTime < today ? 1 : 0 }, { "useFlag", it->useFlag }, { "price", it->price } });
            }
            reply.set("redlist", std::move(list));
            return reply;
        });
        replyJson(response, reply);
    });

    server.Get("/api/v2/shareprize", [&context, data](httplib::Request const& request, httplib::Response& response) {
        auto device = signedDevice(request, response);
        if (!device)
            return;
        auto reply = withDevice(context, *device, [&](EnvelopeState& state) {
            startDay(state, data());
            // Only the first share of a day adds a chance; firstshare tells the app which case it
            // was.
            bool const first = !state.shared;
            if (first) {
                state.shared = true;
                ++state.chances;
            }
            return base::Dictionary { { "status", 1 }, { "remaincount", state.chances }, { "firstshare", first } };
        });
        replyJson(response, reply);
    });

    server.Get("/api/v2/mycoupon", [&context, data](httplib::Request const& request, httplib::Response& response) {
        auto device = signedDevice(request, response);
        if (!device)
            return;
        auto pictures = context.baseUrl("static") + "/envelopes/";
        auto list = withDevice(context, *device, [&](EnvelopeState& state) {
            base::Array list;
            // Newest first. ticket_name carries the drawn code, not the coupon's ticket name from
            // the data.
            for (auto it = state.coupons.rbegin(); it != state.coupons.rend(); ++it) {
                auto const& coupon = data()["coupons"][it->key];
                list.push_back(base::Dictionary {
                    { "shop_name", coupon["shop_name"] },
                    { "ticket_name", it->code },
                    { "prize_end_time", it->endTime },
                    { "prize_descript_url", context.baseUrl("mobileWeb") + "/coupon/" + it->key },
                    { "prize_bg_color", coupon["prize_bg_color"] },
                    { "prize_rule", coupon["prize_rule"] },
                    { "prize_page_image", pictures + coupon["page"].toText() },
                    { "shop_logo_image", pictures + coupon["logo"].toText() },
                });
            }
            return list;
        });
        replyJson(response, base::Dictionary { { "status", 1 }, { "prizelist", std::move(list) } });
    });

    // A tester's reset: today's shakes, claims and share start again.
    server.Get("/api/v2/testdelcount", [&context, data](httplib::Request const& request, httplib::Response& response) {
        auto device = signedDevice(request, response);
        if (!device)
            return;
        auto left = withDevice(context, *device, [&](EnvelopeState& state) {
            // Clearing day makes startDay treat the state as a new day. Balance, lists and
            // unclaimed wins are kept.
            state.day.clear();
            startDay(state, data());
            return state.chances;
        });
        replyJson(response, base::Dictionary { { "status", 1 }, { "remaincount", left } });
    });
}

// The mobile site's page of a coupon, which the coupon's "use" link opens: the shop, the coupon and
// its rules. Keys not in data/envelopes.json answer 404. Texts are escaped for HTML.
void addCouponPageRoutes(Server& server, Context& context)
{
    // The key must match [A-Za-z0-9_]+ before it is looked up.
    server.Get(R"(/m/coupon/([A-Za-z0-9_]+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const& coupon = context.data("envelopes")["coupons"][request.matches[1].str()];
        if (!coupon.isDictionary()) {
            response.status = 404;
            response.set_content("<html><body><p>优惠券不存在</p></body></html>", "text/html; charset=utf-8");
            return;
        }
        // Markup is escaped first and newlines are turned into <br/> afterwards, so the inserted
        // tags stay unescaped.
        auto escape = [](std::string const& text) { return base::replaceAll(base::escapeMarkup(text), "\n", "<br/>"); };
        auto const shop = escape(coupon["shop_name"].toText());
        auto const body = "<h1>" + shop + "</h1><h2>" + escape(coupon["ticket_name"].toText()) + "</h2>"
            + "<p>到店结账时出示券码即可使用。</p><h3>使用规则</h3><p>" + escape(coupon["prize_rule"].toText()) + "</p>"
            + "<img src=\"" + escape(context.baseUrl("static") + "/envelopes/" + coupon["page"].toText()) + "\"/>";
        replyHtml(response, htmlPage(shop, body));
    });
}

} // namespace standin
