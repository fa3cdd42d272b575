#pragma once

#include "platform/ui/ScrollView.h"

#include <functional>
#include <mutex>

namespace app {

// The horizontal scroll view of a swipe-options cell. A pan to the left (opening the options)
// may always begin; a pan to the right only while the options show, so that otherwise it is
// left to other recognisers. Touches are reported to touchesBeganCallback (phase 1 when they
// begin, 2 when they move, 3 when they end, 4 when they are cancelled) instead of being passed
// on. Owned by its cell; main thread only.
class VelmoMenuScrollView : public ui::ScrollView {
    BASE_CLASS(VelmoMenuScrollView)
public:
    using TouchesCallback = std::function<void(ui::Touches const&, ui::Event const&, int phase)>;
    void initWithFrame(ui::Rect frame) override;

    void touchesBegan(ui::Touches const& touches, ui::Event const& event) override;
    void touchesMoved(ui::Touches const& touches, ui::Event const& event) override;
    void touchesEnded(ui::Touches const& touches, ui::Event const& event) override;
    void touchesCancelled(ui::Touches const& touches, ui::Event const& event) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    bool menuAppeared() const { return m_menuAppeared; }
    void setMenuAppeared(bool on) { m_menuAppeared = on; }
    TouchesCallback touchesBeganCallback() const;
    void setTouchesBeganCallback(TouchesCallback callback);
    float slideWidth() const { return m_slideWidth; }
    void setSlideWidth(float width) { m_slideWidth = width; }

private:
    void report(ui::Touches const& touches, ui::Event const& event, int phase);

    bool m_menuAppeared = false;
    mutable std::mutex m_callbackMutex;
    TouchesCallback m_touchesBeganCallback;
    float m_slideWidth = 74;
};

} // namespace app
