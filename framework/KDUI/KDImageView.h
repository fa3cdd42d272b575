#pragma once

#include "framework/KDUI/KDURLImageLoader.h"
#include "platform/net/Http.h"
#include "platform/net/Request.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class RecordingContext;
}

namespace kd {

class KDImageView;

// Listener of a URL image view; every operation is optional and runs on the main thread. A
// download reports will-send (before it starts, so the request can be adjusted), did-start, then
// either did-load-image (once the decoded picture is shown) or did-fail: with the request's error
// when the download failed, without one when the reply was no picture.
class KDImageViewDelegate {
public:
    virtual ~KDImageViewDelegate() = default;
    virtual void imageViewDidStartLoad(KDImageView&) { }
    // Any picture the view shows, nil included, except its default image.
    virtual void imageViewDidLoadImage(KDImageView&, std::shared_ptr<ui::Image> const&) { }
    virtual void imageViewDidFailLoadWithError(KDImageView&, std::optional<net::Error> const&) { }
    virtual void imageViewWillSendARequest(KDImageView&, std::shared_ptr<net::Request> const&) { }
};

// A view showing the picture a URL names, loaded as KDURLImageLoader says: a cache hit shows at
// once; on a miss the default image shows while the picture downloads. Without a URL the view
// shows its default image. Pictures reach the screen as the contents of the view's KDImageLayer,
// without a fade.
//
// Owned by its superview; main thread only. The delegate is weak. Work on the global queue holds
// the view weakly: a view released meanwhile is not kept alive for it.
class KDImageView
    : public ui::View
    , public KDURLImageLoader {
    BASE_CLASS(KDImageView)
public:
    static std::shared_ptr<KDImageView> create(ui::Rect frame = {}) { return make<KDImageView>(frame); }
    ~KDImageView() override;

    std::shared_ptr<ui::Image> const& image() const { return m_image; }
    std::shared_ptr<ui::Image> displayedImage() const override { return m_image; }
    void setImage(std::shared_ptr<ui::Image> image);
    // Shows the picture only while `imageURL` is still the view's URL.
    void setImage(std::shared_ptr<ui::Image> image, std::string const& imageURL);
    std::shared_ptr<ui::Image> const& defaultImage() const { return m_defaultImage; }
    // Shown at once when the view has no URL, and during the first download.
    void setDefaultImage(std::shared_ptr<ui::Image> image);
    bool autoresizesToImage() const { return m_autoresizesToImage; }
    void setAutoresizesToImage(bool on) { m_autoresizesToImage = on; }

    // A picture other than the default image (by identity) is shown.
    bool isLoaded() const { return m_image && m_image != m_defaultImage; }
    std::shared_ptr<KDImageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDImageViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Stops, shows nothing (or the default image) and forgets the URL.
    void unsetImage();

    // Points the layer at this view and has it show the picture again.
    void updateLayer();
    // A view with no width, no height or neither takes them from the picture's proportions.
    void resetFrameWithImage(std::shared_ptr<ui::Image> const& image);
    // Draws the picture (or the default image) in `rect` placed by the view's content mode.
    void drawContent(ui::Rect rect, ui::RecordingContext& context) const;

    void layoutSubviews() override;

protected:
    std::shared_ptr<ui::Layer> makeLayer() override;
    // Hooks for subclasses, run just before the delegate hears the same.
    virtual void imageViewDidStartLoad() { }
    virtual void imageViewDidLoadImage(std::shared_ptr<ui::Image> const&) { }
    virtual void imageViewDidFailLoadWithError(std::optional<net::Error> const&) { }

    bool hasPicture() const override { return m_image != nullptr; }
    void urlDidClear() override;
    void showPicture(std::shared_ptr<ui::Image> image) override;
    // Tells the delegate, then shows the default image while nothing shows.
    void downloadWillStart(std::shared_ptr<net::Request> const& request) override;
    void downloadDidStart() override;
    void downloadDidFail(std::optional<net::Error> const& error) override;
    std::function<void()> noPictureReport() override;

private:
    std::shared_ptr<ui::Image> m_image;
    std::shared_ptr<ui::Image> m_defaultImage;
    bool m_autoresizesToImage = false;
    std::weak_ptr<KDImageViewDelegate> m_delegate;
};

} // namespace kd
