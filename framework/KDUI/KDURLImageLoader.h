#pragma once

#include "platform/base/Object.h"
#include "platform/net/Http.h"
#include "platform/net/Request.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace kd {

// On the default-priority global queue the body is decoded; a picture is stored in the shared URL
// cache under `key`, in memory and as its PNG encoding on disk, no larger than the screen shows
// (`shownSide` pixels a side). Then `done` runs on the main thread with the picture, or with null
// when the body was no picture (nothing is stored then).
void decodeDownloadedImage(base::Data body, std::string key, int shownSide, std::function<void(std::shared_ptr<ui::Image> const&)> done);

// The loading of a picture a URL names, shared by the URL image view and the URL button. A URL is
// looked up in the shared URL cache (memory, the app's "bundle://" and "documents://" pictures,
// then disk); on a miss one plain GET runs at a time. Its reply is decoded and stored in the cache
// (in memory, and as its PNG encoding on disk, no larger than the screen shows) on the global queue, and shown back on the main
// thread only while the URL is still the owner's: a late picture for an earlier URL is cached but
// not shown. A reply past the decoders' limits is no picture, told once in the log. The owner is a base::Object made by make_shared and the request's delegate; it shows
// the pictures and tells its own listener through the hooks below. Work on the global queue holds
// the owner weakly. Main thread only.
class KDURLImageLoader : public net::RequestDelegate {
public:
    std::optional<std::string> const& urlPath() const { return m_urlPath; }
    // The entry point. The URL the owner already shows a picture for changes nothing; otherwise
    // the download in flight stops, and no URL (or an empty one) leaves the owner to show what it
    // shows without one, while any other is looked up or downloaded.
    void setUrlPath(std::optional<std::string> urlPath);
    std::shared_ptr<net::Request> const& request() const { return m_request; }
    bool isLoading() const { return m_request != nullptr; }

    // Cache look-up, else download.
    void reload();
    // Starts the download of urlPath unless one runs, there is no URL or it names a bundle
    // picture (those come from the cache only).
    void downloadImage();
    // Ends the download in flight without any of its callbacks.
    void stopLoading();

    void requestStarted(std::shared_ptr<net::Request> const& request) override;
    void requestFinished(std::shared_ptr<net::Request> const& request) override;
    void requestFailed(std::shared_ptr<net::Request> const& request) override;

protected:
    // Whether the owner shows a picture of its own now.
    virtual bool hasPicture() const = 0;
    // The URL went away: the owner shows what it shows without one.
    virtual void urlDidClear() = 0;
    // A picture for the current URL, from the cache or a download.
    virtual void showPicture(std::shared_ptr<ui::Image> image) = 0;
    // The request is made but not started; the owner's listener may adjust or stop it.
    virtual void downloadWillStart(std::shared_ptr<net::Request> const& request) = 0;
    virtual void downloadDidStart() = 0;
    virtual void downloadDidFail(std::optional<net::Error> const& error) = 0;
    // Made when a reply arrives, so that it reaches the listener of that moment; run on the main
    // thread when the reply was no picture.
    virtual std::function<void()> noPictureReport() = 0;

    // A no-picture report that calls `fail(owner, nullopt)` on `delegate`, while both live.
    template<typename Owner, typename Delegate>
    static std::function<void()> failureReport(Owner* owner, std::weak_ptr<Delegate> delegate,
        void (Delegate::*fail)(Owner&, std::optional<net::Error> const&))
    {
        return [weak = base::weakFrom(owner), delegate = std::move(delegate), fail] {
            auto self = weak.lock();
            auto listener = delegate.lock();
            if (self && listener)
                ((*listener).*fail)(*self, std::nullopt);
        };
    }

private:
    std::shared_ptr<KDURLImageLoader> sharedLoader();
    void releaseRequest();

    std::optional<std::string> m_urlPath;
    std::shared_ptr<net::Request> m_request;
};

} // namespace kd
