#pragma once

#include "platform/base/Forward.h"

#include <functional>
#include <memory>

namespace net {
class Url;
}
namespace ui {
class View;
class ViewController;
}

namespace app {

// What the forwarders need of the app's web pages, which implement it: a page that can be
// pointed at another address, and, for the interaction page, whether it reloads the page
// beneath it when it goes back.
class QNForwardWebPage {
public:
    virtual ~QNForwardWebPage() = default;
    // Sets the page's address (and the one a refresh goes back to) and loads it.
    virtual void loadForwardedUrl(std::shared_ptr<net::Url> const& url) = 0;
    // The interaction page answers YES.
    virtual bool isInteractionPage() const { return false; }
    // Set by the page's script: reload the page beneath on the way back.
    virtual bool backReload() const { return false; }
    // Loads the page again.
    virtual void reloadPage() { }
};

// What the share forwarder needs of the share picker, which implements it.
class QNForwardSharePicker {
public:
    virtual ~QNForwardSharePicker() = default;
    // (channel tag, the picker): the user chose a channel.
    using FinishCallBack = std::function<void(int channel, std::shared_ptr<ui::ViewController> const& picker)>;
    virtual void setFinishCallBack(FinishCallBack callBack) = 0;
    virtual void setGoBackCallBack(std::function<void()> callBack) = 0;
    // (channel tag, the picker) -> the record to send, asked when the user taps a channel, so
    // the opener can fill it for that channel; nil sends none.
    using PreSendCallBack = std::function<base::Value(int channel, std::shared_ptr<ui::ViewController> const& picker)>;
    virtual void setPreSendCallBack(PreSendCallBack callBack) = 0;
    virtual void show() = 0;
    virtual void dismissView() = 0;
};

// The shake screen's share picker: a popup over the tab container that asks for a channel. The
// screen gives the share record just before the share goes out (pre-send: channel tag, picker)
// and hears the outcome (finish: channel tag, status, picker; status 0 only when the channel
// reported the share done). The mask callbacks run as the popup is readied and once it has gone.
class VelmoHomeSharePicker {
public:
    virtual ~VelmoHomeSharePicker() = default;
    // Finish statuses.
    static constexpr int shared = 0;
    static constexpr int signedIn = 1;
    static constexpr int notShared = 2;
    using FinishCallBack = std::function<void(int channel, int status, std::shared_ptr<ui::ViewController> const& picker)>;
    using PreSendCallBack = std::function<base::Value(int channel, std::shared_ptr<ui::ViewController> const& picker)>;
    // NO: the panel drops in from above; YES: it slides in from the right.
    virtual void setShowStyle(bool fromRight) = 0;
    virtual void setOriginY(double originY) = 0;
    virtual void setShowMaskCallBack(std::function<void()> callBack) = 0;
    virtual void setDismissMaskCallBack(std::function<void()> callBack) = 0;
    virtual void setFinishCallBack(FinishCallBack callBack) = 0;
    virtual void setPreSendCallBack(PreSendCallBack callBack) = 0;
    // The panel that moves.
    virtual std::shared_ptr<ui::View> realView() const = 0;
    // Readies the popup: `view` takes no touches while the panel moves.
    virtual void readyForShow(std::shared_ptr<ui::View> const& view) = 0;
    virtual void show() = 0;
    // The panel leaves with its animation; the page's view leaves its superview at the end.
    virtual void dismissViewWithAnimation() = 0;
};

// The share edit page as its openers see it: the outcome of a QQ share made from it (channel
// tag, status as the share picker's).
class VelmoShareEditPage {
public:
    virtual ~VelmoShareEditPage() = default;
    using FinishCallBack = std::function<void(int channel, int status)>;
    virtual void setFinishCallBack(FinishCallBack callBack) = 0;
};

} // namespace app
