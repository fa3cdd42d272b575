#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class PanGesture;
class TapGesture;
struct Transform;
}

namespace app {

// A two-page drawer: the left page lies underneath and the centre page on top. Dragging the
// centre page to the right moves it up to openTranslation points and shrinks it to openScale,
// leaving the left page visible; released past snapDistance it opens, else it snaps back. While
// open a clear cover lies over the centre page: a tap on it closes the drawer, a drag on it
// moves the page from where it is. The centre view's transform is the drawer's state.
// Main thread only.
class QNSliderVCL
    : public ui::ViewController
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(QNSliderVCL)
public:
    static constexpr double openTranslation = 190;
    static constexpr double openScale = 0.7;
    static constexpr double snapDistance = 100;
    static constexpr double closeDuration = 0.2;

    enum Direction { closed = 0,
        open = 1 };

    void viewDidLoad() override;
    // The left view, the centre view and the cover, each over this view's bounds, in that order.
    void initSubViews();
    // Puts the left and centre pages' views into their holders.
    void initChildControllers();
    // The centre view's transform when closed (0) and open (1); the zero transform otherwise.
    static ui::Transform transformWithDirection(int direction);
    void moveViewWithGesture(ui::GestureRecognizer& recognizer);
    // Closes the drawer in closeDuration seconds.
    void closeSideBar();
    // Animates the centre view to `transform` over `duration` with the cover shown over it.
    void moveCenterView(double duration, ui::Transform const& transform);
    // Opens the drawer (a button's action).
    void leftItemClick();

    bool canMoveWithGesture() const { return m_canMoveWithGesture; }
    void setCanMoveWithGesture(bool on) { m_canMoveWithGesture = on; }
    std::shared_ptr<ui::TapGesture> const& blackCoverTapGesture() const { return m_blackCoverTapGesture; }
    std::shared_ptr<ui::PanGesture> const& blackCoverPanGesture() const { return m_blackCoverPanGesture; }
    std::shared_ptr<ui::PanGesture> const& centerPanGesture() const { return m_centerPanGesture; }
    std::shared_ptr<ui::View> const& leftView() const { return m_leftView; }
    std::shared_ptr<ui::View> const& blackCoverView() const { return m_blackCoverView; }
    std::shared_ptr<ui::View> const& centerView() const { return m_centerView; }
    double currentTranslateX() const { return m_currentTranslateX; }
    std::shared_ptr<ui::ViewController> const& leftVCL() const { return m_leftVCL; }
    void setLeftVCL(std::shared_ptr<ui::ViewController> controller) { m_leftVCL = std::move(controller); }
    std::shared_ptr<ui::ViewController> const& centerVCL() const { return m_centerVCL; }
    void setCenterVCL(std::shared_ptr<ui::ViewController> controller) { m_centerVCL = std::move(controller); }

private:
    void putChild(std::shared_ptr<ui::ViewController> const& child, ui::View& holder);
    void showCover(bool shown);

    bool m_canMoveWithGesture = false;
    std::shared_ptr<ui::TapGesture> m_blackCoverTapGesture;
    std::shared_ptr<ui::PanGesture> m_blackCoverPanGesture;
    std::shared_ptr<ui::PanGesture> m_centerPanGesture;
    std::shared_ptr<ui::View> m_leftView;
    std::shared_ptr<ui::View> m_blackCoverView;
    std::shared_ptr<ui::View> m_centerView;
    double m_currentTranslateX = 0;
    std::shared_ptr<ui::ViewController> m_leftVCL;
    std::shared_ptr<ui::ViewController> m_centerVCL;
};

} // namespace app
