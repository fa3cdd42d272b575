#pragma once

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Image;
class WebView;
struct Color;
struct Rect;
}

namespace app {

struct KDUserVo;
struct VelmoDealVo;

// The app's shared utility operations: deal times, the start log, JSON, the passport's user
// record, button backgrounds, share channels, pay prices, sold counts and the parameters of
// deal pages and banners. Class operations only, with no state of their own; those that read
// the app state or make pictures run on the main thread, the rest on any thread.
class VelmoUtil : public base::Object {
    BASE_CLASS(VelmoUtil)
public:
    // Share channels (the share picker's tags) whose share goes through the share edit page.
    static constexpr long shareChannelQQZone = 2233;
    static constexpr long shareChannelQQMicroblog = 2234;
    static constexpr long shareChannelSinaWeibo = 2235;

    // The deal page's URL as QNUtils builds it, naming this app: the platform is "iPad" on a
    // tablet and the device header's otherwise, the source "velmo_app", and the list version
    // follows the user type when the app state has one.
    static std::string DealDetailURLFormat(std::optional<std::string> const& baseUrl,
        std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
        std::optional<std::string> const& sortId);

    // A picture of the rectangle's size, at scale 1, filled with the colour; null for an empty
    // rectangle.
    static std::shared_ptr<ui::Image> imageWithColor(ui::Color const& color, ui::Rect const& bounds);

    // The date the text gives in the format (device zone and locale); none when it doesn't read.
    static std::optional<base::Date> dateFromString(std::string_view text, std::string const& dateFormat);

    // Whether now is past the deal's end, and whether the deal has yet to begin. A deal without
    // a readable time is neither.
    static bool isDealExpired(std::shared_ptr<VelmoDealVo> const& deal);
    static bool isBeginStarted(std::shared_ptr<VelmoDealVo> const& deal);

    // Today as "yyyyMMdd".
    static std::string getHomeTodayState();

    // Records today's first start in the start log of the app's database; nothing when the
    // database file is not in place.
    static void saveAppStartDate();

    // Sets the picture, stretched from its one-point edges, as the button's background for the
    // normal and the selected states.
    static void resetButton(ui::Button& button, std::shared_ptr<ui::Image> const& backgroundImage);

    static bool needShowShareEditPage(long channel);

    // The price text as an exact decimal; not a number when the text holds none.
    static base::Decimal convertToPayPrice(std::string_view price);

    // The user of a passport sign-in or sign-up reply, stamped now.
    static std::shared_ptr<KDUserVo> convertJSONToUser(base::Value const& reply);

    // The object or array the JSON text holds; nil for text that is not a JSON object or array;
    // an empty dictionary for no text at all.
    static base::Value jsonDict(std::optional<std::string_view> text);

    // Whether now, cut to the precision of the format, is later than the date the text gives
    // in that format; NO when the text doesn't read.
    static bool isDayuCurrentDate(std::string_view date, std::string const& dateFormat);

    // Whether the time ("yyyy-MM-dd HH:mm:ss") lies less than eight hours after now, past times
    // included; NO when the text doesn't read.
    static bool time8(std::string_view time);

    // Now in the format, "yyyy-MM-dd HH:mm:ss" when there is none.
    static std::string currentDateStr(std::optional<std::string> const& dateFormat = std::nullopt);

    // "true" when the marketplace page in the web view shows either of its login forms, else
    // what the page answers ("false"); "" without a web view.
    static std::string addTaobaoLoginTip(std::shared_ptr<ui::WebView> const& webView);

    // Counts above ten thousand in units of ten thousand with one decimal at most ("1.2万"),
    // smaller ones as they are.
    static std::string formatSoldCount(int count);

    // The city, channel, user type, user role and product for a banner request; the role and
    // product (and a missing channel) are left out when unknown.
    static base::Dictionary requestBannerParams();
};

} // namespace app
