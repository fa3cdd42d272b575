/*
 * Serves a points service whose state lives in memory per user. Each user's Points is kept by
 * context.withUser under "points:<user>" and is seeded from the "score" sample data by load on
 * first use. Handlers first check the user id: scoreUserOf sends a 400 and the handler stops. Then
 * they read or change the Points inside withPoints. Every award or spend goes through earn, which
 * moves the total and puts a history row at the front. The list routes page through those arrays
 * with limit and offset, or page and per_page, numbers that are clamped to fixed ranges.
 */
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/PercentEncoding.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Standin.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <httplib.h>
#include <set>
#include <sstream>
#include <string>

namespace standin {

namespace {

// Key of the API key under "secrets" in ApplicationConfig.json.
constexpr char const* keySetting = "pointsApiKey";
// Checked first; a non-empty value here wins over the file.
constexpr char const* keyEnvironment = "MIRELLE_SECRET_POINTS_API_KEY";

// One user's points: the total, the history (newest first), the point-mall exchanges and the
// lottery wins, and what was already awarded.
struct Points {
    // Set by load on first use, so the sample seeding happens once per user.
    bool loaded = false;
    long long score = 0;
    base::Array history;
    base::Array exchanges;
    base::Array wins;
    // Award keys already paid; a std::set insert that reports no insertion is how repeat awards
    // are refused.
    std::set<std::string> awarded; // "task:<key>:<day>", "download:<app>", "invitee:<id>"
    // Pre-incremented for each new history row and exchange, so the first new id is 1001. Seeded
    // history rows are numbered from 901 by load instead.
    long long nextId = 1000;
};

// The "score" sample data set: rules, vouchers, accounts, sampleUser, startScore and the seed
// history, exchanges and wins are all read from it.
base::Value const& scoreData(Context& context)
{
    return context.data("score");
}

// The API key of the signed award request: the environment's override, else the app's
// ApplicationConfig (MIRELLE_RESOURCES, else the source tree's resources/). Read once.
std::string const& apiKey()
{
    // Static local filled by the lambda on the first call only, so later changes to the
    // environment or the file are not seen by this process.
    static std::string const key = [] {
        if (char const* value = std::getenv(keyEnvironment); value && *value)
            return std::string(value);
        // An unset or empty folder falls back to the folder that holds the default hosts template.
        char const* folder = std::getenv("MIRELLE_RESOURCES");
        std::ifstream file((folder && *folder ? std::string(folder) : Standin::defaultHostsTemplate().parent_path().string())
            + "/ApplicationConfig.json");
        // Reads the whole file into one string; a missing file gives empty text.
        std::stringstream text;
        text << file.rdbuf();
        auto document = base::parseJson(text.str());
        // If the text does not parse, or the setting is absent, the key is empty, and the signed
        // award route then answers every request with 403.
        return document ? (*document)["secrets"][keySetting].toText() : std::string();
    }();
    return key;
}

// Formats the current local time with strftime. The default form is year-month-day then
// hour:minute:second, 19 characters, which fits the 32-byte buffer. The bill filter relies on its
// first 10 characters being the day.
std::string timeText(char const* format = "%Y-%m-%d %H:%M:%S")
{
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// Joins the static host's base URL and the stored name, e.g. "a.jpg" becomes "<static
// base>/a.jpg".
std::string picture(Context& context, base::Value const& name)
{
    return context.baseUrl("static") + "/" + name.toText();
}

// A record with its picture on the static host.
base::Value withPicture(base::Value record, char const* key, Context& context)
{
    // Works on a copy: the named key's relative name is replaced by the full URL, and the sample
    // data is left unchanged.
    auto dictionary = record.dictionary();
    dictionary.set(key, picture(context, record[key]));
    return dictionary;
}

// Copies the sample into this user's Points once; later calls return at once because of the loaded
// flag.
void load(Points& points, Context& context)
{
    if (points.loaded)
        return;
    points.loaded = true;
    auto const& sample = scoreData(context);
    points.score = sample["startScore"].toInt64();
    // Seed history rows get ids 901, 902, … in sample order, since the counter is pre-incremented.
    long long id = 900;
    for (auto const& row : sample["history"].array()) {
        auto entry = row.dictionary();
        entry.set("id", ++id);
        points.history.push_back(std::move(entry));
    }
    // Seeded exchanges and wins get full picture URLs, as new exchanges do in the voucher
    // redemption.
    for (auto const& record : sample["exchanges"].array())
        points.exchanges.push_back(withPicture(record, "smalllistimage", context));
    for (auto const& record : sample["wins"].array())
        points.wins.push_back(withPicture(record, "smalllistimage", context));
}

// Runs use on the user's Points inside context.withUser, loading the sample first, and returns
// whatever use returns. The lambda captures by reference, so use runs before withPoints returns.
template<class Use>
auto withPoints(Context& context, std::string const& user, Use&& use)
{
    return context.withUser<Points>("points:" + user, [&](Points& points) {
        load(points, context);
        return use(points);
    });
}

// The user the request names, or none (after a 400 reply).
std::optional<std::string> scoreUserOf(httplib::Request const& request, httplib::Response& response, char const* key = "user_id")
{
    // The key defaults to "user_id"; the invitation award passes "inviter_uid" instead.
    auto user = parameter(request, key);
    // Accepts only 1 to 20 digits: "", "12a" and "-3" all get the 400 with status 0, and the
    // caller gets no value.
    if (user.empty() || user.size() > 20 || user.find_first_not_of("0123456789") != std::string::npos) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "缺少用户" } }, 400);
        return std::nullopt;
    }
    return user;
}

