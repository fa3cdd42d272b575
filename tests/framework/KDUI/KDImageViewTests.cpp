/*
 * Tests KDImageView and KDButton loading pictures by URL through the shared KDURLCache and the
 * fake transport. A cache hit shows at once. A miss sends a GET and shows the default image in the
 * meantime; the reply is decoded on the global queue, the result is delivered on the main loop,
 * and then it is cached. Pictures names images so that the Recorder's delegate log reads as words,
 * and the Recorder notes whether a failure arrived while the global queue was draining. Tests step
 * the network reply, the main loop and the global queue separately, so they can change the URL or
 * release a view between those steps.
 */
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RenderPass.h"
#include "platform/ui/Transaction.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using kd::KDButton;
using kd::KDImageView;
using kd::KDURLCache;
using Events = std::vector<std::string>;
using Failure = net::FakeTransport::Failure;

// The two URLs that tests switch between; kFirst is also the one they store in the cache.
std::string const kFirst = "http://img.example.com/a.png";
std::string const kSecond = "http://img.example.com/b.png";

// Names the pictures a test uses, so that delegate logs read as words.
class Pictures {
public:
    // Makes a solid red image of the given size and remembers its name by the image's address.
    std::shared_ptr<ui::Image> make(std::string const& name, ui::Size size)
    {
        auto image = ui::Image::withColor(ui::Color::redColor(), size);
        m_names[image.get()] = name;
        return image;
    }
    std::string nameOf(std::shared_ptr<ui::Image> const& image) const
    {
        if (!image)
            return "nil";
        auto found = m_names.find(image.get());
        // An image made elsewhere, such as a decoded reply, is named by its pixel size; for
        // example, a 6x4 PNG reply reads "decoded 6x4".
        return found == m_names.end() ? "decoded " + std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight()) : found->second;
    }

private:
    // Keys are raw addresses; the map does not own the images.
    std::map<ui::Image const*, std::string> m_names;
};

// Logs every delegate call in order, with whether the main loop was serving it.
class Recorder
    : public kd::KDImageViewDelegate
    , public kd::KDButtonDelegate {
public:
    explicit Recorder(Pictures const& pictures)
        : m_pictures(pictures)
    {
    }

    void imageViewDidStartLoad(KDImageView&) override { events.push_back("start"); }
    void imageViewDidLoadImage(KDImageView&, std::shared_ptr<ui::Image> const& image) override
    {
        events.push_back("load " + m_pictures.nameOf(image));
    }
    void imageViewDidFailLoadWithError(KDImageView&, std::optional<net::Error> const& error) override { fail(error); }
    void imageViewWillSendARequest(KDImageView&, std::shared_ptr<net::Request> const& request) override
    {
        events.push_back("will send " + request->url()->absoluteString());
        // The user info set here turns up on the sent request in the download test, so a delegate
        // can change a request before it goes out.
        request->setUserInfo(base::Value("adjusted"));
    }
    void kdButtonImageDidStartLoad(KDButton&) override { events.push_back("start"); }
    void kdButtonDidFailLoadWithError(KDButton&, std::optional<net::Error> const& error) override { fail(error); }
    void kdButtonWillSendARequest(KDButton&, std::shared_ptr<net::Request> const& request) override
    {
        events.push_back("will send " + request->url()->absoluteString());
    }

    Events events;
    bool failedWhileDraining = false;
    bool draining = false;

private:
    void fail(std::optional<net::Error> const& error)
    {
        events.push_back(error ? "fail " + std::to_string(error->code) : "fail nil");
        // Once set, the flag stays set, so a failure during any earlier drain is still remembered.
        failedWhileDraining = failedWhileDraining || draining;
    }

    // A reference, so the Pictures must outlive the Recorder. The fixture declares m_pictures
    // first, so it is destroyed last.
    Pictures const& m_pictures;
};

class KDImageViewTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        m_recorder = std::make_shared<Recorder>(m_pictures);
        // The 10x10 image that views show before their own picture arrives, named "default" in
        // logs.
        m_default = m_pictures.make("default", { 10, 10 });
    }

    std::shared_ptr<KDImageView> makeView(bool withDefault)
    {
        auto view = KDImageView::create({ 0, 0, 50, 50 });
        view->setDelegate(m_recorder);
        if (withDefault)
            view->setDefaultImage(m_default);
        return view;
    }

    static std::string png(int width, int height)
    {
        // PNG bytes of a blue image of the given size, used as reply bodies whose decoded size is
        // known.
        auto bytes = ui::Image::withColor(ui::Color::blueColor(), { double(width), double(height) })->pngData();
        return std::string(bytes.begin(), bytes.end());
    }

    // The reply arrives, its decoding runs on the global queue and its result on the main loop.
    void answer(std::string const& body)
    {
        // Delivering the reply and running the main loop queues the decoding on the global queue;
        // decode then runs it.
        transport().respond(200, body);
        base::RunLoop::main().runUntilIdle();
        decode();
    }
    void decode()
    {
        // The flag is raised only around drainGlobal, so a delegate call made from within the
        // decoding work shows up in failedWhileDraining. The later main-loop run delivers what the
        // decoding posted.
        m_recorder->draining = true;
        base::drainGlobal();
        m_recorder->draining = false;
        base::RunLoop::main().runUntilIdle();
    }

    Events const& events() const { return m_recorder->events; }
    std::string shown(KDImageView const& view) const { return m_pictures.nameOf(view.image()); }

    Pictures m_pictures;
    std::shared_ptr<Recorder> m_recorder;
    std::shared_ptr<ui::Image> m_default;
};

