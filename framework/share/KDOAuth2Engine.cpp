#include "framework/share/KDOAuth2Engine.h"

#include "framework/Network/HostTable.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Url.h"

#include <array>
#include <cstdint>
#include <limits>
#include <openssl/rand.h>

namespace kd {

namespace {

struct Network {
    char const* storeKey;
    // The host role and the paths of its authorize page and code exchange ("" for none).
    char const* role;
    char const* authorizePath;
    char const* tokenPath;
};

// By share type, 1 to 5.
constexpr std::array<Network, 5> networks { {
    { "token_sina", "weiboApi", "/oauth2/authorize", "/oauth2/access_token" },
    { "token_kaixin", "kaixinApi", "/oauth2/authorize", "/oauth2/access_token" },
    { "token_renren", "renrenAuth", "/oauth/authorize", "/oauth/token" },
    { "token_tencent", "tencentWeiboApi", "/cgi-bin/oauth2/authorize", "/cgi-bin/oauth2/access_token" },
    { "token_qzone", "qzoneAuth", "/oauth2.0/m_authorize", "" },
} };

Network const* networkOf(int shareType)
{
    if (shareType < 1 || shareType > static_cast<int>(networks.size()))
        return nullptr;
    return &networks[static_cast<std::size_t>(shareType - 1)];
}

// The role's HTTPS base URL; "" (and a log line) when it is configured otherwise.
std::string secureBase(char const* role)
{
    auto base = HostTable::shared().baseUrl(role);
    if (base.rfind("https://", 0) == 0)
        return base;
    if (!base.empty())
        base::logLine(std::string("OAuth2: the ") + role + " host is not HTTPS; not used");
    return {};
}

std::string randomState()
{
    std::array<std::uint8_t, 16> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return {};
    return base::hexText(bytes);
}

// Earlier versions kept the records in a file of their own. Its records move into the defaults
// once (a record the defaults already hold stays) and the file goes, so no token is lost and
// none stays behind in a file nothing reads. Should the defaults fail to write, the file stays
// for the next try.
void moveEarlierTokenFile()
{
    auto const path = base::Sandbox::library() + "/share-tokens.json";
    if (!base::FileManager::exists(path))
        return;
    base::UserDefaults earlier(path);
    auto& defaults = base::UserDefaults::standard();
    for (auto const& network : networks) {
        auto record = earlier.object(network.storeKey);
        if (!record.isNil() && !defaults.contains(network.storeKey))
            defaults.set(network.storeKey, std::move(record));
    }
    if (defaults.synchronize())
        base::FileManager::remove(path);
}

base::UserDefaults& tokenStore()
{
    moveEarlierTokenFile();
    return base::UserDefaults::standard();
}

} // namespace

std::shared_ptr<KDOAuth2Engine> KDOAuth2Engine::create(int shareType, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    auto engine = std::make_shared<KDOAuth2Engine>();
    engine->initOAuth2ShareType(shareType, std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
    return engine;
}

void KDOAuth2Engine::initOAuth2ShareType(int shareType, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    m_shareType = shareType;
    m_appKey = std::move(appKey);
    m_appSecretKey = std::move(appSecretKey);
    m_callBackUrl = std::move(callBackUrl);
    m_state = randomState();
    m_authorizeURL = nullptr;
    auto const* network = networkOf(shareType);
    if (!network)
        return;
    auto base = secureBase(network->role);
    if (base.empty() || m_state.empty())
        return;
    base::Dictionary query;
    query.set("client_id", m_appKey.value_or(""));
    // QZone answers with the token itself, in the redirect's fragment.
    query.set("response_type", shareType == qzone ? "token" : "code");
    query.set("redirect_uri", m_callBackUrl.value_or(""));
    switch (shareType) {
    case sina:
        query.set("display", "mobile");
        break;
    case kaixin:
        query.set("oauth_client", "1");
        query.set("scope", "create_records");
        break;
    case renren:
        query.set("scope", "publish_feed");
        query.set("display", "touch");
        break;
    case qzone:
        query.set("display", "mobile");
        query.set("scope", "add_share");
        break;
    default:
        break;
    }
    query.set("state", m_state);
    m_authorizeURL = net::Url::parse(base + network->authorizePath + "?" + base::queryString(query));
}

std::string KDOAuth2Engine::storeKey(int shareType)
{
    auto const* network = networkOf(shareType);
    return network ? network->storeKey : "";
}

std::shared_ptr<net::Url> KDOAuth2Engine::accessTokenUrlForType(int shareType)
{
    auto const* network = networkOf(shareType);
    if (!network || !*network->tokenPath)
        return nullptr;
    auto base = secureBase(network->role);
    if (base.empty())
        return nullptr;
    return net::Url::parse(base + network->tokenPath);
}

void KDOAuth2Engine::saveAuthorizeData(int shareType, base::Value const& record)
{
    auto key = storeKey(shareType);
    if (key.empty())
        return;
    tokenStore().set(key, record);
}

base::Value KDOAuth2Engine::readAuthorizeData(int shareType)
{
    auto key = storeKey(shareType);
    if (key.empty())
        return {};
    return tokenStore().object(key);
}

bool KDOAuth2Engine::isLoggedIn(int shareType)
{
    auto token = readAuthorizeData(shareType)["access_token"];
    return token.isText() ? !token.text().empty() : !token.isNilOrNull();
}

bool KDOAuth2Engine::isAuthorizeExpired(int shareType)
{
    auto record = readAuthorizeData(shareType);
    if (record.isNil())
        return true;
    // NOTE: read as a 32-bit number, as the stored records have always been.
    auto const expireTime = static_cast<std::int32_t>(record["expireTime"].toInt64());
    return base::Clock::nowSeconds() > static_cast<double>(expireTime);
}

bool KDOAuth2Engine::deleteAuthorizeData(int shareType)
{
    auto key = storeKey(shareType);
    if (!key.empty())
        tokenStore().remove(key);
    return true;
}

} // namespace kd
