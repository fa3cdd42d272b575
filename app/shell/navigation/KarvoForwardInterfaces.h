#pragma once

#include <functional>
#include <string>

namespace app {

// The forward interfaces of the shared code's router (VelmoForwardSingleton): each opens one
// kind of page for the shared screens. This app registers none of them, so every such request
// opens nothing; they are declared so the shared screens can ask.
using KarvoCloseCallback = std::function<void()>;

class KarvoForwardShareInterface {
public:
    virtual ~KarvoForwardShareInterface() = default;
};
class KarvoForwardDealInterface {
public:
    virtual ~KarvoForwardDealInterface() = default;
};
class KarvoForwardAddressInterface {
public:
    virtual ~KarvoForwardAddressInterface() = default;
};
class KarvoForwardPassportInterface {
public:
    virtual ~KarvoForwardPassportInterface() = default;
    virtual void openLoginPage(KarvoCloseCallback closeCallback) = 0;
    virtual void openRegisterPage(KarvoCloseCallback closeCallback) = 0;
};
class KarvoForwardWebInterface {
public:
    virtual ~KarvoForwardWebInterface() = default;
    virtual void openWebPage(std::string const& url, KarvoCloseCallback closeCallback) = 0;
};
class KarvoSettingInterface {
public:
    virtual ~KarvoSettingInterface() = default;
};
class Karvo2DBarcodeInterface {
public:
    virtual ~Karvo2DBarcodeInterface() = default;
};
class KarvoForwardPointMallInterface {
public:
    virtual ~KarvoForwardPointMallInterface() = default;
    virtual void openScoreAuctionDetailPage(std::string const& auctionId, KarvoCloseCallback closeCallback) = 0;
};
class KarvoForwardCheckInterface {
public:
    virtual ~KarvoForwardCheckInterface() = default;
};
class KarvoForwardPersonalInterface {
public:
    virtual ~KarvoForwardPersonalInterface() = default;
    virtual void openGroupRemindPage(KarvoCloseCallback closeCallback) = 0;
};
class KarvoForwardOperatigInterface {
public:
    virtual ~KarvoForwardOperatigInterface() = default;
    virtual void openPage(std::string const& url, KarvoCloseCallback closeCallback) = 0;
};
class KarvoForwardPromotionInterface {
public:
    virtual ~KarvoForwardPromotionInterface() = default;
};

} // namespace app
