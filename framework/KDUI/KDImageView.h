#pragma once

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

// A view showing the picture a URL names. A new URL is looked up in the shared URL cache (memory,
// the app's "bundle://" and "documents://" pictures, then disk) and shown at once on a hit; on a
// miss the default image shows while a plain GET downloads it. The reply is decoded, stored in the
// cache (in memory, and as PNG on disk) on the global queue, and shown back on the main thread
// only while the view still has that URL: a late picture for an earlier URL is cached but not
// shown. Pictures reach the screen as the contents of the view's KDImageLayer, without a fade.
//
// Owned by its superview; main thread only. The delegate is weak. Work on the global queue holds
// the view weakly: a view released meanwhile is not kept alive for it.
class KDImageView
    : public ui::View
    , public net::RequestDelegate {
    BASE_CLASS(KDImageView)
public:
    static std::shared_ptr<KDImageView> create(ui::Rect frame = {}) { return make<KDImageView>(frame); }
    ~KDImageView() override;

    std::optional<std::string> const& urlPath() const { return m_urlPath; }
    // The entry point: shows the default image for no URL, else the cached or downloaded picture.
    // The URL already shown (with a picture on screen) changes nothing.
    void setUrlPath(std::optional<std::string> urlPath);

    std::shared_ptr<ui::Image> const& image() const { return m_image; }
    void setImage(std::shared_ptr<ui::Image> image);
    // Shows the picture only while `imageURL` is still the view's URL.
    void setImage(std::shared_ptr<ui::Image> image, std::string const& imageURL);
    std::shared_ptr<ui::Image> const& defaultImage() const { return m_defaultImage; }
    // Shown at once when the view has no URL, and during the first download.
    void setDefaultImage(std::shared_ptr<ui::Image> image);
    bool autoresizesToImage() const { return m_autoresizesToImage; }
    void setAutoresizesToImage(bool on) { m_autoresizesToImage = on; }

    bool isLoading() const { return m_request != nullptr; }
    // A picture other than the default image (by identity) is shown.
    bool isLoaded() const { return m_image && m_image != m_defaultImage; }
    std::shared_ptr<KDImageViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDImageViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<net::Request> const& request() const { return m_request; }

    // Cache look-up, else download.
    void reload();
    // Starts the download of urlPath unless one runs, there is no URL or it names a bundle
    // picture (those come from the cache only).
    void downloadImage();
    // Ends the download in flight without any of its callbacks.
    void stopLoading();
    // Stops, shows nothing (or the default image) and forgets the URL.
    void unsetImage();

    // Points the layer at this view and has it show the picture again.
    void updateLayer();
    // A view with no width, no height or neither takes them from the picture's proportions.
    void resetFrameWithImage(std::shared_ptr<ui::Image> const& image);
    // Draws the picture (or the default image) in `rect` placed by the view's content mode.
    void drawContent(ui::Rect rect, ui::RecordingContext& context) const;

    void layoutSubviews() override;

    void requestStarted(std::shared_ptr<net::Request> const& request) override;
    void requestFinished(std::shared_ptr<net::Request> const& request) override;
    void requestFailed(std::shared_ptr<net::Request> const& request) override;

protected:
    std::shared_ptr<ui::Layer> makeLayer() override;
    // Hooks for subclasses, run just before the delegate hears the same.
    virtual void imageViewDidStartLoad() { }
    virtual void imageViewDidLoadImage(std::shared_ptr<ui::Image> const&) { }
    virtual void imageViewDidFailLoadWithError(std::optional<net::Error> const&) { }

private:
    void releaseRequest();

    std::optional<std::string> m_urlPath;
    std::shared_ptr<ui::Image> m_image;
    std::shared_ptr<ui::Image> m_defaultImage;
    bool m_autoresizesToImage = false;
    std::weak_ptr<KDImageViewDelegate> m_delegate;
    std::shared_ptr<net::Request> m_request;
};

} // namespace kd