long long numberParameter(httplib::Request const& request, char const* name, long long fallback, long long low, long long high)
{
    // Missing, non-digit, or longer than 6 characters gives the fallback, not a clamp. E.g.
    // limit=80 in 1..50 gives 50, while limit=-5 or limit=abc gives the fallback 10.
    auto text = parameter(request, name);
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::clamp(std::stoll(text), low, high);
}

// The first rule whose "key" text matches, or null when none does.
base::Value const* ruleOfKey(Context& context, std::string const& key)
{
    for (auto const& rule : scoreData(context)["rules"].array()) {
        if (rule["key"].toText() == key)
            return &rule;
    }
    return nullptr;
}

// The score may be negative: redemption passes minus the cost. The row is inserted at the front,
// which keeps the history newest first for the bill and the personal-centre pages.
void earn(Points& points, long long score, std::string const& description, std::string const& ruleId, base::Value key)
{
    points.score += score;
    points.history.insert(points.history.begin(),
        base::Dictionary {
            { "id", ++points.nextId },
            { "description", description },
            { "create_time", timeText() },
            { "rule_id", ruleId },
            { "score", score },
            { "title", description },
            { "key", std::move(key) },
        });
}

// A history row as the bill and the rules give it (points rows: "create_at", "user_id").
base::Value billRow(base::Value const& row, std::string const& user)
{
    // Adds "create_at" as a copy of "create_time" and the user as a number; the user text was
    // already checked to be digits.
    auto entry = row.dictionary();
    entry.set("create_at", row["create_time"]);
    entry.set("user_id", std::stoll(user));
    return entry;
}

