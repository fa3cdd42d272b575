/*
 * Turns parsed JSON replies of the start-up and home requests into records, and checks the shape
 * of the URL filter strategy. The remote configuration is read through the tips table: each reply
 * tip whose key matches a row is applied, by that row's rule, to one member of a fresh tip record.
 * The outside-protocol list and the marketplace switches fall back to the configuration the data
 * model singleton holds when their content is malformed. The list readers hand each element to
 * recordsOf with a lambda that builds one record. keepURLFilterStrategy validates a reply before
 * it stores it in the singleton's remote state.
 */
#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoPromotionEntranceVo.h"
#include "app/records/catalogue/VelmoSaunterVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

#include <cstdint>

namespace app {

namespace {

using jsonread::recordsOf;
using jsonread::textOf;

// A flag as the server may send it: a boolean, a number or a text ("1", "true"); anything else
// (JSON null included) is NO.
bool flagOf(base::Value const& value)
{
    // All of the reading is delegated to base::Value::toBool. The start infos read show_model
    // through this.
    return value.toBool();
}

// The tips of the remote configuration.

enum class TipRule {
    // The text when it is not empty; otherwise unchanged.
    text,
    // Cleared first, then the text when it is not empty.
    clearedText,
    // YES for exactly "true", else NO.
    isTrue,
    // YES for exactly "0", else NO.
    isZero,
    // Only a non-empty content decides: YES for "true", else NO.
    presentIsTrue,
    // The allow-list of outside protocols.
    protocols,
    // The marketplace switches.
    switches,
};

// One table row holds the reply key it matches, the rule that reads it, and at most one member
// pointer into the tip record. The protocols and switches rows leave both pointers null, because
// their rules write fixed members.
struct Tip {
    char const* key;
    TipRule rule;
    // Read by the text and clearedText rules without a null check, so a row with either rule must
    // set it.
    std::optional<std::string> VelmoConfigTipBVO::*text = nullptr;
    // Read by the isTrue, isZero and presentIsTrue rules, also without a null check.
    bool VelmoConfigTipBVO::*flag = nullptr;
};

using T = VelmoConfigTipBVO;

// Searched in order for each reply tip, and the first equal key wins, so a second row with the
// same key would never be reached. A reply key with no row is ignored.
Tip const tips[] = {
    { "velmo.closelogin.url", TipRule::text, &T::velmoCloseLoginUrl },
    { "velmo.out.protocol", TipRule::protocols },
    // NOTE: the outside protocols are closed by the content "0" and opened by any other, as the
    // server sends it.
    { "velmo.out.close", TipRule::isZero, nullptr, &T::velmoOutClose },
    { "velmo.deals.comingsoon", TipRule::isTrue, nullptr, &T::isShowPreviewDealButton },
    { "velmo.deals.begintime", TipRule::text, &T::showPreviewDealTime },
    { "velmo.weixin.score", TipRule::text, &T::weixinScore },
    { "velmo.rechargelottery.switch", TipRule::text, &T::isShowPhoneRechargeButton },
    { "velmo.firstorder.rebate", TipRule::isTrue, nullptr, &T::showFirstOrderEntry },
    { "velmo.firstorder.rebate.url", TipRule::clearedText, &T::firstOrderUrl },
    { "velmo.qq.score", TipRule::text, &T::qqScore },
    { "velmo.weixin.concern", TipRule::isTrue, nullptr, &T::weixinConcernSwitch },
    { "velmo.image.statistics", TipRule::presentIsTrue, nullptr, &T::baoguangSwitch },
    { "velmo.signin.tips", TipRule::text, &T::checkInRules },
    { "velmo.invite.jifen", TipRule::text, &T::inviteFriendsScoreReward },
    { "velmo.deals.user.define.url", TipRule::isTrue, nullptr, &T::isUserDefineUrl },
    { "velmo.shangcheng.checkconfig", TipRule::switches },
};

// A tip's content: a text as it is, a number in its printed form; nothing for a missing or
// null content. Any other JSON (a list, an object, a boolean) is malformed.
struct Content {
    // Empty for a missing or null content and for malformed JSON; only the malformed case sets the
    // flag below.
    std::optional<std::string> text;
    bool malformed = false;
};

Content contentOf(base::Value const& json)
{
    if (json.isText())
        return { json.text() };
    // Numbers go through description(), so the isTrue and isZero rules compare against the text it
    // prints.
    if (json.isInt() || json.isDouble())
        return { json.description() };
    if (json.isNilOrNull())
        return {};
    // Lists, objects and booleans give no text and the malformed flag. Only the protocols rule
    // acts on the flag; applySwitches reads only the text, so for it such content counts as no
    // JSON.
    return { std::nullopt, true };
}

bool present(std::optional<std::string> const& text)
{
    // Null and empty texts both count as absent.
    return text && !text->empty();
}

// The configuration the app runs with now: what a malformed security tip leaves in place.
std::shared_ptr<VelmoConfigBVO> currentConfig()
{
    // Null while no configuration is held; each caller checks this before using it.
    return VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
}

// Copies the held allow-list into the new record. When nothing is held, the record keeps the
// velmoOutProtocol it was made with.
void keepCurrentProtocols(VelmoConfigTipBVO& tip, char const* why)
{
    base::logLine(std::string("Configuration: the outside-protocol list is kept, the reply's ") + why);
    auto current = currentConfig();
    if (current && current->configTipBVO)
        tip.velmoOutProtocol = current->configTipBVO->velmoOutProtocol;
}

// A missing or null value counts as an empty list. Otherwise every element must pass the given
// predicate, so an empty array passes and one bad element fails the whole list.
bool isListOf(base::Value const& value, bool (base::Value::*is)() const)
{
    if (value.isNilOrNull())
        return true;
    if (!value.isArray())
        return false;
    for (auto const& element : value.array()) {
        if (!(element.*is)())
            return false;
    }
    return true;
}

// Null passes as well; lists and objects fail.
bool isScalar(base::Value const& value)
{
    return value.isNilOrNull() || value.isBool() || value.isInt() || value.isDouble() || value.isText();
}

// The marketplace switches as the pages read them: an object whose blacklists are lists of
// cookie objects and of URL texts.
bool isSwitches(base::Value const& json)
{
    // The object itself is required; each named member may be absent or null.
    return json.isDictionary() && isListOf(json["cookie_blacklist"], &base::Value::isDictionary)
        && isListOf(json["url_blacklist"], &base::Value::isText) && isScalar(json["cookie_cet"])
        && isScalar(json["karvo_h5_pj"]);
}

void applySwitches(VelmoConfigBVO& config, Content const& content)
{
    // The content text is parsed as JSON a second time. No text gives a null Value, which leads to
    // the all-off branch below.
    auto json = content.text ? kd::JSONValue(*content.text) : base::Value();
    if (isSwitches(json)) {
        config.taoBaoSwitchBVO = VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(json);
        return;
    }
    auto current = currentConfig();
    // Null when no configuration is held, so malformed switches then leave the new configuration
    // without any switch record.
    auto const& kept = current ? current->taoBaoSwitchBVO : nullptr;
    if (!json.isNilOrNull()) {
        base::logLine("Configuration: the marketplace switches are kept, the reply's are malformed");
        config.taoBaoSwitchBVO = kept;
        return;
    }
    // No JSON: every switch is off. NOTE: the pages the marketplace pages refuse and the cookies
    // they clear are security lists: the ones the app holds stay.
    auto off = VelmoCheckConfigTaoBaoSwitchBVO::convertVelmoCheckConfigTaoBaoSwitchBVO(base::Value());
    if (kept) {
        base::logLine("Configuration: the marketplace switches are off, the reply's are no JSON; the URL and cookie blacklists are kept");
        off->urlBlacklist = kept->urlBlacklist;
        off->cookieBlacklist = kept->cookieBlacklist;
    }
    config.taoBaoSwitchBVO = off;
}

void applyTip(VelmoConfigBVO& config, Tip const& tip, base::Value const& json)
{
    // The tip record must already exist; wrapperConfigBVO creates it before it applies any tip.
    auto& record = *config.configTipBVO;
    auto const content = contentOf(json);
    auto const& text = content.text;
    switch (tip.rule) {
    case TipRule::text:
        // Empty or missing content leaves the earlier value, so a repeated key with an empty
        // content does not erase what an earlier one set.
        if (present(text))
            record.*tip.text = text;
        return;
    case TipRule::clearedText:
        // Unlike the text rule, empty or missing content clears the member.
        record.*tip.text = present(text) ? text : std::nullopt;
        return;
    case TipRule::isTrue:
        // Missing content gives NO, and so does "TRUE" or "1".
        record.*tip.flag = text == "true";
        return;
    case TipRule::isZero:
        // "0" gives YES; "00", "false" or missing content gives NO.
        record.*tip.flag = text == "0";
        return;
    case TipRule::presentIsTrue:
        // Missing or empty content leaves the flag as it was.
        if (present(text))
            record.*tip.flag = text == "true";
        return;
    case TipRule::protocols: {
        // Malformed content restores the held list, while missing or empty content leaves the
        // record's own list.
        if (content.malformed)
            return keepCurrentProtocols(record, "is no text");
        if (!present(text))
            return;
        base::Dictionary protocols;
        // Example: "tel,sms" gives {"tel": true, "sms": true}. A repeated name ends up as one key.
        for (auto& name : base::split(*text, ","))
            protocols.set(std::move(name), true);
        // Replaces, not merges, any list that an earlier tip set.
        record.velmoOutProtocol = std::move(protocols);
        return;
    }
    case TipRule::switches:
        // The switches live on the configuration and not on the tip record, so this rule needs the
        // whole configuration.
        return applySwitches(config, content);
    }
}

} // namespace

std::shared_ptr<VelmoConfigBVO> VelmoWirelessService::wrapperConfigBVO(base::Value const& reply)
{
    // The soft member is read whether or not the reply has tips.
    auto config = std::make_shared<VelmoConfigBVO>();
    config->softVo = jsonread::softOf(reply["soft"]);
    config->configTipBVO = std::make_shared<VelmoConfigTipBVO>();

    auto const& list = reply["tips"];
    // A reply without a tips list still yields a record, with the tip record's defaults.
    if (!list.isArray())
        return config;
    // Tips are applied in reply order, so for repeated keys the later content is applied last.
    for (auto const& tip : list.array()) {
        auto const& key = tip["key"];
        // Tips whose key is not text are skipped.
        if (!key.isText())
            continue;
        for (auto const& known : tips) {
            if (key.text() == known.key) {
                applyTip(*config, known, tip["content"]);
                break;
            }
        }
    }
    return config;
}

base::Array VelmoWirelessService::wrapperStartInfoVo(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) {
        // bannerId and type keep the raw JSON through get(); the text members go through textOf.
        auto info = std::make_shared<VelmoStartInfoVo>();
        info->bannerId = json.get("id");
        info->type = json.get("type");
        info->title = textOf(json["title"]);
        info->value = textOf(json["value"]);
        info->dealUrl = textOf(json["deal_url"]);
        info->wapUrl = textOf(json["wap_url"]);
        info->bigImageUrl = textOf(json["image_largest_ios_url"]);
        info->normalImageUrl = textOf(json["image_middle_ios_url"]);
        info->smallImageUrl = textOf(json["image_little_ios_url"]);
        info->updateTime = textOf(json["update_time"]);
        info->beginTime = textOf(json["begin_time"]);
        info->expireTime = textOf(json["expire_time"]);
        info->detail = textOf(json["detail"]);
        info->show_model = flagOf(json["show_model"]);
        return info;
    });
}

