/*
 * Stateless helpers that the app's screens call for deal timing, date text, the daily start
 * record, JSON and user conversion, button and colour pictures, share routing, prices, sold counts
 * and request parameters. Deal times are read with one fixed date-time pattern through a local
 * reader. Day strings use a compact day pattern that also keys the start log. The deal-page and
 * banner builders read the shared app-state singleton, so they see whatever session, place and
 * version data it holds at the moment of the call.
 */
#include "app/core/VelmoUtil.h"

#include "app/core/QNUtils.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoStartLogDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/WebView.h"

namespace app {

namespace {

constexpr char const* dateTimePattern = "yyyy-MM-dd HH:mm:ss";
// Day text used both for the home "today" string and as the start log's record id, so the two
// agree for the same day.
constexpr char const* dayPattern = "yyyyMMdd";
constexpr char const* startLogDatabase = "kd.sqlite";

// A missing time text gives no date, so the deal checks below treat the deal as neither expired
// nor not begun.
std::optional<base::Date> dealTime(std::optional<std::string> const& text)
{
    if (!text)
        return std::nullopt;
    return base::DateFormatter(dateTimePattern).parse(*text);
}

} // namespace

std::string VelmoUtil::DealDetailURLFormat(std::optional<std::string> const& baseUrl,
    std::optional<std::string> const& dealId, int pageSource, std::optional<std::string> const& categoryId,
    std::optional<std::string> const& sortId)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    QNUtils::DealPageFlavour flavour;
    // On a tablet the platform name is fixed; on a phone it is whatever the device header reports.
    flavour.platform = kd::isPad() ? "iPad" : state->getHeaderVo()->platform;
    flavour.source = "velmo_app";
    // The listVersion pair is appended only when the app state holds one, so the URL carries no
    // empty value.
    if (auto const& listVersion = state->lists().listVersion)
        flavour.trailing.emplace_back("listVersion", *listVersion);
    return QNUtils::dealPageURL(flavour, baseUrl, dealId, pageSource, categoryId, sortId);
}

std::shared_ptr<ui::Image> VelmoUtil::imageWithColor(ui::Color const& color, ui::Rect const& bounds)
{
    return ui::Image::withColor(color, bounds.size, /*scale=*/1);
}

std::optional<base::Date> VelmoUtil::dateFromString(std::string_view text, std::string const& dateFormat)
{
    return base::DateFormatter(dateFormat).parse(text);
}

bool VelmoUtil::isDealExpired(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return false;
    auto expireTime = dealTime(deal->expireTime);
    // The comparison is strict, so a deal exactly at its expire time is not yet expired.
    return expireTime && base::Date::now() > *expireTime;
}

bool VelmoUtil::isBeginStarted(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return false;
    auto beginTime = dealTime(deal->beginTime);
    return beginTime && base::Date::now() < *beginTime;
}

std::string VelmoUtil::getHomeTodayState()
{
    return base::DateFormatter(dayPattern).format(base::Date::now());
}

void VelmoUtil::saveAppStartDate()
{
    auto path = kd::KDFileUtil::getDbFilePath(startLogDatabase);
    if (!path)
        return;
    VelmoStartLogDao startLog(*path);
    VelmoStartLogVo start;
    start.startCount = 1;
    start.date = base::Date::now();
    // The id is the day text of the same moment stored in date, so a day's record can be found by
    // id.
    start.startId = base::DateFormatter(dayPattern).format(*start.date);
    // The day keeps the time of its first start.
    if (!startLog.getLogById(*start.startId))
        startLog.saveUlog(start);
}

void VelmoUtil::resetButton(ui::Button& button, std::shared_ptr<ui::Image> const& backgroundImage)
{
    std::shared_ptr<ui::Image> image;
    // One-point insets with one-point stretch caps keep the edges and stretch the middle; a null
    // picture leaves image null, which clears both states.
    if (backgroundImage)
        image = backgroundImage->resizable({ 1, 1, 1, 1 })->stretchable(1, 1);
    button.setBackgroundImage(image, ui::ControlState::Normal);
    button.setBackgroundImage(image, ui::ControlState::Selected);
}

bool VelmoUtil::needShowShareEditPage(long channel)
{
    return channel == shareChannelQQZone || channel == shareChannelQQMicroblog || channel == shareChannelSinaWeibo;
}

base::Decimal VelmoUtil::convertToPayPrice(std::string_view price)
{
    return base::Decimal::fromText(price);
}

std::shared_ptr<KDUserVo> VelmoUtil::convertJSONToUser(base::Value const& reply)
{
    return KDUserVo::convertJSONToUser(reply);
}

base::Value VelmoUtil::jsonDict(std::optional<std::string_view> text)
{
    // An absent text gives an empty dictionary rather than nil, so callers can look keys up at
    // once.
    return text ? kd::JSONValue(*text) : base::Value::emptyDictionary();
}

bool VelmoUtil::isDayuCurrentDate(std::string_view date, std::string const& dateFormat)
{
    base::DateFormatter formatter(dateFormat);
    auto given = formatter.parse(date);
    // Formatting now and reading it back drops what the format lacks: with "yyyy-MM-dd" the
    // afternoon becomes midnight of today, so a given date of today compares equal and gives
    // false, while yesterday gives true.
    auto now = formatter.parse(formatter.format(base::Date::now()));
    return given && now && *now > *given;
}

bool VelmoUtil::time8(std::string_view time)
{
    constexpr double eightHours = 8 * 3600;
    auto date = base::DateFormatter(dateTimePattern).parse(time);
    if (!date)
        return false;
    // Positive when the time lies ahead; a time three hours ahead gives 10800, under 28800, so
    // true, and any past time is negative and also true.
    auto ahead = date->secondsSince(base::Date::now());
    base::logLine(base::format("time8: %f s from now", ahead));
    return ahead < eightHours;
}

std::string VelmoUtil::currentDateStr(std::optional<std::string> const& dateFormat)
{
    return base::DateFormatter(dateFormat.value_or(dateTimePattern)).format(base::Date::now());
}

std::string VelmoUtil::addTaobaoLoginTip(std::shared_ptr<ui::WebView> const& webView)
{
    if (!webView)
        return {};
    // The two lookups leave their results in page globals; the last script reads them, so these
    // must run before it.
    webView->evaluateScript("var __temp_muu_1_ = document.getElementById('J_M_login');");
    webView->evaluateScript("var __temp_muu_2_ = document.getElementById('J_Login');");
    return webView->evaluateScript("__temp_muu_1_ != null || __temp_muu_2_ != null");
}

std::string VelmoUtil::formatSoldCount(int count)
{
    if (count <= 10000)
        return base::format("%d", count);
    // For 12345 this is 1.2345, which "#.#" writes as "1.2", giving "1.2万".
    float tenThousands = static_cast<float>(count) / 10000.0f;
    return base::NumberFormatter("#.#").format(tenThousands) + "万";
}

base::Dictionary VelmoUtil::requestBannerParams()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    base::Dictionary params;
    // A missing city, or one without an id, sends city "1".
    std::string cityId = "1";
    if (auto const& city = state->place().city; city && city->cityId)
        cityId = *city->cityId;
    params.set("cityid", cityId);
    if (auto const& partner = state->versions().partner)
        params.set("channelid", *partner);
    params.set("userType", state->session().userType);
    // The role comes from the config manager, not the app state, and is sent only when it has one.
    if (auto role = VelmoConfigManage().getUserIdentity())
        params.set("userRole", *role);
    if (auto const& product = state->versions().product)
        params.set("productkey", *product);
    return params;
}

} // namespace app
