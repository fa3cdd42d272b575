#pragma once

#include "platform/base/Value.h"

#include <functional>

namespace app {

// The forward interfaces the shared code's router keeps (VelmoForwardSingleton): each is one
// entry of its registry, which the sibling shopping app fills with its own pages. This app fills
// none of them, so whatever is asked of an empty entry opens nothing. The operations take the
// page's parameters and a callback run when that page closes. Main thread only.

// Sharing pages.
class KarvoForwardShareInterface {
public:
    virtual ~KarvoForwardShareInterface() = default;
};

// Deal pages.
class KarvoForwardDealInterface {
public:
    virtual ~KarvoForwardDealInterface() = default;
};

// Delivery-address pages.
class KarvoForwardAddressInterface {
public:
    virtual ~KarvoForwardAddressInterface() = default;
};

// The sign-in and registration pages of the main product's account.
class KarvoForwardPassportInterface {
public:
    virtual ~KarvoForwardPassportInterface() = default;
    virtual void openLoginPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
    virtual void openRegisterPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

// Web pages ("url", "title", "sso", "isModel").
class KarvoForwardWebInterface {
public:
    virtual ~KarvoForwardWebInterface() = default;
    virtual void openWebPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

// Settings pages.
class KarvoSettingInterface {
public:
    virtual ~KarvoSettingInterface() = default;
};

// The barcode scanner.
class Karvo2DBarcodeInterface {
public:
    virtual ~Karvo2DBarcodeInterface() = default;
};

// The points mall.
class KarvoForwardPointMallInterface {
public:
    virtual ~KarvoForwardPointMallInterface() = default;
    virtual void openScoreAuctionDetailPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

// The daily check-in.
class KarvoForwardCheckInterface {
public:
    virtual ~KarvoForwardCheckInterface() = default;
};

// The personal pages.
class KarvoForwardPersonalInterface {
public:
    virtual ~KarvoForwardPersonalInterface() = default;
    virtual void openGroupRemindPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

// The operational (banner) pages.
class KarvoForwardOperatigInterface {
public:
    virtual ~KarvoForwardOperatigInterface() = default;
    virtual void openPage(base::Dictionary const& params, std::function<void()> closeCallback) = 0;
};

// Promotion pages.
class KarvoForwardPromotionInterface {
public:
    virtual ~KarvoForwardPromotionInterface() = default;
};

} // namespace app