// A list page in the records API's form: {"meta": {...}, "objects": [...]}, "next" a path on
// this host.
base::Value recordPage(base::Array const& records, httplib::Request const& request, std::string const& path,
    std::string const& user)
{
    // limit defaults to 10 within 1..50; offset defaults to 0 within 0..100000.
    auto const limit = numberParameter(request, "limit", 10, 1, 50);
    auto const offset = numberParameter(request, "offset", 0, 0, 100000);
    base::Array objects;
    // Copies at most limit records starting at offset; an offset past the end gives an empty list.
    for (auto i = static_cast<std::size_t>(offset); i < records.size() && objects.size() < static_cast<std::size_t>(limit); ++i) {
        auto brief = records[i].dictionary();
        // List entries drop the detail fields; the single-record route returns them.
        for (char const* detailKey : { "description", "instructions", "mobile", "voucher_code", "voucher_expiration_time",
                 "card_number", "receiver_info" })
            brief.remove(detailKey);
        // Path plus id plus "/", e.g. id 1001 gives "…/LotteryWinRecord/1001/", the form the
        // single-record route matches.
        brief.set("resource_uri", base::format("%s%lld/", path.c_str(), records[i]["id"].toInt64()));
        objects.push_back(std::move(brief));
    }
    auto next = base::Value::null();
    // next is set only when records remain after this page. With 25 records and limit 10, offset
    // 10 gives next offset 20, while offset 20 gives 30, which is not below 25, so next is null.
    if (static_cast<std::size_t>(offset + limit) < records.size())
        next = base::format("%s?format=json&limit=%lld&offset=%lld&user_id=%s", path.c_str(), limit, offset + limit, user.c_str());
    return base::Dictionary {
        { "meta",
            base::Dictionary {
                { "limit", limit },
                { "offset", offset },
                { "next", next },
                { "previous", base::Value::null() },
                { "total_count", static_cast<long long>(records.size()) },
            } },
        { "objects", std::move(objects) },
    };
}

// Compares the text form of each record's id with the digits taken from the path; the first match
// is returned, or null.
base::Value* recordOfId(base::Array& records, std::string const& id)
{
    for (auto& record : records) {
        if (record["id"].description() == id)
            return &record;
    }
    return nullptr;
}

// The records routes of one kind (exchanges or wins): the list, a record, and for wins the PUT
// that sets the receiver or the "enable" flag.
void addRecordRoutes(Server& server, Context& context, std::string const& path, base::Array Points::*records, bool writable)
{
    // records is a pointer to a member, so the same handlers serve exchanges or wins depending on
    // which member was passed. path is captured by value because the caller's string is temporary.
    server.Get(path, [&context, path, records](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        replyJson(response,
            withPoints(context, *user, [&](Points& points) { return recordPage(points.*records, request, path, *user); }));
    });
    // The record path is the list path, then 1 to 12 digits, then "/".
    auto const one = path + R"((\d{1,12})/)";
    server.Get(one, [&context, records](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        auto record = withPoints(context, *user, [&](Points& points) {
            auto* found = recordOfId(points.*records, request.matches[1]);
            return found ? *found : base::Value();
        });
        if (record.isNil())
            return replyJson(response, base::Value::emptyDictionary(), 404);
        replyJson(response, record);
    });
    // Exchanges pass false, so only wins get the PUT.
    if (!writable)
        return;
    // Sets how refusals from the route table are answered for these routes: a 400 JSON with status
    // 0 and the refusal message.
    server.refusing([](httplib::Request const&, httplib::Response& response, std::string const& message) {
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", message } }, 400);
    });
    server.Put(one, [&context, records](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        // The body must be a JSON object; anything else gets a 400.
        auto body = base::parseJson(request.body);
        if (!body || !body->isDictionary())
            return replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "请求格式错误" } }, 400);
        auto record = withPoints(context, *user, [&](Points& points) {
            auto* found = recordOfId(points.*records, request.matches[1]);
            // Nil tells the code below to send a 404.
            if (!found)
                return base::Value();
            auto updated = found->dictionary();
            // An "enable" object sets use_status to 1 when its inner "enable" is non-zero, else to
            // 0.
            if (auto const& enable = (*body)["enable"]; enable.isDictionary())
                updated.set("use_status", enable["enable"].toInt() != 0 ? 1 : 0);
            // Receiver details are copied as text, with fixed delivery notes. They force
            // use_status to 1, and since they are applied after "enable", a body with both ends
            // with 1.
            if (auto const& receiver = (*body)["receiver_info"]; receiver.isDictionary()) {
                base::Dictionary info;
                for (char const* key : { "receiver_name", "receiver_address", "receiver_postcode", "mobile" })
                    info.set(key, receiver[key].toText());
                info.set("delivery_notes", "工作日送货");
                updated.set("receiver_info", std::move(info));
                updated.set("use_status", 1);
            }
            *found = std::move(updated);
            return *found;
        });
        if (record.isNil())
            return replyJson(response, base::Value::emptyDictionary(), 404);
        replyJson(response, record);
    });
}

} // namespace

