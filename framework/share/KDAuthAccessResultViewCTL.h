#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDOAuth2Service.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kd {

class KDOAuth2Controller;

// A loading page for the QZone openid step: fetches urlString when its view loads, hands the
// reply to the authorisation page it reports to, and dismisses itself. Set urlString and
// pController before showing it. Main thread only.
class KDAuthAccessResultViewCTL : public KDBaseViewCTL
    , public KDOAuth2ServiceDelegate {
    BASE_CLASS(KDAuthAccessResultViewCTL)
public:
    static std::shared_ptr<KDAuthAccessResultViewCTL> create();

    void viewDidLoad() override;
    void getQzoneAccessTokenFinish(base::Dictionary const& reply) override;
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion);

    std::optional<std::string> const& urlString() const { return m_urlString; }
    void setUrlString(std::optional<std::string> url) { m_urlString = std::move(url); }
    std::shared_ptr<KDOAuth2Controller> pController() const { return m_pController.lock(); }
    void setPController(std::weak_ptr<KDOAuth2Controller> controller) { m_pController = std::move(controller); }
    std::shared_ptr<KDOAuth2Service> const& service() const { return m_service; }

private:
    std::optional<std::string> m_urlString;
    std::weak_ptr<KDOAuth2Controller> m_pController;
    std::shared_ptr<KDOAuth2Service> m_service;
};

} // namespace kd
