/*
 * Builds solid-colour RGBA pictures pixel by pixel and turns PKCS#12 bytes into an identity plus a
 * trust list. extractIdentity is the empty-passphrase form of extractIdentityAndTrust.
 */
#include "framework/Core/Utilities/KDCoreUtil.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/net/Identity.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

std::uint8_t channel(double value)
{
    // Clamps to the range 0 to 1, then rounds half away from zero: 0.5 gives 127.5, which becomes
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

std::string KDCoreUtil::getIpAddress()
{
    return en0IpAddress();
}

std::shared_ptr<ui::Image> KDCoreUtil::imageWithColor(ui::Color const& color, ui::Rect const& bounds)
{
    // A context of the rect's size at scale 1; the fill lands where the rect lies inside it.
    auto width = static_cast<int>(std::ceil(bounds.width()));
    auto height = static_cast<int>(std::ceil(bounds.height()));
    // A zero or negative size has no pixels to hold, so no picture is made.
    if (width <= 0 || height <= 0)
        return nullptr;
    // Only the part of the rect inside the canvas is filled. For example, a rect at x 10.2 that is
    // 20.5 wide gives a canvas 21 pixels wide, and its fill runs from 10.2 to 21 before
    // integral().
    auto fill = bounds.standardized().intersection(ui::Rect(0, 0, width, height)).integral();
    // Zero-initialised, so pixels outside the fill stay fully transparent.
    ui::Image::Pixels rgba(std::size_t(width) * height * 4, 0);
    ui::Pixel pixel { channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha) };
    for (auto y = static_cast<int>(fill.minY()); y < static_cast<int>(fill.maxY()); ++y) {
        for (auto x = static_cast<int>(fill.minX()); x < static_cast<int>(fill.maxX()); ++x) {
            auto* p = rgba.data() + (std::size_t(y) * width + x) * 4;
            p[0] = pixel.r;
            p[1] = pixel.g;
            p[2] = pixel.b;
            p[3] = pixel.a;
        }
    }
    return ui::Image::create(width, height, std::move(rgba), /*scale=*/1, /*hasAlpha=*/true);
}

bool KDCoreUtil::extractIdentity(std::shared_ptr<net::Identity>& identity, KDTrust& trust, base::Data const& pkcs12)
{
    return extractIdentityAndTrust(pkcs12, identity, trust, std::string()) == importSuccess;
}

int KDCoreUtil::extractIdentityAndTrust(base::Data const& pkcs12, std::shared_ptr<net::Identity>& identity,
    KDTrust& trust, std::optional<std::string> const& passphrase)
{
    auto imported = net::Identity::fromPkcs12(pkcs12, passphrase.value_or(std::string()));
    if (!imported)
        return importFailed;
    // Both outputs are written only on success; after a failed import they keep whatever the
    // caller passed in.
    identity = imported;
    trust.clear();
    trust.push_back(imported->certificate());
    trust.insert(trust.end(), imported->chain().begin(), imported->chain().end());
    return importSuccess;
}

} // namespace kd
