#pragma once

#include "app/catalogue/services/KDWirelessBaseService.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The callback-style client of the wireless points service on the company API host: the rules,
// the user's points, the day's tasks, the invitation award and the signed request that adds
// points for a task. Every request is a GET with the caller's parameters appended, each encoded
// on its own.
//
// The completion receives the parsed reply (an empty dictionary when the body is not JSON), or
// nil after a status outside 2xx (the delegate has heard didNetworkError); the rules come as
// {"items": [KDPointRuleVo]}, empty after such a status. When no reply came the failure receives
// the request's error. Handlers hold the service weakly. Main thread only.
class KDWirelessPointService : public KDWirelessBaseService {
    BASE_CLASS(KDWirelessPointService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<KDWirelessPointService> create();

    void getPointRules(base::Dictionary const& params, Completion completion, Failure failure);
    // Adds points for a task: "user_id", "point_key" and "api_key" (the caller's key for the
    // points service) are required. The request carries every parameter, the key among them,
    // with "sign" (made with that key) and "timestamp" added. Without a required value the
    // failure is called and nothing is sent.
    void addPoint(base::Dictionary const& params, Completion completion, Failure failure);
    void getUserPoint(base::Dictionary const& params, Completion completion, Failure failure);
    void getTodayTasks(base::Dictionary const& params, Completion completion, Failure failure);
    // With "format" = "json", replacing the caller's.
    void getPointsByInviter(base::Dictionary const& params, Completion completion, Failure failure);

    // One KDPointRuleVo per element; anything but a list gives none.
    static base::Array wrapperPoint(base::Value const& list);
    // The upper-case MD5 of the URL-escaped text: API key, "point_key", the key, "user_id", the
    // user id, the timestamp.
    static std::string sign(std::string const& apiKey, std::string const& pointKey, std::string const& userId,
        std::string const& timestamp);

    // As the base, but the client certificates go only to the configured passport and company
    // API hosts over https, whatever baseUrlString says.
    void send(RequestPtr const& request) override;

protected:
    KDWirelessPointService() = default;

private:
    void get(std::string const& path, base::Dictionary const& params, std::function<base::Value(base::Value)> reading,
        Completion completion, Failure failure);
};

} // namespace app