base::Array VelmoWirelessService::wrapperPromotion(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) {
        // Every member is taken raw through get(), unlike the start infos.
        auto entrance = std::make_shared<VelmoPromotionEntranceVo>();
        entrance->bannerType = json.get("banner_type");
        entrance->detail = json.get("detail");
        entrance->idString = json.get("id");
        entrance->imgUrl = json.get("image_ios_url");
        entrance->showModel = json.get("show_model");
        entrance->title = json.get("title");
        entrance->value = json.get("value");
        entrance->wapUrl = json.get("wap_url");
        entrance->imgGifUrl = json.get("image_middle_url");
        return entrance;
    });
}

base::Array VelmoWirelessService::wrapperBanners(base::Value const& list)
{
    // Each banner is read with both its phone and its tablet pictures.
    return recordsOf(list, [](base::Value const& json) { return jsonread::bannerOf(json, jsonread::BannerPictures::PhoneAndTablet); });
}

base::Array VelmoWirelessService::wrapperSaunterCategory(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) {
        auto category = std::make_shared<VelmoSaunterVo>();
        category->name = textOf(json["category_name"]);
        category->tagId = textOf(json["id"]);
        category->desc = textOf(json["category_desc"]);
        category->urlName = textOf(json["url_name"]);
        return category;
    });
}

