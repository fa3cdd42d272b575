#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"

namespace app {

// Hands the URLs RenRen reopens the app with to the RenRen library, which tells the sign-in's
// own delegate. The dispatcher keeps one but routes no scheme to it. Main thread only.
class VelmoAppHandlerRenRen final : public VelmoAppHandlerBase {
    BASE_CLASS(VelmoAppHandlerRenRen)
public:
    void handleOpenURL(std::shared_ptr<net::Url> const& url) override;
    bool acceptsSourceApplication(std::string_view sourceApplication) const override;
};

} // namespace app
