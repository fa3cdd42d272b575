#pragma once

#include "platform/ui/ProgressHud.h"

namespace kd {

// The app's progress HUD: the platform's HUD with a rotating custom loading indicator. The
// rotation turns the custom view once every 0.8 seconds for as long as the HUD lives; it starts
// by itself when the indicator is rebuilt in custom-view mode with a custom view while the tag is
// KDProgressHud::customLoadingTag, and again when the application becomes active. The HUD
// observes did-become-active from its initialisation to its end. Main thread only.
class KDProgressHud : public ui::ProgressHud {
    BASE_CLASS(KDProgressHud)
public:
    static constexpr int customLoadingTag = 103900;
    static constexpr char const* rotationKey = "shakeAnimation";

    static std::shared_ptr<KDProgressHud> create(std::shared_ptr<ui::View> const& view) { return makeFor<KDProgressHud>(view); }
    ~KDProgressHud() override;
    void initWithFrame(ui::Rect frame) override;

    bool isCustomLoading() const { return m_customLoading; }
    void startCustomLoading();
    void stopCustomLoading();
    void applicationBecomeActive();

protected:
    void updateIndicators() override;

private:
    bool wantsRotation() const;

    bool m_customLoading = false;
};

} // namespace kd