base::Array VelmoWirelessService::wrapperHotActivityList(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) { return jsonread::activityOf(json, jsonread::ActivityList::Hot); });
}

base::Array VelmoWirelessService::wrapperAppsRecommendedList(base::Value const& reply)
{
    // The same reading as the older service's app list.
    return VelmoService::convertJsonToAppList(reply);
}

// The URL filter strategy.

namespace {

// An integer, or a text of decimal digits.
bool isInteger(base::Value const& value)
{
    // Missing, null and JSON integers pass. A text passes only when it is not empty and holds
    // ASCII digits alone, so "-1", " 1", "1.0" and any double fail.
    if (value.isNilOrNull() || value.isInt())
        return true;
    if (!value.isText() || value.text().empty())
        return false;
    for (char c : value.text()) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool isOptionalText(base::Value const& value)
{
    return value.isNilOrNull() || value.isText();
}

bool isSite(base::Value const& site)
{
    // Each known member may be absent or null; members outside this list are not checked.
    return site.isDictionary() && isListOf(site["appScheme"], &base::Value::isText)
        && isListOf(site["appDownloadUrl"], &base::Value::isText)
        && isListOf(site["scheParams"], &base::Value::isDictionary) && isInteger(site["enableLocalAppControl"])
        && isInteger(site["enableLocalStrategy"]) && isInteger(site["downloadAppControl"])
        && isOptionalText(site["selfDownloadUrl"]) && isOptionalText(site["scripts"]);
}

} // namespace

bool VelmoWirelessService::isURLFilterStrategy(base::Value const& reply)
{
    auto const& sites = reply["sites"];
    // An empty sites list passes.
    if (!sites.isArray())
        return false;
    for (auto const& site : sites.array()) {
        // One bad site rejects the whole reply.
        if (!isSite(site))
            return false;
    }
    return true;
}

bool VelmoWirelessService::keepURLFilterStrategy(base::Value const& reply)
{
    if (!isURLFilterStrategy(reply)) {
        base::logLine("URL filter: the reply is malformed, the current strategy is kept");
        return false;
    }
    // The reply Value is stored as it came, replacing the previous strategy.
    VelmoDataModelSingleton::sharedInstance()->remote().urlFilterDict = reply;
    return true;
}

} // namespace app
