#pragma once

#include "app/startup/services/KDUserLogApi.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace base {
class Timer;
}

namespace app {

// What the app's two usage logs (QNUGCSingleton, VelmoUGCSingleton) share: recording an event,
// committing the oldest records to the log's own upload URL on its host, and the sending flag
// that lets one batch at a time be in flight. Both logs write the same table, so either one's
// commits upload the other's records too.
//
// The flag is set when a batch goes out and cleared when it is delivered or refused, so the
// next commit can send what has gathered since. Main thread only; the upload's callbacks reach
// the log weakly.
class UsageLogFront : public base::Object
    , public KDUserLogApiDelegate {
    BASE_CLASS(UsageLogFront)
public:
    ~UsageLogFront() override;

    // Records the event with its parameters (a dictionary, or nil for none).
    void paramsLog(std::string const& eventId, base::Value const& params = {});
    // Sends the oldest records: with `immediate` at once, however few, else only a full batch.
    // Nothing without a device id in the app state, or while a batch is in flight.
    void commitLog(bool immediate);

    void didNetworkError(base::Dictionary const& info) override;
    void logSendFinish(std::shared_ptr<net::FormRequest> const& request) override;
    void didCommitBaseInfo(std::shared_ptr<net::FormRequest> const& request) override;

    // A repeating 60-second timer that commits without `immediate`, and its end.
    void StartLogTimer();
    void inValidLogTimer();
    void fireTimer();

    std::shared_ptr<KDUserLogApi> const& logApi() const { return m_logApi; }
    bool isSending() const { return m_sending; }
    std::string const& mobileLogUrl() const { return m_mobileLogUrl; }
    std::string const& mobileInfoUrl() const { return m_mobileInfoUrl; }

protected:
    // The log's URLs on the host of the role.
    explicit UsageLogFront(std::string const& hostRole);
    // Makes the upload object, listening weakly; after construction.
    void initLogApi();

private:
    std::string m_mobileLogUrl;
    std::string m_mobileInfoUrl;
    std::shared_ptr<KDUserLogApi> m_logApi;
    bool m_sending = false;
    std::shared_ptr<base::Timer> m_timer;
};

} // namespace app