// The points service of the company API host: the user's points, bill and tasks, the rules,
// vouchers and their redemption, point-mall exchanges and lottery wins, the awards (download,
// invitation, the signed task award), and the points pages of the personal centre.
void addScoreRoutes(Server& server, Context& context)
{
    // Answers with the user's current total, loading the sample first if this is the user's first
    // request.
    server.Get("/integral/user", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        auto score = withPoints(context, *user, [](Points& points) { return points.score; });
        replyJson(response, base::Dictionary { { "status", 1 }, { "user_id", std::stoll(*user) }, { "score", score } });
    });

    // Needs no user: each rule from the sample with a fixed "create_at" added.
    server.Get("/integral/rule", [&context](httplib::Request const&, httplib::Response& response) {
        base::Array rules;
        for (auto const& rule : scoreData(context)["rules"].array()) {
            auto entry = rule.dictionary();
            entry.set("create_at", "2014-11-01 00:00:00");
            rules.push_back(std::move(entry));
        }
        replyJson(response, rules);
    });

    // A rule shows status 1 once its award key for today's local day is recorded, so every task
    // reads 0 again on the next day.
    server.Get("/integral/today", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        auto const day = timeText("%Y-%m-%d");
        replyJson(response, withPoints(context, *user, [&](Points& points) {
            base::Array tasks;
            for (auto const& rule : scoreData(context)["rules"].array()) {
                auto entry = rule.dictionary();
                entry.set("status", points.awarded.count("task:" + rule["key"].toText() + ":" + day) ? 1 : 0);
                tasks.push_back(std::move(entry));
            }
            return tasks;
        }));
    });

    server.Get("/integral/bill", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        // "add" keeps only positive rows, "reduce" only negative rows, and any other value keeps
        // all rows.
        auto const type = parameter(request, "query_type");
        auto const start = parameter(request, "start_time");
        auto const end = parameter(request, "end_time");
        auto const page = numberParameter(request, "page", 1, 1, 1000);
        auto const perPage = numberParameter(request, "per_page", 20, 1, 50);
        replyJson(response, withPoints(context, *user, [&](Points& points) {
            base::Array matching;
            for (auto const& row : points.history) {
                auto const score = row["score"].toInt64();
                // start and end are inclusive and compared as text, so they work only in the same
                // year-month-day form as the first 10 characters of create_time.
                auto const day = row["create_time"].toText().substr(0, 10);
                if ((type == "add" && score <= 0) || (type == "reduce" && score >= 0))
                    continue;
                if ((!start.empty() && day < start) || (!end.empty() && day > end))
                    continue;
                matching.push_back(billRow(row, *user));
            }
            base::Array rows;
            // Page 3 with per_page 20 starts at match 40 and takes up to 20 rows.
            // total_score_histories still counts every match.
            auto const first = static_cast<std::size_t>((page - 1) * perPage);
            for (auto i = first; i < matching.size() && rows.size() < static_cast<std::size_t>(perPage); ++i)
                rows.push_back(matching[i]);
            return base::Dictionary {
                { "status", 1 },
                { "total_score_histories", static_cast<long long>(matching.size()) },
                { "score_histories", std::move(rows) },
            };
        }));
    });

    // Needs no user: the sample vouchers with full image URLs.
    server.Get("/voucher/all", [&context](httplib::Request const&, httplib::Response& response) {
        base::Array vouchers;
        for (auto const& voucher : scoreData(context)["vouchers"].array())
            vouchers.push_back(withPicture(voucher, "image", context));
        replyJson(response, vouchers);
    });

    server.Get("/voucher/redeem", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        base::Value const* voucher = nullptr;
        // Has no break, so when ids repeat the last matching voucher is used.
        for (auto const& candidate : scoreData(context)["vouchers"].array()) {
            if (candidate["id"].description() == parameter(request, "id"))
                voucher = &candidate;
        }
        if (!voucher)
            return replyJson(response, base::Dictionary { { "status", 0 }, { "result", "优惠券不存在" } });
        // num defaults to 1 within 1..1000 and is refused above the voucher's max_count.
        auto const count = numberParameter(request, "num", 1, 1, 1000);
        if (count > (*voucher)["max_count"].toInt64())
            return replyJson(response, base::Dictionary { { "status", 0 }, { "result", "超过兑换上限" } });
        // E.g. 3 vouchers at 200 points cost 600.
        auto const cost = count * (*voucher)["point_count"].toInt64();
        replyJson(response, withPoints(context, *user, [&](Points& points) -> base::Value {
            // The balance is checked inside withPoints, on the same Points object the deduction
            // changes.
            if (points.score < cost)
                return base::Dictionary { { "status", 0 }, { "result", "积分不足" } };
            // "VX-" followed by a random number from 1000 to 9999.
            auto const code = base::format("VX-%04lld", context.randomBetween(1000, 9999));
            earn(points, -cost, "兑换" + (*voucher)["title"].toText(), "exchange", base::Value::null());
            // The new exchange goes to the front with its code and mobile; the list route strips
            // them, and the single-record route returns them.
            points.exchanges.insert(points.exchanges.begin(),
                base::Dictionary {
                    { "id", ++points.nextId },
                    { "name", (*voucher)["title"] },
                    { "smalllistimage", picture(context, (*voucher)["image"]) },
                    { "exchange_time", timeText() },
                    { "send_type", "virtual" },
                    { "source", "pointmall" },
                    { "draw_time", base::Value::null() },
                    { "consumer_points", cost },
                    { "use_status", 0 },
                    { "create_time", timeText() },
                    { "description", (*voucher)["description"] },
                    { "instructions", "下单时输入券码即可抵扣" },
                    { "mobile", parameter(request, "mobile") },
                    { "voucher_code", code },
                    { "voucher_expiration_time", (*voucher)["voucher_expiration_time"] },
                    { "card_number", base::Value::null() },
                    { "receiver_info", base::Value::emptyDictionary() },
                });
            return base::Dictionary {
                { "status", 1 },
                { "data", base::Dictionary { { "code", code } } },
                { "endTime", (*voucher)["voucher_expiration_time"] },
                { "result", "兑换成功" },
            };
        }));
    });

    // Exchanges: list and single record only.
    addRecordRoutes(server, context, "/integral/api/pointmall/PointMallExchangeRecord/", &Points::exchanges, false);
    // Wins: list, single record and the PUT.
    addRecordRoutes(server, context, "/integral/api/lottery/LotteryWinRecord/", &Points::wins, true);

    // Each app id pays 10 points once per user, with no daily reset; a missing id or a repeat pays
    // nothing.
    server.Get("/recommendv2/downloadApp", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        auto const app = parameter(request, "id");
        replyJson(response, withPoints(context, *user, [&](Points& points) -> base::Value {
            if (app.empty() || !points.awarded.insert("download:" + app).second)
                return base::Dictionary { { "status", 1 }, { "operation_score", 0 }, { "msg", "已领取过该奖励" } };
            earn(points, 10, "下载推荐应用", "app_download", "zumira-app_recommend_download");
            return base::Dictionary { { "status", 0 }, { "operation_score", 10 } };
        }));
    });

    // The inviter is read from "inviter_uid". Each invitee pays 20 points once, and an empty
    // invitee or one equal to the inviter pays nothing.
    server.Get("/integral/invite_award", [&context](httplib::Request const& request, httplib::Response& response) {
        auto inviter = scoreUserOf(request, response, "inviter_uid");
        if (!inviter)
            return;
        auto const invitee = parameter(request, "invitee_uid");
        replyJson(response, withPoints(context, *inviter, [&](Points& points) -> base::Value {
            if (invitee.empty() || invitee == *inviter || !points.awarded.insert("invitee:" + invitee).second)
                return base::Dictionary { { "status", 0 }, { "score", 0 }, { "msg", "邀请奖励已发放" } };
            earn(points, 20, "邀请好友注册", "invite", "invite");
            return base::Dictionary { { "status", 1 }, { "score", 20 } };
        }));
    });

    server.Get("/integral/pointv2", [&context](httplib::Request const& request, httplib::Response& response) {
        auto user = scoreUserOf(request, response);
        if (!user)
            return;
        auto const key = parameter(request, "point_key");
        auto const timestamp = parameter(request, "timestamp");
        // The key, then "point_key", the task key, "user_id", the user and the timestamp, joined
        // with no separators. E.g. task sign_in, user 42 and timestamp T give
        // "<key>point_keysign_inuser_id42T".
        auto const signedText = apiKey() + "point_key" + key + "user_id" + *user + timestamp;
        // The text is percent-decoded, or used as is when decoding fails, then re-encoded keeping
        // URL-legal characters; the result is what gets hashed.
        auto const escaped = base::percentEncode(base::percentDecode(signedText).value_or(signedText), base::UrlKeepSet::urlLegal());
        // The signature must equal the MD5 of that text in upper-case hex; with an empty key every
        // request gets 403.
        if (apiKey().empty() || parameter(request, "sign") != base::md5Hex(escaped, base::HexCase::Upper))
            return replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "签名错误" } }, 403);
        // An unknown task key gets status 0 with a normal 200 reply.
        auto const* rule = ruleOfKey(context, key);
        if (!rule)
            return replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "未知任务" } });
        auto const day = timeText("%Y-%m-%d");
        replyJson(response, withPoints(context, *user, [&](Points& points) -> base::Value {
            // One award per task key per local day; a repeat returns the current total unchanged.
            if (!points.awarded.insert("task:" + key + ":" + day).second)
                return base::Dictionary { { "status", 0 }, { "msg", "今日已完成" }, { "score", points.score } };
            // The rule's own score, title and rule_id go into the history row, with the task key
            // as its key.
            earn(points, (*rule)["score"].toInt64(), (*rule)["title"].toText(), (*rule)["rule_id"].toText(), key);
            return base::Dictionary { { "status", 1 }, { "operation_score", (*rule)["score"] }, { "score", points.score } };
        }));
    });

    // The personal centre's points pages name no user: they show the sample user's.
    server.Get("/mobile_api/v3/score_histories", [&context](httplib::Request const& request, httplib::Response& response) {
        // Same paging as the bill, over the sample user's full history. E.g. 45 rows, page 2,
        // per_page 20: rows 20..39, and has_next is true because 40 is below 45.
        auto const page = numberParameter(request, "page", 1, 1, 1000);
        auto const perPage = numberParameter(request, "per_page", 20, 1, 50);
        replyJson(response, withPoints(context, scoreData(context)["sampleUser"].toText(), [&](Points& points) {
            base::Array rows;
            auto const first = static_cast<std::size_t>((page - 1) * perPage);
            for (auto i = first; i < points.history.size() && rows.size() < static_cast<std::size_t>(perPage); ++i)
                rows.push_back(points.history[i]);
            return base::Dictionary {
                { "score", points.score },
                { "has_next", first + rows.size() < points.history.size() },
                { "score_histories", std::move(rows) },
            };
        }));
    });
    // The sample accounts dictionary with "score" replaced by the sample user's live total.
    server.Get("/mobile_api/v3/score_accounts", [&context](httplib::Request const&, httplib::Response& response) {
        auto accounts = scoreData(context)["accounts"].dictionary();
        accounts.set("score", withPoints(context, scoreData(context)["sampleUser"].toText(), [](Points& points) { return points.score; }));
        replyJson(response, accounts);
    });
}

} // namespace standin
