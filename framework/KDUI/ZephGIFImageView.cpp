#include "framework/KDUI/ZephGIFImageView.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace kd {

namespace {

constexpr double shortestDisplayTime = 0.01;
constexpr double threadStartDelay = 0.1;
constexpr double tallestMainLoopScreen = 480;

double displayTime(double delay)
{
    double time = isIOS7OrLater() ? delay / 3 : delay * 0.25;
    return std::max(time, shortestDisplayTime);
}

// Linux keeps 15 bytes of a thread's name, so the date is left out.
void nameThread()
{
    auto now = static_cast<std::time_t>(base::Clock::nowSeconds());
    std::tm local {};
    localtime_r(&now, &local);
    char name[16];
    if (std::strftime(name, sizeof name, "%H:%M:%S", &local))
        pthread_setname_np(pthread_self(), name);
}

} // namespace

struct ZephGIFImageView::AnimationThread {
    std::atomic<bool> runLoopFlag { true };
    std::atomic<base::RunLoop*> loop { nullptr };
    // Guards the hand-over between the thread starting its loop and a stop.
    std::mutex mutex;

    // Asks the thread to leave; its loop, if it runs, returns at once.
    void stop()
    {
        std::lock_guard lock(mutex);
        runLoopFlag = false;
        if (auto* running = loop.load())
            running->quit();
    }
};

ZephGIFImageView::~ZephGIFImageView()
{
    resetTimer();
    stopThread();
}

void ZephGIFImageView::resetTimer()
{
    if (m_timer && m_timer->isValid())
        m_timer->invalidate();
    m_timer = nullptr;
}

void ZephGIFImageView::stopThread()
{
    if (m_threadStart)
        base::RunLoop::main().cancel(m_threadStart);
    m_threadStart = 0;
    if (m_thread)
        m_thread->stop();
    m_thread = nullptr;
    // The thread only keeps time and posts to the main loop, so it leaves without waiting on it.
    if (m_worker.joinable())
        m_worker.join();
}

bool ZephGIFImageView::runLoopFlag() const
{
    return m_thread && m_thread->runLoopFlag;
}

base::RunLoop* ZephGIFImageView::myRunLoop() const
{
    return m_thread ? m_thread->loop.load() : nullptr;
}

void ZephGIFImageView::setData(std::optional<base::Data> const& data)
{
    if (!data)
        return;
    resetTimer();
    stopThread();

    std::vector<std::shared_ptr<ZephGIFImageFrame>> frames;
    if (auto decoded = ui::Image::decode(*data, ui::Image::mainScreenScale())) {
        if (decoded->frames().empty()) {
            frames.push_back(std::make_shared<ZephGIFImageFrame>(decoded, shortestDisplayTime));
        } else {
            for (std::size_t i = 0; i < decoded->frames().size(); ++i)
                frames.push_back(std::make_shared<ZephGIFImageFrame>(decoded->frames()[i], displayTime(decoded->frameDelays()[i])));
        }
    }
    m_imageFrameArray.clear();
    if (frames.size() < 2) {
        setImage(ui::Image::decode(*data));
        return;
    }
    m_imageFrameArray = std::move(frames);
    m_currentImageIndex = -1;
    m_animating = true;

    if (ui::Screen::main().bounds().height() <= tallestMainLoopScreen) {
        showNextImage();
        return;
    }
    m_threadStart = base::RunLoop::main().postDelayed(threadStartDelay, base::bindWeak(this, [](auto const& self) {
        self->createThread();
    }));
}

void ZephGIFImageView::setImage(std::shared_ptr<ui::Image> image)
{
    ImageView::setImage(std::move(image));
    resetTimer();
    stopThread();
    m_imageFrameArray.clear();
    m_animating = false;
}

void ZephGIFImageView::advanceFrame()
{
    auto count = static_cast<unsigned>(m_imageFrameArray.size());
    m_currentImageIndex = static_cast<int>(static_cast<unsigned>(m_currentImageIndex + 1) % count);
}

void ZephGIFImageView::showNextImage()
{
    if (!m_animating || m_imageFrameArray.empty())
        return;
    advanceFrame();
    auto const& frame = m_imageFrameArray[m_currentImageIndex];
    layer()->setContents(frame->image());
    m_timer = base::Timer::scheduled(frame->duration(), base::Timer::Repeat::Once, base::bindWeak(this, [](auto const& self, base::Timer&) {
        self->showNextImage();
    }));
}

void ZephGIFImageView::createThread()
{
    m_threadStart = 0;
    if (m_imageFrameArray.size() < 2)
        return;
    m_thread = std::make_shared<AnimationThread>();
    auto first = static_cast<unsigned>(m_currentImageIndex + 1) % m_imageFrameArray.size();
    m_worker = std::thread(startThread, m_thread, base::weakFrom(this), m_imageFrameArray[first]->duration());
}

void ZephGIFImageView::startThread(std::shared_ptr<AnimationThread> const& thread, std::weak_ptr<ZephGIFImageView> const& view,
    double interval)
{
    nameThread();
    auto& loop = base::RunLoop::current();
    {
        std::lock_guard lock(thread->mutex);
        if (!thread->runLoopFlag)
            return;
        thread->loop = &loop;
    }
    // The view is only named here; it is locked on the main thread alone.
    auto timer = base::Timer::scheduled(
        interval, base::Timer::Repeat::Repeating, [view, thread, &loop](base::Timer&) {
            // Handed on through this loop, so the timer has its next firing scheduled before the
            // main thread hears of this one.
            loop.post([view, thread] {
                base::dispatchMain([view, thread] {
                    if (auto self = view.lock(); self && self->m_thread == thread)
                        self->doFireTimer();
                });
            });
        },
        &loop);
    // The timer is counting before the first frame shows, so the next one is due one display time
    // after it.
    base::dispatchMain([view, thread] {
        if (auto self = view.lock(); self && self->m_thread == thread)
            self->showFirstThreadedFrame();
    });
    // Serves the timer until stop() quits the loop (a manual clock's moves wake it too).
    loop.run();
    timer->invalidate();
    std::lock_guard lock(thread->mutex);
    thread->loop = nullptr;
}

void ZephGIFImageView::showFirstThreadedFrame()
{
    if (m_imageFrameArray.empty())
        return;
    advanceFrame();
    ImageView::setImage(m_imageFrameArray[m_currentImageIndex]->image());
}

void ZephGIFImageView::doFireTimer()
{
    if (!m_animating || m_imageFrameArray.empty())
        return;
    advanceFrame();
    layer()->setContents(m_imageFrameArray[m_currentImageIndex]->image());
}

void ZephGIFImageView::setAnimating(bool animating)
{
    if (m_imageFrameArray.size() < 2) {
        m_animating = animating;
        return;
    }
    if (animating && !m_animating) {
        m_animating = true;
        // In the threaded mode the thread keeps ticking through a pause and drives the frames again.
        if (!m_timer && !m_thread && !m_threadStart)
            showNextImage();
        return;
    }
    if (!animating && m_animating) {
        m_animating = false;
        resetTimer();
    }
}

} // namespace kd
