#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class Certificate;
class Identity;
}
namespace ui {
class Image;
struct Color;
struct Rect;
}

namespace kd {

// The certificates a server is judged by after a PKCS#12 import: the identity's own certificate
// first, then the chain that came with it.
using KDTrust = std::vector<std::shared_ptr<net::Certificate>>;

// Small system helpers of the core library: the Wi-Fi address, a solid-colour picture and the
// import of a client identity. Class operations only; safe from any thread.
class KDCoreUtil : public base::Object {
    BASE_CLASS(KDCoreUtil)
public:
    // Results of extractIdentityAndTrust.
    static constexpr int importSuccess = 0;
    static constexpr int importFailed = -1;

    // The IPv4 address of "en0" (the last one when it has several); "error" when it has none.
    static std::string getIpAddress();
    // A picture of the rect's size (scale 1) with the colour filled over the rect; null for an
    // empty rect.
    static std::shared_ptr<ui::Image> imageWithColor(ui::Color const& color, ui::Rect const& bounds);

    // Imports PKCS#12 bytes protected by the empty passphrase; on success fills both results.
    static bool extractIdentity(std::shared_ptr<net::Identity>& identity, KDTrust& trust,
        base::Data const& pkcs12);
    // The same with a passphrase (none: the empty one); importSuccess or importFailed.
    static int extractIdentityAndTrust(base::Data const& pkcs12, std::shared_ptr<net::Identity>& identity,
        KDTrust& trust, std::optional<std::string> const& passphrase);
};

} // namespace kd
