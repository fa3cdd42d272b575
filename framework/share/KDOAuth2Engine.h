#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace net {
class Url;
}

namespace kd {

// The share library's token store and a network's OAuth2 parameters.
//
// Share types: 1 Sina Weibo, 2 Kaixin, 3 RenRen, 4 Tencent (QQ and Tencent Weibo), 5 QZone.
// Each type keeps one record (a dictionary) under its own key ("token_sina", ...) in the user
// defaults (a private file). Records an earlier version kept in a file of their own
// (Library/share-tokens.json) move into the defaults on first use. Types outside 1 to 5 store
// nothing.
//
// An engine holds one network's app key, secret and registered redirect address, and the
// authorize page to open: HTTPS only (a host configured otherwise gives no page), the query
// values encoded one by one, with a random "state" that the redirect must bring back. Main
// thread only.
class KDOAuth2Engine : public base::Object {
    BASE_CLASS(KDOAuth2Engine)
public:
    enum ShareType : int {
        sina = 1,
        kaixin = 2,
        renren = 3,
        tencent = 4,
        qzone = 5,
    };

    static std::shared_ptr<KDOAuth2Engine> create(int shareType, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl);
    void initOAuth2ShareType(int shareType, std::optional<std::string> appKey, std::optional<std::string> appSecretKey,
        std::optional<std::string> callBackUrl);

    static void saveAuthorizeData(int shareType, base::Value const& record);
    // nil when the type has no record.
    static base::Value readAuthorizeData(int shareType);
    // A record with a non-empty "access_token", whatever its expiry.
    static bool isLoggedIn(int shareType);
    // No record, or the current time past its "expireTime" (seconds since 1970; none reads 0).
    static bool isAuthorizeExpired(int shareType);
    static bool deleteAuthorizeData(int shareType);
    // The record's key, "" for a type outside 1 to 5.
    static std::string storeKey(int shareType);
    // Where a type's authorisation code is exchanged for a token; none for QZone and unknown
    // types, and none when the host is not configured for HTTPS.
    static std::shared_ptr<net::Url> accessTokenUrlForType(int shareType);

    std::shared_ptr<net::Url> const& authorizeURL() const { return m_authorizeURL; }
    std::shared_ptr<net::Url> const& accessTokenURL() const { return m_accessTokenURL; }
    int shareType() const { return m_shareType; }
    std::optional<std::string> const& appKey() const { return m_appKey; }
    std::optional<std::string> const& appSecretKey() const { return m_appSecretKey; }
    std::optional<std::string> const& callBackUrl() const { return m_callBackUrl; }
    // The random value sent with the authorize page and checked on the redirect.
    std::string const& state() const { return m_state; }

private:
    std::shared_ptr<net::Url> m_authorizeURL;
    std::shared_ptr<net::Url> m_accessTokenURL;
    int m_shareType = 0;
    std::optional<std::string> m_appKey;
    std::optional<std::string> m_appSecretKey;
    std::optional<std::string> m_callBackUrl;
    std::string m_state;
};

} // namespace kd
