#pragma once

#include "platform/base/Object.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace base {
class Timer;
}

namespace kd {

// One decoded frame of a GIF with the time it stays on screen.
class ZephGIFImageFrame : public base::Object {
    BASE_CLASS(ZephGIFImageFrame)
public:
    ZephGIFImageFrame(std::shared_ptr<ui::Image> image, double duration)
        : m_image(std::move(image))
        , m_duration(duration)
    {
    }

    std::shared_ptr<ui::Image> const& image() const { return m_image; }
    void setImage(std::shared_ptr<ui::Image> image) { m_image = std::move(image); }
    double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }

private:
    std::shared_ptr<ui::Image> m_image;
    double m_duration;
};

// An image view that plays a GIF given as data. Every frame is decoded when the data is set;
// the display times are the file's delays shortened (a third from system 7 on, a quarter
// before) and never below 0.01 s. On screens at most 480 points high a chain of one-shot timers
// on the main loop shows each frame for its own time. On taller screens, 0.1 s after the data is
// set, a thread of its own turns a repeating timer at the first frame's time, and every frame
// then stays for that time. Data of fewer than two frames is shown as a still image.
//
// Made and used on the main thread. The animation thread only keeps time: each tick is posted
// to the main loop, which changes the frame, so the frame list, the index and the layer stay
// main-thread state. The thread's loop sleeps until its timer is due; new data, a still image
// and the view's end stop the loop and join the thread.
class ZephGIFImageView : public ui::ImageView {
    BASE_CLASS(ZephGIFImageView)
public:
    static std::shared_ptr<ZephGIFImageView> create(ui::Rect frame = {}) { return make<ZephGIFImageView>(frame); }
    ~ZephGIFImageView() override;

    void resetTimer();
    // Decodes and starts playing; nil data does nothing.
    void setData(std::optional<base::Data> const& data);
    // Shows a still image: stops playing and drops the frames.
    void setImage(std::shared_ptr<ui::Image> image);
    // The main-loop tick: the next frame, and a timer for its display time.
    void showNextImage();
    void setAnimating(bool animating);
    bool animating() const { return m_animating; }

    std::vector<std::shared_ptr<ZephGIFImageFrame>> const& imageFrameArray() const { return m_imageFrameArray; }
    std::shared_ptr<base::Timer> const& timer() const { return m_timer; }
    // The frame shown now; -1 before the first.
    int currentImageIndex() const { return m_currentImageIndex; }
    // Whether an animation thread is asked to keep going.
    bool runLoopFlag() const;
    // The animation thread's loop while it runs.
    base::RunLoop* myRunLoop() const;

private:
    struct AnimationThread;

    void createThread();
    static void startThread(std::shared_ptr<AnimationThread> const& thread, std::weak_ptr<ZephGIFImageView> const& view, double interval);
    void showFirstThreadedFrame();
    void doFireTimer();
    void advanceFrame();
    void stopThread();

    int m_currentImageIndex = -1;
    bool m_animating = false;
    std::vector<std::shared_ptr<ZephGIFImageFrame>> m_imageFrameArray;
    std::shared_ptr<base::Timer> m_timer;
    std::shared_ptr<AnimationThread> m_thread;
    std::thread m_worker;
    base::RunLoop::Token m_threadStart = 0;
};

} // namespace kd
