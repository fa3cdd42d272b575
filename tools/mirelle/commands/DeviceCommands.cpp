#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/startup/push/VelmoPushManage.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Json.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/ui/Application.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include <ostream>

namespace mirelle {

namespace {

// The sibling app's page entries of the shared router, which this app leaves empty: whatever
// the page-code push manager asks of them opens nothing here. The console fills them with
// entries that open nothing either and say what was asked.
struct UnansweredPages : app::KarvoForwardOperatigInterface
    , app::KarvoForwardPersonalInterface
    , app::KarvoForwardPointMallInterface {
    explicit UnansweredPages(Console& console)
        : console(console)
    {
    }
    void say(std::string const& page)
    {
        console.out() << "the push manager asks the shared router for " << page << ": only the sibling app has that page, so nothing opens\n";
    }
    void openPage(base::Dictionary const& params, std::function<void()>) override
    {
        auto banner = params.get("bannerVo").objectAs<app::VelmoBannerVo>();
        say("the banner page of type " + (banner ? banner->bannerType.toText() : std::string("?"))
            + (banner && banner->value ? ", value " + *banner->value : "") + (banner && banner->wapUrl ? ", page " + *banner->wapUrl : ""));
    }
    void openGroupRemindPage(base::Dictionary const&, std::function<void()>) override { say("the group-opening reminders"); }
    void openScoreAuctionDetailPage(base::Dictionary const& params, std::function<void()>) override
    {
        say("the auction " + params.get("urlName").toText());
    }
    Console& console;
};

// The page-code push manager the console delivers page pushes to, made on first use.
std::shared_ptr<app::VelmoPushManage> const& pagePushManager(Console& console)
{
    static std::shared_ptr<app::VelmoPushManage> manager;
    static std::shared_ptr<UnansweredPages> pages;
    if (!manager) {
        manager = app::VelmoPushManage::create();
        pages = std::make_shared<UnansweredPages>(console);
        auto router = app::VelmoForwardSingleton::sharedInstance();
        router->setOperating(pages);
        router->setPersonal(pages);
        router->setPoint(pages);
    }
    return manager;
}

// A push with a page code as the phone delivers it: to the manager at once while the app is in
// front (it asks before opening the page of a push with a text); while the app is in the
// background, as a notice on the home screen whose tap brings the app to the front and hands
// the manager the push that opened it (the page opens without asking).
bool pagePush(Console& console, Console::Line const& line)
{
    auto payload = base::parseJson(line.rest);
    if (!payload || !payload->isDictionary())
        return console.fail("usage: pagepush {JSON payload}, e.g. pagepush {\"aps\":{\"alert\":\"今晚秒杀\"},\"p\":22,\"u\":\"1001\"}");
    auto const& manager = pagePushManager(console);
    auto& application = ui::Application::shared();
    if (application.applicationState() != ui::ApplicationState::Background) {
        console.out() << "delivered the push to the page-code push manager\n";
        manager->showPush(payload->dictionary(), application.applicationState() == ui::ApplicationState::Active);
        return true;
    }
    auto const notice = ui::Application::alertTextOf(payload->dictionary());
    if (notice.empty()) {
        console.out() << "the push has no alert: with the app in the background the phone shows nothing\n";
        return true;
    }
    application.addNotice(notice, [manager, push = payload->dictionary()] { manager->showPush(push, false); });
    console.out() << "a notice shows on the phone's home screen: " << notice << " (notice " << application.notices().size() << " taps it)\n";
    return true;
}

std::string formatFireDate(std::optional<base::Date> const& date)
{
    return date ? base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(*date) : "-";
}

bool remind(Console& console, Console::Line const& line)
{
    if (line.arguments.size() != 3)
        return console.fail("usage: remind DEAL-ID yyyy-MM-dd HH:mm:ss (when the sale starts)");
    auto const& id = line.arguments[0];
    auto const dealId = wholeNumber(id);
    if (!dealId || *dealId <= 0)
        return console.fail("remind: \"" + id + "\" is not a deal's id (a whole number)");
    base::DateComponents start;
    if (!readDay(line.arguments[1], start) || !readTimeOfDay(line.arguments[2], start))
        return console.fail("remind: no such time as \"" + line.arguments[1] + " " + line.arguments[2] + "\" (say yyyy-MM-dd HH:mm:ss)");
    // A person asks for a reminder on the page the phone shows: not through what keeps a finger
    // from it, nor where no page could open the deal it is asked on.
    if (auto why = openingRefusal("remind"); !why.empty())
        return console.fail(why);
    auto reminders = app::VelmoStartSellSingleton::sharedInstance();
    if (reminders->getStartSellByDealId(*dealId))
        return console.fail("remind: deal " + id + " has a reminder already");
    auto deal = std::make_shared<app::VelmoDealVo>();
    deal->dealId = *dealId;
    deal->beginTime = line.arguments[1] + " " + line.arguments[2];
    deal->title = "提醒的宝贝";
    reminders->saveStartSell(deal);
    for (auto const& notification : sdk::LocalNotifications::shared().scheduled()) {
        if (notification.userInfo.get("remindTime").toText() == *deal->beginTime) {
            bool const passed = notification.fireDate && notification.fireDate->seconds <= base::Clock::nowSeconds();
            console.out() << "the phone will remind of deal " << *dealId << " at " << formatFireDate(notification.fireDate) << ": " << notification.alertBody
                          << (passed ? " (a time gone by: at once)" : "") << '\n';
            return true;
        }
    }
    return console.fail("remind: the app scheduled no reminder for deal " + id);
}

bool notifications(Console& console, Console::Line const&)
{
    auto const& scheduled = sdk::LocalNotifications::shared().scheduled();
    if (scheduled.empty())
        console.out() << "no reminders scheduled\n";
    for (auto const& notification : scheduled) {
        console.out() << formatFireDate(notification.fireDate) << "  " << notification.alertBody << '\n';
    }
    return true;
}

// A person's finger on a notice of the home screen: the app comes back with it.
bool notice(Console& console, Console::Line const& line)
{
    auto& application = ui::Application::shared();
    if (application.applicationState() != ui::ApplicationState::Background)
        return console.fail("notice: the app is in front: the phone shows no home screen and no notice");
    auto const count = application.notices().size();
    if (count == 0)
        return console.fail("notice: the home screen shows no notice");
    auto const number = line.arguments.empty() ? std::optional<int>(1) : wholeNumber(line.rest);
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > count)
        return console.fail("notice: the home screen shows notices 1 to " + std::to_string(count) + ", not \"" + line.rest + "\"");
    // Said first: what the app does with the notice as it comes to the front follows.
    console.out() << "tapped the notice \"" << application.notices()[static_cast<std::size_t>(*number - 1)].text << "\": the app is in front\n";
    application.openNotice(static_cast<std::size_t>(*number - 1));
    return true;
}

// What the phone does with a local notification as it fires, said as it happens (during wait,
// clock and the settle step of any command).
void sayDeliveries(Console& console)
{
    sdk::LocalNotifications::shared().setDeliveryObserver([&console](sdk::LocalNotification const& notification, bool inFront) {
        if (inFront) {
            console.out() << "the phone hands the app in front its notification: " << notification.alertBody << '\n';
            return;
        }
        if (notification.alertBody.empty())
            return;
        console.out() << "a notice shows on the phone's home screen: " << notification.alertBody << " (notice "
                      << ui::Application::shared().notices().size() + 1 << " taps it)\n";
    });
}

} // namespace

void addDeviceCommands(Console& console)
{
    sayDeliveries(console);
    console.addCommand(Console::takingTextAsTyped({ "pagepush", "pagepush {JSON}",
        "a push with a page code (\"p\") for the older push manager: to the app in front, or a notice on the home screen", pagePush }));
    console.addCommand(Console::touching({ "remind", "remind ID DATE TIME",
        "ask for a reminder before a deal's sale starts, as a person does on the page shown (refused where a finger can't reach the page)", remind }));
    console.addCommand({ "notifications", "notifications", "the reminders the phone has scheduled (one leaves the list as it fires)", notifications });
    console.addCommand({ "notice", "notice [N]", "tap a notice of the home screen while the app is in the background (the first, or the Nth screen lists): the app comes back with it",
        notice });
}

} // namespace mirelle
