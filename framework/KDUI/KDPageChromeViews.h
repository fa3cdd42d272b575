#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

namespace kd {

// Told when the user taps a full-page tip: the sender is the tip's button, or the tip itself for
// a tap anywhere else on it. KDBaseViewCTL answers it with a retry.
class KDScreenTipDelegate {
public:
    virtual ~KDScreenTipDelegate() = default;
    virtual void didClickScreenTipView(std::shared_ptr<ui::View> const& tip, std::shared_ptr<ui::View> const& sender) = 0;
};

// A bubble view that a screen keeps above its tips and loading views; the main-touch one ends
// above every other bubble.
class KDBubbleView {
public:
    virtual ~KDBubbleView() = default;
    virtual bool isMainTouchView() const = 0;
};

// Makes the views that the page chrome of KDBaseViewCTL puts into screens: the full-page tip,
// the in-page loading label and the popup loading box. They are the app's own views, so the app
// installs its maker once at launch; until then the chrome shows none of them. The chrome tags,
// frames and places what it gets. Main thread only.
class KDPageChromeViews {
public:
    virtual ~KDPageChromeViews() = default;

    static void install(std::shared_ptr<KDPageChromeViews> views);
    // Null until the app installed its maker.
    static std::shared_ptr<KDPageChromeViews> const& installed();
    static void resetForTesting() { install(nullptr); }

    // The full-page tip with the text and a retry button, telling the delegate (held weakly) of
    // taps; it shows the picture read from the bundle URL and shows or hides the button.
    virtual std::shared_ptr<ui::View> pageTip(std::string const& text, std::weak_ptr<KDScreenTipDelegate> delegate,
        std::string const& pictureUrl, bool buttonShown)
        = 0;
    // The in-page loading label with the text and, below it, the app's rotating loading tip.
    virtual std::shared_ptr<ui::View> pageLoading(ui::Rect frame, std::string const& text) = 0;
    // The popup loading box covering the frame, its texts in white.
    virtual std::shared_ptr<ui::View> popupLoading(ui::Rect frame, std::optional<std::string> const& text,
        std::optional<std::string> const& subText)
        = 0;
};

} // namespace kd
