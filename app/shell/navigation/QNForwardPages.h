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

} // namespace app
