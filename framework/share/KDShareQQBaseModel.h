#pragma once

#include "framework/share/KDShareBaseModel.h"
#include "platform/base/Value.h"
#include "platform/sdk/QqMessages.h"

#include <cstdint>
#include <functional>

namespace base {
struct Notification;
}

namespace sdk {
class QqAuthorization;
}

namespace kd {

// The common base of the QQ channels (QQ friend, QZone, QQ microblog). All QQ channels of the
// process share one QQ authorisation object, made by the first channel with its app id, and
// the time of the last sign-in: the QQ app opens for a sign-in at most once every 3 seconds.
// The session is kept in the token store (share type 4) and put back into the authorisation
// object whenever a channel is made. The authorisation object's sign-in events go to the channel
// that last signed in, signed out or sent; the app's QQ sign-in notification reaches every
// channel, each applying it to its own callbacks. Main thread only.
class KDShareQQBaseModel : public KDShareBaseModel
    , public sdk::QqSessionDelegate
    , public sdk::QqApiRequestTarget {
    BASE_CLASS(KDShareQQBaseModel)
public:
    struct Coordinate2D {
        double latitude = 0;
        double longitude = 0;
    };
    // Pictures over this size (in kilobytes) are refused.
    static constexpr double maxImageKilobytes = 100.0;
    static constexpr std::int64_t loginInterval = 3;

    ~KDShareQQBaseModel() override;
    void initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl) override;

    bool authorized() const override;
    static std::shared_ptr<sdk::QqAuthorization> oauth();
    static bool isQQInstalled();
    // Opens the QQ app to sign in, unless a sign-in started less than 3 seconds ago.
    void loginQQ();

    void login(base::Value const& params, Callback completion, Callback failure) override;
    void logout(base::Value const& params, Callback completion, Callback failure) override;
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void getUserInfo(base::Value const& params, Callback completion, Callback failure) override;

    // The app's QQ sign-in notification, by its "logintag".
    void qqResponse(base::Notification const& notification);

    void didLogin() override;
    void didNotLogin(bool cancelled) override;
    void didNotNetwork() override;
    void didLogout() override;
    void userInfoResponse(sdk::QqApiResponse const& response) override;
    void apiRequestDidRespond(sdk::QqApiResponse const& response) override;
    // The result of an API request: a share, or a failure for the user.
    void shareReposeCheck(sdk::QqApiResponse const& response);

    // The picture's bytes, from the URL cache or else downloaded; a picture over 100K fails
    // the send instead of reaching the callback. A failed download gives no bytes.
    void sendImageData(std::string const& url, std::function<void(base::Data const&)> callBack);
    // The same, always downloaded: the cache's copy of the URL is not looked at.
    void downloadImageData(std::string const& url, std::function<void(base::Data const&)> callBack);

    Coordinate2D coordinate2D() const { return m_coordinate2D; }
    void setCoordinate2D(Coordinate2D coordinate) { m_coordinate2D = coordinate; }

    // The text of a share: the message, with the share URL after a space unless the message
    // already holds it.
    std::string messageWithUrl(char const* separator) const;

    // Forgets the shared authorisation object and the last sign-in time.
    static void resetForTesting();

protected:
    // Becomes the authorisation object's session delegate.
    void takeSessionEvents();
    // A picture read from the network: the bytes, or a failure when there are too many.
    static bool tooLarge(base::Data const& bytes);

private:
    // A result for the login callbacks when binding the account, else for the send callbacks.
    void routeFailure(base::Value const& result);
    // Hands bytes on to the callback while this channel lives, or fails the send for a picture
    // over 100K.
    std::function<void(base::Data const&)> withinLimit(std::function<void(base::Data const&)> callBack);
    // Reads the URL over the network; no bytes when it can't be read.
    static void download(std::string const& url, std::function<void(base::Data const&)> deliver);

    Coordinate2D m_coordinate2D;
};

} // namespace kd
