#pragma once

#include "framework/KDUI/KDURLImageLoader.h"
#include "platform/base/Object.h"
#include "platform/net/Http.h"
#include "platform/net/Request.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {

class KDButton;

// Listener of a URL button; every operation is optional and runs on the main thread. There is no
// report of a loaded picture: the button simply shows it.
class KDButtonDelegate {
public:
    virtual ~KDButtonDelegate() = default;
    virtual void kdButtonImageDidStartLoad(KDButton&) { }
    // With the request's error, or without one when the reply was no picture.
    virtual void kdButtonDidFailLoadWithError(KDButton&, std::optional<net::Error> const&) { }
    virtual void kdButtonWillSendARequest(KDButton&, std::shared_ptr<net::Request> const&) { }
};

// A button whose picture for one control state (image2State, normal by default) comes from a URL,
// loaded as KDURLImageLoader says, like the URL image view's. The button has no default image,
// and clearing its URL leaves its state pictures as they are. A picture that arrives after the
// URL changed is cached but not shown. Owned by its superview; main thread only; the delegate
// is weak.
class KDButton
    : public ui::Button
    , public KDURLImageLoader {
    BASE_CLASS(KDButton)
public:
    static std::shared_ptr<KDButton> create(ui::Rect frame = {}) { return make<KDButton>(frame); }
    ~KDButton() override;

    // Sets the state the loaded picture goes to, then the URL.
    void setImage2(std::optional<std::string> urlPath, unsigned state);

    // The last picture loaded; setting it alone changes nothing on screen.
    std::shared_ptr<ui::Image> const& image() const { return m_image; }
    void setImage(std::shared_ptr<ui::Image> image) { m_image = std::move(image); }
    using ui::Button::setImage;
    unsigned image2State() const { return m_image2State; }
    void setImage2State(unsigned state) { m_image2State = state; }
    std::shared_ptr<base::Object> const& userData() const { return m_userData; }
    void setUserData(std::shared_ptr<base::Object> data) { m_userData = std::move(data); }
    std::shared_ptr<KDButtonDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDButtonDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isLoaded() const { return m_image != nullptr; }
    // Stops and forgets the picture; the URL stays.
    void unsetImage();

protected:
    // Hooks for subclasses, run just before the delegate hears the same.
    virtual void imageViewDidStartLoad() { }
    virtual void imageViewDidFailLoadWithError(std::optional<net::Error> const&) { }
    // The image view's hook for a shown picture, kept for subclasses; the button reports no
    // loaded picture, so it never runs it.
    virtual void imageViewDidLoadImage(std::shared_ptr<ui::Image> const&) { }

    bool hasPicture() const override { return m_image != nullptr; }
    void urlDidClear() override;
    // Puts the picture on the chosen state.
    void showPicture(std::shared_ptr<ui::Image> image) override;
    void downloadWillStart(std::shared_ptr<net::Request> const& request) override;
    void downloadDidStart() override;
    void downloadDidFail(std::optional<net::Error> const& error) override;
    std::function<void()> noPictureReport() override;

private:
    std::shared_ptr<ui::Image> m_image;
    unsigned m_image2State = ui::ControlState::Normal;
    std::shared_ptr<base::Object> m_userData;
    std::weak_ptr<KDButtonDelegate> m_delegate;
};

} // namespace kd
