/*
 * Builds the service on view load if none exists, shows a loading label over a white view, and
 * requests urlString. The service's finish callback forwards the reply to pController and then
 * closes the page.
 */
#include "framework/share/KDAuthAccessResultViewCTL.h"

#include "framework/KDUI/KDActivityLabel.h"
#include "framework/share/KDOAuth2Controller.h"

namespace kd {

std::shared_ptr<KDAuthAccessResultViewCTL> KDAuthAccessResultViewCTL::create()
{
    return makeWithParams<KDAuthAccessResultViewCTL>({});
}

void KDAuthAccessResultViewCTL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    // Made here rather than in create(), so a page made by class name has one too.
    if (!m_service) {
        m_service = std::make_shared<KDOAuth2Service>();
        // Registers this page as the service's delegate; the inner cast reaches this class so the
        // outer one can pick its delegate base.
        m_service->setDelegate(std::static_pointer_cast<KDBaseNetworkDelegate>(std::static_pointer_cast<KDAuthAccessResultViewCTL>(shared_from_this())));
    }
    auto root = view();
    root->addSubview(KDActivityLabel::create(root->bounds(), 2, "正在载入..."));
    root->setBackgroundColor(ui::Color::whiteColor());
    // A missing urlString is sent as an empty string.
    m_service->getQzoneAccessToken(base::Dictionary { { "urlString", m_urlString.value_or("") } });
}

void KDAuthAccessResultViewCTL::getQzoneAccessTokenFinish(base::Dictionary const& reply)
{
    // Keeps the page alive while the controller's callback and the dismissal run, since either may
    // drop the last outside reference.
    auto protector = shared_from_this();
    if (auto controller = pController())
        controller->getQzoneAccessTokenFinish(reply);
    dismissViewControllerAnimated(/*animated=*/true, [] {});
}

void KDAuthAccessResultViewCTL::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    dismissViewController(animated, std::move(completion));
}

} // namespace kd
