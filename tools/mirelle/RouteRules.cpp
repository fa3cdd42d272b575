/*
 * Checks a route against what its storyboard scene can take from a line, using a fixed table of
 * rules per scene. sceneOfRoute turns a route into the "Storyboard@Scene" key that the table is
 * indexed by. routeRefusal looks that key up and checks each parameter against the scene's rule.
 * routePresents reads the same rule's presented flag. A scene absent from the table gets no
 * refusal and counts as pushed, so callers should hand the other two functions the key
 * sceneOfRoute returns.
 */
#include "tools/mirelle/RouteRules.h"

#include "app/navigation/VelmoForwardSegue.h"
#include "platform/base/Value.h"
#include "platform/ui/StoryboardRegistry.h"

#include <algorithm>
#include <map>
#include <vector>

namespace mirelle {

namespace {

// What a page of the app's storyboards takes from a route's parameters.
struct RouteRule {
    // Why `route` doesn't open it, and the road that does ("": route opens it).
    char const* road = "";
    // What it reads that a line can give (text, numbers, true or false).
    std::vector<char const*> reads;
    // Of those, the one it shows nothing without (any one of them); with the hint of what to give.
    std::vector<char const*> needsOneOf;
    // Read only when needsOneOf is non-empty and none of its keys was given, so rules without
    // needsOneOf leave it "".
    char const* needHint = "";
    // What it reads that only the app makes (a record, a page), which a line can't give.
    std::vector<char const*> madeByTheApp;
    // Presented full-screen over the page it opens from, as it is made to be.
    bool presented = false;
};

// A function-local static, built on the first call and shared by every later one; its keys must
// match sceneOfRoute's "Storyboard@Scene" form exactly or the lookup misses and the scene opens
// unchecked.
std::map<std::string, RouteRule> const& rules()
{
    // Shared by the three deal pages below, so their refusals read alike.
    static char const* const dealPage = "is a deal's page, which the list the deal is tapped in hands the deal (a record only the app makes): deals, then tap "
                                        "a deal (the deal's kind chooses its page)";
    static char const* const webAddress = "url=ADDRESS (the web page it shows)";
    // An entry with a road refuses every call whatever the parameters. An empty entry ({}) reads
    // nothing and needs nothing, so it opens only when no parameter but the route itself is given.
    static std::map<std::string, RouteRule> const all {
        { "Main@QNHomeTabVCL", { .road = "is the home screen the app starts on, under every page: back (or a drag back) goes to it" } },
        { "Main@QNHomeCenterVCL", { .road = "is the home screen's 摇红包 tab, not a page of its own: tap 摇红包" } },
        { "Main@QNHomeLeftVCL",
            { .road = "is the left page of a side drawer that nothing in the app makes; the personal centre it holds is the home screen's 我的 tab: tap 我的" } },
        { "QNAreaContainer@QNAreaMainVCL", { .road = "is the home screen's 特卖 tab, not a page of its own: tap 特卖" } },
        { "QNPersonalCenter@QNPersonalCenterVCL", { .road = "is the home screen's 我的 tab, not a page of its own: tap 我的" } },
        { "QNBrand@QNBrandDealListVCL", { .road = "opens from the brand list, which hands it the brand it shows: bar 品牌特卖, then tap a brand" } },
        { "VelmoDealDetail@VelmoDealDetailGivePointVCL",
            { .road = "is the popup a deal page that gives points raises over itself for a signed-out person, once a day, with its deal: deals, then tap a "
                      "deal with points (+N积分)" } },
        { "VelmoDealDetail@VelmoDealDetailWebVCL", { .road = dealPage } },
        { "VelmoDealDetail@VelmoDealDetailLocalWebVCL", { .road = dealPage } },
        { "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL", { .road = dealPage } },
        { "VelmoShopDetail@VelmoShopDetailWebVCL",
            { .road = "is a shop's page, which a deal page hands the shop (a record only the app makes): on a deal page of a shop, tap "
                      "wap_more_btn@2x.png, then 店铺" } },
        { "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL",
            { .road = "is the order screen of a product the app hands it (a record only the app makes): buy PRODUCT opens it" } },
        { "VelmoShare@VelmoShareVCL",
            { .road = "is the share page of what the app hands it to share (a record only the app makes): on the shake screen tap 告诉好友, then QQ空间 (tap "
                      "2233)" } },
        { "VelmoShare@VelmoShareSelectVCL",
            { .road = "is the share sheet a deal page raises over itself with what it shares: on a deal page tap wap_more_btn@2x.png, then 分享" } },
        { "VelmoShare@VelmoHomeShareSelectVCL", { .road = "is the share panel the shake screen raises over itself: tap 告诉好友 there" } },
        { "VelmoShare@VelmoShareBindAlertVCL",
            { .road = "is the sheet the account-binding page raises over itself to unbind an account; nothing in the app opens that page, so no road leads "
                      "to the sheet" } },
        { "KDBWebViewCTL@QNFirstOrderRewardVCL", { .reads = { "url" }, .needsOneOf = { "url" }, .needHint = webAddress, .presented = true } },
        { "KDBWebViewCTL@QNInteractionWapWebVCL", { .reads = { "url", "title" }, .needsOneOf = { "url" }, .needHint = webAddress } },
        { "KDBWebViewCTL@VelmoInteractionWapWebVCL", { .reads = { "url", "title" }, .needsOneOf = { "url" }, .needHint = webAddress } },
        { "KDBWebViewCTL@QNWebVCL", { .reads = { "url" }, .needsOneOf = { "url" }, .needHint = webAddress } },
        { "KDBWebViewCTL@QNTaobaoWebVCL", { .reads = { "url" }, .needsOneOf = { "url" }, .needHint = webAddress } },
        { "KDBWebViewCTL@QNSimpleWebVCL",
            { .reads = { "urlString", "htmlFileName" },
                .needsOneOf = { "urlString", "htmlFileName" },
                .needHint = "urlString=ADDRESS or htmlFileName=NAME (the web page it shows, or a page of the app's own)" } },
        { "VelmoDealDetail@VelmoDealDetailOurWebVCL",
            { .reads = { "url", "title", "pageFrom", "sortId", "cId" }, .needsOneOf = { "url" }, .needHint = webAddress, .madeByTheApp = { "deal" } } },
        { "VelmoDealDetail@VelmoDealDetailVCL",
            { .reads = { "dealId", "pageFrom" }, .needsOneOf = { "dealId" }, .needHint = "dealId=ID (the deal it asks its server for)", .madeByTheApp = { "deal" } } },
        { "QNCouponRule@QNCouponRuleVCL",
            { .reads = { "coupon_rules_text", "shop_pic_url" }, .needsOneOf = { "coupon_rules_text" }, .needHint = "coupon_rules_text=TEXT (the rules it shows)" } },
        { "VelmoAddress@VelmoAddressDetailCTL", { .reads = { "addressStyle", "edit" }, .madeByTheApp = { "addressVo", "addressListVCL" } } },
        { "VelmoAddress@VelmoAddressListVCL", { .reads = { "isH5Page" }, .madeByTheApp = { "addressVo" } } },
        { "MyFendra@QNMyFendraVCL", {} },
        { "QNMyCoupon@QNMyCouponVCL", {} },
        { "QNAboutApp@QNAboutAppVCL", {} },
    };
    return all;
}

bool listed(std::vector<char const*> const& names, std::string const& name)
{
    // `name == listedName` compares the std::string with the C string by content, not by pointer.
    return std::any_of(names.begin(), names.end(), [&](char const* listedName) { return name == listedName; });
}

// "a", "a and b", "a, b and c" (or "or").
std::string joined(std::vector<std::string> const& names, std::string const& last = "and")
{
    std::string text;
    // Worked example: {"a", "b", "c"} gives "a", then ", b" (index 1 is not last), then " and c"
    // (index 2 is last). One name gives just that name; none gives "".
    for (std::size_t index = 0; index < names.size(); ++index)
        text += (index == 0 ? "" : index + 1 == names.size() ? " " + last + " "
                                                             : ", ")
            + names[index];
    return text;
}

std::string readsText(RouteRule const& rule)
{
    if (rule.reads.empty())
        return "it reads none";
    // Copies the C strings into std::string only because joined takes strings.
    return "it reads " + joined(std::vector<std::string>(rule.reads.begin(), rule.reads.end()));
}

} // namespace

std::string sceneOfRoute(std::string const& route)
{
    // parseRoute reads the route wrapped as a base::Value; a route it can't parse yields "" here.
    auto const parsed = app::VelmoForwardSegue::parseRoute(base::Value(route));
    if (!parsed)
        return {};
    auto const& storyboards = ui::StoryboardRegistry::shared();
    // A route naming only a storyboard falls back to that storyboard's initial scene.
    auto const scene = parsed->scene ? parsed->scene : storyboards.initialScene(parsed->storyboard);
    // Also refuses a scene name the registry doesn't hold in that storyboard, so only real scenes
    // reach the table.
    if (!scene || !storyboards.hasScene(parsed->storyboard, *scene))
        return {};
    return parsed->storyboard + "@" + *scene;
}

std::string routeRefusal(std::string const& scene, base::Dictionary const& params)
{
    auto const found = rules().find(scene);
    // A scene of the storyboards this table doesn't know opens as the app's router opens it.
    if (found == rules().end())
        return {};
    auto const& rule = found->second;
    std::vector<std::string> unread;
    for (auto const& [key, value] : params) {
        // The route key itself names the page, not a parameter the page reads.
        if (key == app::VelmoForwardSegue::routeKey)
            continue;
        // Returns on the first such key, ahead of the road and every other check.
        if (listed(rule.madeByTheApp, key))
            return key + " is a record only the app makes, which a line can't give: " + scene + " opens without it";
        if (!listed(rule.reads, key))
            unread.push_back(key);
    }
    // Only appended to road refusals below; the non-road branch names the unread keys itself
    // together with what the page does read.
    auto const notRead = unread.empty() ? std::string() : "; it reads no " + joined(unread, "or");
    // A road refuses even when every parameter is one the page reads.
    if (*rule.road)
        return scene + " " + rule.road + notRead;
    // Example: QNWebVCL given title=x reads only url, so the reply is "… reads no title (it reads
    // url)".
    if (!unread.empty())
        return scene + " reads no " + joined(unread, "or") + " (" + readsText(rule) + ")";
    // Any one key of needsOneOf is enough. Example: QNSimpleWebVCL with htmlFileName alone passes.
    // An empty list needs nothing.
    bool const given = rule.needsOneOf.empty()
        || std::any_of(rule.needsOneOf.begin(), rule.needsOneOf.end(), [&](char const* key) { return params.contains(key); });
    if (!given)
        return scene + " shows nothing without " + rule.needHint;
    // Reached only with no road, no unread or app-made key, and the needed key present.
    return {};
}

bool routePresents(std::string const& scene)
{
    auto const found = rules().find(scene);
    // Unknown scenes are never reported as presented.
    return found != rules().end() && found->second.presented;
}

} // namespace mirelle
