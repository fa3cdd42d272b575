#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kd {
struct KDLogAnalysisBaseHeader;
}

namespace app {

// The listener of a usage-log upload: didNetworkError when a batch or the device information
// could not be delivered (the connection failed or the server answered outside 2xx), otherwise
// logSendFinish after a delivered batch (its records already deleted) or didCommitBaseInfo
// after delivered device information. Each gets the finished request.
class KDUserLogApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void didCommitBaseInfo(std::shared_ptr<net::FormRequest> const&) { }
    virtual void logSendFinish(std::shared_ptr<net::FormRequest> const&) { }
};

// The usage log's storage and upload. addUserAction() writes one record line
// ("<event>|<yyMMddHHmmss>|<key>:<value>,...") into the "ulog" table of the app's database;
// startSend() posts the oldest records, at most 20, with the device header and a key signed
// with the usage-log salt (the setting "usageLogSalt"), and deletes them once the server has
// taken them. The event id, keys and values of a record are percent-escaped where they hold
// "%", "|", ",", ":" or ";", so no value can add fields or records.
//
// Made with create() and used on the main thread; the delegate is held weakly.
class KDUserLogApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDUserLogApi)
public:
    static constexpr int commitBaseInfoMethod = 10040;
    static constexpr int sendLogMethod = 10041;
    static constexpr int batchSize = 20;
    static constexpr char const* saltSetting = "usageLogSalt";
    static constexpr char const* logPath = "/mobilelog/applog/mobilelog";
    static constexpr char const* infoPath = "/mobilelog/applog/mobileinfo";

    // Uploads to the company API host until the owner sets other URLs; the own header filled.
    static std::shared_ptr<KDUserLogApi> create();

    std::shared_ptr<kd::KDLogAnalysisBaseHeader> const& baseHeader() const { return m_baseHeader; }
    bool sendImmediately() const { return m_sendImmediately; }
    void setSendImmediately(bool sendImmediately) { m_sendImmediately = sendImmediately; }
    std::string const& mobileInfoUrl() const { return m_mobileInfoUrl; }
    void setMobileInfoUrl(std::string url) { m_mobileInfoUrl = std::move(url); }
    std::string const& mobileLogUrl() const { return m_mobileLogUrl; }
    void setMobileLogUrl(std::string url) { m_mobileLogUrl = std::move(url); }

    // Fills the own header from the device and clears sendImmediately.
    void initData();

    // Stores {"eventId": text, "param": dictionary or nil} as one record stamped now. Without the
    // database file the record is dropped.
    void addUserAction(base::Dictionary const& action);
    // The "|"-separated header of an upload from the caller's values ("requestKey", "macAddress",
    // "netType", "verstion", "userid", "latitude", "longitude", "appName", "partner", "cityId",
    // "tel", "ipAddress"; a missing one is empty) and the own header.
    std::string getActionHeader(base::Dictionary const& values) const;
    // Posts the oldest records when there are a full batch of them, or any number (none
    // included) when sendImmediately is set. True when a batch went out.
    bool startSend(std::string const& header);
    // The device information upload.
    bool commitBaseInfoLog();

    // The lower-case hex MD5 of the salt followed by the text; none when no salt is set.
    static std::optional<std::string> getKey(std::string_view text);
    // Now as yyMMddHHmmss in the device's time zone.
    static std::string getShortDateString();
    // The record line's escaping of one event id, key or value.
    static std::string escapeField(std::string_view text);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    KDUserLogApi() = default;
    std::shared_ptr<KDUserLogApiDelegate> logDelegate() const;

    std::shared_ptr<kd::KDLogAnalysisBaseHeader> m_baseHeader;
    bool m_sendImmediately = false;
    std::string m_mobileInfoUrl;
    std::string m_mobileLogUrl;
};

} // namespace app
