#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>

namespace net {
class Url;
}
namespace ui {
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
    // What the picker shares: the record the forwarder was given.
    virtual void setPreSendCallBack(std::function<base::Value()> callBack) = 0;
    virtual void show() = 0;
    virtual void dismissView() = 0;
};

// The shake screen's share picker: a sheet over the tab container that asks for a channel. The
// screen gives the share record just before the share goes out (pre-send: channel tag, picker)
// and hears the outcome (finish: channel tag, result — 0 when shared — and the picker). The mask
// callbacks run as the sheet comes up and as it goes.
class VelmoHomeSharePicker {
public:
    virtual ~VelmoHomeSharePicker() = default;
    using FinishCallBack = std::function<void(int channel, int result, std::shared_ptr<ui::ViewController> const& picker)>;
    using PreSendCallBack = std::function<base::Value(int channel, std::shared_ptr<ui::ViewController> const& picker)>;
    // YES: the sheet comes up with its entry animation.
    virtual void setShowStyle(bool animated) = 0;
    virtual void setOriginY(double originY) = 0;
    virtual void setShowMaskCallBack(std::function<void()> callBack) = 0;
    virtual void setDismissMaskCallBack(std::function<void()> callBack) = 0;
    virtual void setFinishCallBack(FinishCallBack callBack) = 0;
    virtual void setPreSendCallBack(PreSendCallBack callBack) = 0;
    virtual void show() = 0;
    // Dismisses the sheet with its animation; the dismiss-mask callback runs at the end.
    virtual void dismissView() = 0;
};

} // namespace app