TEST_F(KDImageViewTest, CacheHitsShowAtOnceAsLayerContentsWithoutARequest)
{
    auto stored = m_pictures.make("stored", { 4, 4 });
    KDURLCache::sharedCache()->storeImage(stored, kFirst);
    auto resources = tempRoot() / "resources";
    fs::create_directories(resources);
    fs::copy_file(fixturePath("images/rgba.png"), resources / "icon.png");
    base::Bundle::setMainPath(resources.string());

    struct Case {
        std::string url;
        std::string shown;
    } const cases[] = {
        { kFirst, "stored" },
        { "bundle://icon.png", "decoded 3x2" },
        // Bundle pictures come only from the cache: a missing one keeps the default image.
        { "bundle://missing.png", "default" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        m_recorder->events.clear();
        auto view = makeView(/*withDefault=*/true);
        view->setUrlPath(c.url);
        EXPECT_EQ(shown(*view), c.shown);
        EXPECT_FALSE(view->isLoading());
        // A view counts as loaded whenever it shows something other than its default image.
        EXPECT_EQ(view->isLoaded(), c.shown != "default");
        EXPECT_EQ(events(), c.shown == "default" ? Events {} : Events { "load " + c.shown });
        // After a render pass the shown image is the layer's contents, and the last transaction
        // had actions disabled, so the picture appears without animation.
        ui::RenderPass::run();
        EXPECT_EQ(view->layer()->contents(), view->image());
        ASSERT_FALSE(ui::Transaction::commits().empty());
        EXPECT_TRUE(ui::Transaction::commits().back().disableActions);
    }
    // None of the three cases reached the network.
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(KDImageViewTest, DownloadShowsTheDefaultThenTheDecodedPictureAndCachesItsPngEncoding)
{
    auto webp = base::FileManager::readData(fixturePath("images/lossless.webp").string()).value();
    struct Case {
        std::string body;
        std::string shown;
    } const cases[] = {
        { png(6, 4), "decoded 6x4" },
        { std::string(webp.begin(), webp.end()), "decoded 2x2" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.shown);
        // The cache is emptied from disk too on each case, so each case must download.
        KDURLCache::sharedCache()->removeAll(/*fromDisk=*/true);
        m_recorder->events.clear();
        auto view = makeView(/*withDefault=*/true);
        view->setUrlPath(kFirst);
        EXPECT_EQ(shown(*view), "default");
        EXPECT_TRUE(view->isLoading());
        EXPECT_FALSE(view->isLoaded());
        // A plain GET with the library's defaults and what the delegate added.
        auto const& sent = transport().last().request;
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(transport().last().urlText(), kFirst);
        EXPECT_EQ(transport().last().header("User-Agent"), nullptr);
        EXPECT_EQ(sent.userInfo.toText(), "adjusted");

        // With only the reply delivered, the view is no longer loading but still shows the
        // default, because decoding is still waiting on the global queue.
        transport().respond(200, c.body);
        base::RunLoop::main().runUntilIdle();
        EXPECT_FALSE(view->isLoading());
        EXPECT_EQ(shown(*view), "default");
        decode();
        EXPECT_EQ(shown(*view), c.shown);
        EXPECT_TRUE(view->isLoaded());
        EXPECT_EQ(events(), (Events { "will send " + kFirst, "start", "load " + c.shown }));

        auto cache = KDURLCache::sharedCache();
        EXPECT_EQ(cache->imageForURL(kFirst, /*fromDisk=*/false), view->image());
        auto onDisk = cache->dataForURL(kFirst).value_or(base::Data {});
        ASSERT_GE(onDisk.size(), 8u);
        // Bytes 1 to 3 of a PNG file read "PNG", so even the WebP reply is stored on disk as PNG.
        EXPECT_EQ(std::string(onDisk.begin() + 1, onDisk.begin() + 4), "PNG");
    }
}

TEST_F(KDImageViewTest, APictureArrivingAfterTheUrlChangedIsCachedButNotShown)
{
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath(kFirst);
    transport().respond(200, png(6, 4));
    base::RunLoop::main().runUntilIdle();
    // Exactly one decoding is waiting when the URL changes.
    ASSERT_EQ(base::pendingGlobalCount(), 1u);

    // The URL changes before the decoding runs, so its result belongs to a URL the view no longer
    // shows.
    view->setUrlPath(kSecond);
    decode();
    EXPECT_EQ(shown(*view), "default");
    EXPECT_TRUE(KDURLCache::sharedCache()->imageForURL(kFirst, /*fromDisk=*/false));
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(transport().last().urlText(), kSecond);

    answer(png(8, 2));
    EXPECT_EQ(shown(*view), "decoded 8x2");
    EXPECT_EQ(events(), (Events { "will send " + kFirst, "start", "will send " + kSecond, "start", "load decoded 8x2" }));
}

TEST_F(KDImageViewTest, ASecondUrlCancelsTheFirstDownloadAndKeepsThePictureOnScreenUntilItsOwnArrives)
{
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath("http://img.example.com/shown.png");
    answer(png(3, 3));
    view->setUrlPath(kFirst);
    view->setUrlPath(kSecond);
    base::RunLoop::main().runUntilIdle();

    auto const& requests = transport().requests();
    // The three requests are for shown.png, for kFirst and for kSecond; the kFirst request is
    // cancelled when kSecond replaces it.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[1].cancelled);
    EXPECT_EQ(shown(*view), "decoded 3x3");
    // The log holds a single "start" after the two will-send entries, and the earlier picture
    // stays on screen until kSecond's own reply is decoded.
    EXPECT_EQ(events(), (Events { "will send http://img.example.com/shown.png", "start", "load decoded 3x3", "will send " + kFirst, "will send " + kSecond, "start" }));
    answer(png(5, 5));
    EXPECT_EQ(shown(*view), "decoded 5x5");
}

TEST_F(KDImageViewTest, TheSameUrlAgainIsIgnoredOnlyWhileAPictureShows)
{
    struct Case {
        bool withDefault;
        std::size_t requests;
        bool firstCancelled;
    } const cases[] = {
        // The default image shows during the download: it goes on.
        { true, 1, false },
        // Nothing shows: the download starts over with a cache look-up.
        { false, 2, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.withDefault);
        transport().reset();
        auto view = makeView(c.withDefault);
        view->setUrlPath(kFirst);
        auto first = view->request();
        view->setUrlPath(kFirst);
        // Whether the view kept its first request object or replaced it with a new one.
        EXPECT_EQ(view->request() == first, !c.firstCancelled);
        ASSERT_EQ(transport().requests().size(), c.requests);
        EXPECT_EQ(transport().requests()[0].cancelled, c.firstCancelled);
        EXPECT_TRUE(view->isLoading());
    }
}

TEST_F(KDImageViewTest, AnUndecodableReplyIsReportedThroughTheMainLoopAndNothingIsCached)
{
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath(kFirst);
    // An HTML body cannot be decoded as a picture.
    answer("<html>not found</html>");

    EXPECT_EQ(events(), (Events { "will send " + kFirst, "start", "fail nil" }));
    // The failure was delivered from the main loop after the drain, not from within the decoding
    // work.
    EXPECT_FALSE(m_recorder->failedWhileDraining);
    EXPECT_EQ(shown(*view), "default");
    EXPECT_FALSE(view->isLoading());
    auto cache = KDURLCache::sharedCache();
    EXPECT_FALSE(cache->hasImageForURL(kFirst, /*fromDisk=*/true));
    EXPECT_FALSE(cache->dataForURL(kFirst));
}

// A picture declaring more pixels than a phone shows is no picture: each view keeps its default
// image, nothing is cached, and the log says why once however often the URL comes again.
TEST_F(KDImageViewTest, APicturePastTheSizeLimitKeepsTheDefaultAndIsToldOnce)
{
    LogCapture log;
    // A 6800 x 6800 picture exceeds the 4096-a-side limit given in the expected log line.
    auto const bomb = testing_support::blackPng(6800, 6800);
    auto first = makeView(/*withDefault=*/true);
    auto second = makeView(/*withDefault=*/true);
    first->setUrlPath(kFirst);
    answer({ bomb.begin(), bomb.end() });
    second->setUrlPath(kFirst);
    answer({ bomb.begin(), bomb.end() });

    EXPECT_EQ(shown(*first), "default");
    EXPECT_EQ(shown(*second), "default");
    EXPECT_EQ(events(), (Events { "will send " + kFirst, "start", "fail nil", "will send " + kFirst, "start", "fail nil" }));
    auto cache = KDURLCache::sharedCache();
    EXPECT_FALSE(cache->hasImageForURL(kFirst, /*fromDisk=*/true));
    EXPECT_FALSE(cache->dataForURL(kFirst));
    std::vector<std::string> told;
    // Keeps only the log lines that say "not shown"; two failed loads of the same URL must yield
    // exactly one.
    std::copy_if(log.lines().begin(), log.lines().end(), std::back_inserter(told), [](auto const& line) { return line.find("not shown") != std::string::npos; });
    EXPECT_EQ(told, (std::vector<std::string> { "picture " + kFirst + " not shown: it declares 6800 x 6800 pixels, past 4096 a side" }));
}

TEST_F(KDImageViewTest, AFailedDownloadKeepsThePictureAndAReloadTriesAgain)
{
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath(kFirst);
    // A NoConnection failure reaches the delegate as error code 1.
    transport().fail(Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events(), (Events { "will send " + kFirst, "start", "fail 1" }));
    EXPECT_EQ(shown(*view), "default");
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(transport().pending().empty());

    // Reload sends a second request for the same URL.
    view->reload();
    EXPECT_EQ(transport().requests().size(), 2u);
    answer(png(2, 2));
    EXPECT_EQ(shown(*view), "decoded 2x2");
}

TEST_F(KDImageViewTest, NoUrlStopsTheDownloadAndShowsTheDefaultImage)
{
    struct Case {
        std::optional<std::string> url;
        bool withDefault;
        std::string shown;
    } const cases[] = {
        { std::nullopt, true, "default" },
        { "", true, "default" },
        { std::nullopt, false, "nil" },
        { "", false, "nil" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url.value_or("(nil)") + (c.withDefault ? " with default" : ""));
        auto view = makeView(c.withDefault);
        view->setUrlPath(kFirst);
        // An absent URL and an empty string both count as no URL.
        view->setUrlPath(c.url);
        EXPECT_FALSE(view->isLoading());
        // The kFirst request started just before is cancelled.
        EXPECT_TRUE(transport().last().cancelled);
        EXPECT_EQ(shown(*view), c.shown);
    }
}

TEST_F(KDImageViewTest, UnsetImageReportsNilThenShowsTheDefaultSilently)
{
    auto stored = m_pictures.make("stored", { 4, 4 });
    KDURLCache::sharedCache()->storeImage(stored, kFirst);
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath(kFirst);
    view->unsetImage();
    // unsetImage reports a nil load to the delegate, then shows the default image without another
    // event.
    EXPECT_EQ(events(), (Events { "load stored", "load nil" }));
    EXPECT_EQ(shown(*view), "default");
    EXPECT_FALSE(view->urlPath());
    EXPECT_FALSE(view->isLoaded());
}

TEST_F(KDImageViewTest, AutoresizingFollowsEveryPictureNilIncluded)
{
    auto view = makeView(/*withDefault=*/false);
    view->setAutoresizesToImage(true);
    view->setImage(m_pictures.make("wide", { 30, 20 }));
    EXPECT_EQ(view->frame(), (ui::Rect { 0, 0, 30, 20 }));
    view->setImage(nullptr);
    // A nil picture resizes the view to zero as well.
    EXPECT_EQ(view->frame(), (ui::Rect { 0, 0, 0, 0 }));
}

TEST_F(KDImageViewTest, ResetFrameWithImageFillsOnlyTheMissingSides)
{
    auto picture = m_pictures.make("picture", { 200, 150 });
    struct Case {
        ui::Size frame;
        std::shared_ptr<ui::Image> image;
        ui::Size result;
    } const cases[] = {
        { { 100, 0 }, picture, { 100, 75 } },
        { { 0, 30 }, picture, { 40, 30 } },
        { { 0, 0 }, picture, { 200, 150 } },
        { { 70, 20 }, picture, { 70, 20 } },
        { { 0, 30 }, nullptr, { 0, 30 } },
        { { 0, 0 }, nullptr, { 0, 0 } },
    };
    for (auto const& c : cases) {
        auto view = KDImageView::create({ { 5, 5 }, c.frame });
        // A 200x150 picture fills only the zero sides and keeps its aspect ratio. Width 100 gives
        // a height of 100 × 150 / 200 = 75, and height 30 gives a width of 30 × 200 / 150 = 40.
        // Both sides zero give the picture's size, both set stay as they are, and a nil picture
        // changes nothing.
        view->resetFrameWithImage(c.image);
        EXPECT_EQ(view->frame(), (ui::Rect { { 5, 5 }, c.result })) << c.frame.width << "x" << c.frame.height;
    }
}

TEST_F(KDImageViewTest, AReleasedViewCancelsItsDownloadAndItsPendingPictureIsStillCached)
{
    auto view = makeView(/*withDefault=*/true);
    view->setUrlPath(kFirst);
    // Releasing the view cancels its request.
    view.reset();
    EXPECT_TRUE(transport().last().cancelled);

    view = makeView(/*withDefault=*/true);
    view->setUrlPath(kSecond);
    transport().respond(200, png(2, 2));
    base::RunLoop::main().runUntilIdle();
    m_recorder->events.clear();
    // The view is released after its reply arrived but before decoding. The decoded picture is
    // still cached, and no delegate hears of it.
    view.reset();
    decode();
    EXPECT_TRUE(KDURLCache::sharedCache()->imageForURL(kSecond, /*fromDisk=*/false));
    EXPECT_TRUE(events().empty());
}

using KDButtonTest = KDImageViewTest;

TEST_F(KDButtonTest, TheLoadedPictureGoesToTheChosenStateOnly)
{
    auto stored = m_pictures.make("stored", { 4, 4 });
    KDURLCache::sharedCache()->storeImage(stored, kFirst);
    auto normal = m_pictures.make("normal", { 4, 4 });
    auto button = KDButton::create({ 0, 0, 40, 40 });
    button->setDelegate(m_recorder);
    button->setImage(normal, ui::ControlState::Normal);

    // setImage2 loads a URL for one chosen state. The cache hit becomes the current image and the
    // Highlighted image, while Normal keeps its own picture.
    button->setImage2(kFirst, ui::ControlState::Highlighted);
    EXPECT_EQ(button->image(), stored);
    EXPECT_EQ(button->imageForState(ui::ControlState::Highlighted), stored);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal), normal);

    button->setUrlPath(kSecond);
    // At this point only the will-send entry is logged for the button.
    EXPECT_EQ(events(), Events { "will send " + kSecond });
    EXPECT_TRUE(button->isLoading());
    answer(png(6, 6));
    EXPECT_EQ(m_pictures.nameOf(button->image()), "decoded 6x6");
    // The downloaded picture also goes to the Highlighted state that setImage2 chose.
    EXPECT_EQ(button->imageForState(ui::ControlState::Highlighted), button->image());

    // No URL forgets the loaded picture but leaves the state pictures.
    button->setUrlPath("");
    EXPECT_FALSE(button->image());
    EXPECT_FALSE(button->isLoaded());
    EXPECT_EQ(m_pictures.nameOf(button->imageForState(ui::ControlState::Highlighted)), "decoded 6x6");
}

TEST_F(KDButtonTest, LatePicturesAreDroppedAndUndecodableRepliesReportedOnTheMainLoop)
{
    auto button = KDButton::create({ 0, 0, 40, 40 });
    button->setDelegate(m_recorder);
    button->setUrlPath(kFirst);
    transport().respond(200, png(6, 4));
    base::RunLoop::main().runUntilIdle();
    button->setUrlPath(kSecond);
    decode();
    // The late kFirst picture is neither shown nor put into the Normal state.
    EXPECT_FALSE(button->image());
    EXPECT_FALSE(button->imageForState(ui::ControlState::Normal));

    // A reply that cannot be decoded fails from the main loop, and the Normal state stays empty.
    answer("garbage");
    EXPECT_EQ(events().back(), "fail nil");
    EXPECT_FALSE(m_recorder->failedWhileDraining);
    EXPECT_FALSE(button->imageForState(ui::ControlState::Normal));
}

} // namespace
