/*
 * Implements the usage-log front that both logs share. The constructor fixes the log and info URLs
 * on the role's host, and initLogApi wires the long-lived upload object to those URLs. paramsLog
 * writes each event through a throwaway upload object. commitLog builds the device header from the
 * app state and starts at most one send at a time. The delegate callbacks clear m_sending, which
 * commitLog checks, and the optional repeating timer calls commitLog(false) every 60 seconds.
 * commitLog calls m_logApi directly, so initLogApi has to run first.
 */
#include "app/startup/usagelog/UsageLogFront.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/HostTable.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Timer.h"

namespace app {

namespace {

constexpr double commitInterval = 60.0;

base::Value optionalText(std::optional<std::string> const& text)
{
    return text ? base::Value(*text) : base::Value("");
}

// Maps the app state's network status to the header's netType: 1 and 2 have names, and any other
// value gives an empty text.
char const* networkTypeText(int networkStatus)
{
    switch (networkStatus) {
    case 1:
        return "waan";
    case 2:
        return "wifi";
    default:
        return "";
    }
}

} // namespace

UsageLogFront::UsageLogFront(std::string const& hostRole)
{
    // Both URLs are fixed here, once, from the base URL of the role's host plus the upload API's
    // two paths.
    auto const base = kd::HostTable::shared().baseUrl(hostRole);
    m_mobileLogUrl = base + KDUserLogApi::logPath;
    m_mobileInfoUrl = base + KDUserLogApi::infoPath;
}

UsageLogFront::~UsageLogFront()
{
    if (m_timer)
        m_timer->invalidate();
}

void UsageLogFront::initLogApi()
{
    m_logApi = KDUserLogApi::create();
    m_logApi->setDelegate(base::weakFrom(this));
    m_logApi->setMobileLogUrl(m_mobileLogUrl);
    m_logApi->setMobileInfoUrl(m_mobileInfoUrl);
}

void UsageLogFront::paramsLog(std::string const& eventId, base::Value const& params)
{
    // Each record is written by an upload object of its own, leaving the log's untouched.
    auto recorder = KDUserLogApi::create();
    recorder->setMobileLogUrl(m_mobileLogUrl);
    recorder->setMobileInfoUrl(m_mobileInfoUrl);
    recorder->addUserAction(base::Dictionary { { "eventId", eventId }, { "param", params } });
}

void UsageLogFront::commitLog(bool immediate)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto macAddress = state->macAddress();
    // Without a MAC address in the app state, nothing is built or sent and the sending flag is
    // left as it was.
    if (!macAddress)
        return;
    auto const header = state->getHeaderVo();
    auto const& city = state->place().city;
    // The location manager's position, each part empty when it is 0 or there is no manager
    // (this app starts none).
    Coordinate2D position;
    if (auto const& lbs = state->place().lbsModel)
        position = lbs->coordinate2D();
    // Exactly 0 degrees reads as no position, so 0.0 gives "" while 31.2 gives "31.200000" (six
    // decimals from %f).
    auto const coordinate = [](double degrees) { return degrees != 0.0 ? base::format("%f", degrees) : std::string(); };
    base::Dictionary values {
        { "netType", networkTypeText(state->networkStatus()) },
        { "verstion", optionalText(state->versions().currentVersion) },
        { "appName", optionalText(header ? header->appName : std::nullopt) },
        { "partner", optionalText(state->versions().partner) },
        { "tel", "" },
        { "macAddress", *macAddress },
        { "cityId", optionalText(city ? city->cityId : std::nullopt) },
        { "latitude", coordinate(position.latitude) },
        { "longitude", coordinate(position.longitude) },
    };
    // The immediate flag and the header are set up even while a batch is in flight; only the send
    // itself is skipped.
    m_logApi->setSendImmediately(immediate);
    auto actionHeader = m_logApi->getActionHeader(values);
    if (m_sending)
        return;
    // The flag is raised only when the send actually starts, so a start that fails lets the next
    // commit try again.
    if (m_logApi->startSend(actionHeader))
        m_sending = true;
}

void UsageLogFront::didNetworkError(base::Dictionary const&)
{
    m_sending = false;
}

void UsageLogFront::logSendFinish(std::shared_ptr<net::FormRequest> const&)
{
    m_sending = false;
}

void UsageLogFront::didCommitBaseInfo(std::shared_ptr<net::FormRequest> const&)
{
}

void UsageLogFront::StartLogTimer()
{
    // Any running timer is stopped first, so repeated calls never leave two timers committing.
    inValidLogTimer();
    // The timer's callback reaches the log only through a weak binding, so the timer does not keep
    // the log alive.
    m_timer = base::Timer::scheduled(commitInterval, base::Timer::Repeat::Repeating, base::bindWeak(this, [](auto const& self, base::Timer&) {
        self->fireTimer();
    }));
}

void UsageLogFront::inValidLogTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void UsageLogFront::fireTimer()
{
    commitLog(false);
}

} // namespace app
