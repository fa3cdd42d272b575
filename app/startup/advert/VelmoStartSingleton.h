#pragma once

#include "framework/KDUI/KDImageView.h"
#include "platform/base/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class GestureRecognizer;
class ImageView;
class NavigationController;
class Window;
} // namespace ui

namespace app {

struct VelmoStartInfoVo;
struct VelmoBannerVo;

class VelmoStartNewsViewDelegate {
public:
    virtual ~VelmoStartNewsViewDelegate() = default;
    virtual void startNewsViewTouchesMoved(double dx) = 0;
    virtual void startNewsViewClosed() = 0;
};

class VelmoStartButtonDelegate {
public:
    virtual ~VelmoStartButtonDelegate() = default;
    virtual void startButtonViewTouchesMoved(double dx) = 0;
    virtual void startButtonViewOpen() = 0;
};

// The owner of the start advert; both calls are optional.
class VelmoStartSingletonDelegate {
public:
    virtual ~VelmoStartSingletonDelegate() = default;
    virtual void bigBannerClosed() { }
    virtual void bigBannerDetailWillShow() { }
};

// The full-screen advert: the picture, a dark strip at the bottom with "查看详情" and "跳过", and
// a hint that slides in to show it can be pushed aside. Dragging moves it sideways (never with
// its centre right of x = 160); a release after a leftward drag closes it.
class VelmoStartNewsView : public ui::View {
    BASE_CLASS(VelmoStartNewsView)
public:
    static constexpr double maxCenterX = 160.0;

    void initWithFrame(ui::Rect frame) override;
    void touchesBegan(ui::Touches const& touches, ui::Event const& event) override;
    void touchesMoved(ui::Touches const& touches, ui::Event const& event) override;
    void touchesEnded(ui::Touches const& touches, ui::Event const& event) override;

    bool isClosed() const { return m_isClosed; }
    void setIsClosed(bool closed) { m_isClosed = closed; }
    bool dragEnable() const { return m_dragEnable; }
    void setDragEnable(bool enable) { m_dragEnable = enable; }
    std::shared_ptr<kd::KDImageView> const& newsImageView() const { return m_newsImageView; }
    std::shared_ptr<ui::Button> const& detailButton() const { return m_detailButton; }
    std::shared_ptr<ui::Button> const& skipOverButton() const { return m_skipOverButton; }
    std::shared_ptr<ui::ImageView> const& dragImageView() const { return m_dragImageView; }
    void setDelegate(std::weak_ptr<VelmoStartNewsViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    ui::Point m_beginPoint;
    bool m_isClosed = false;
    std::shared_ptr<kd::KDImageView> m_newsImageView;
    std::shared_ptr<ui::Button> m_detailButton;
    std::shared_ptr<ui::Button> m_skipOverButton;
    std::shared_ptr<ui::ImageView> m_dragImageView;
    bool m_dragEnable = false;
    std::weak_ptr<VelmoStartNewsViewDelegate> m_delegate;
};

// The tab at the screen's edge that pulls the advert back, by a tap or a rightward drag. Once a
// drag has opened it, any later release pulls the advert back.
class VelmoStartButtonView : public ui::Button {
    BASE_CLASS(VelmoStartButtonView)
public:
    void initWithFrame(ui::Rect frame) override;
    void buttonEvent(ui::Control& sender);
    void touchesBegan(ui::Touches const& touches, ui::Event const& event) override;
    void touchesMoved(ui::Touches const& touches, ui::Event const& event) override;
    void touchesEnded(ui::Touches const& touches, ui::Event const& event) override;

    bool isOpen() const { return m_isOpen; }
    bool dragEnable() const { return m_dragEnable; }
    void setDragEnable(bool enable) { m_dragEnable = enable; }
    void setDelegate(std::weak_ptr<VelmoStartButtonDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    ui::Point m_beginPoint;
    bool m_isOpen = false;
    bool m_moved = false;
    bool m_dragEnable = false;
    std::weak_ptr<VelmoStartButtonDelegate> m_delegate;
};

// Shows the start advert over a window at start-up and moves it aside, back and away. One
// instance for the process, made only by sharedInstance() and never copied. Main thread only.
class VelmoStartSingleton : public base::Object
    , public VelmoStartNewsViewDelegate
    , public VelmoStartButtonDelegate
    , public kd::KDImageViewDelegate {
    BASE_CLASS(VelmoStartSingleton)
public:
    static constexpr char const* hasStartInfoFirstKey = "hasStartInfoFirst";
    static constexpr char const* homePageFinishedNotification = "VelmoShowHomePageFinishNotification";
    static constexpr char const* usageEvent = "lp";
    static constexpr double fadeDuration = 0.5;
    static constexpr double slideDuration = 0.3;
    static constexpr double hintDelay = 0.2;
    static constexpr double hintDuration = 0.8;
    static constexpr double delayHideSeconds = 5.0;
    static constexpr double tabWidth = 16;
    static constexpr double tabHeight = 74;
    static constexpr double tabBottomOffset = 172;

    VelmoStartSingleton(VelmoStartSingleton const&) = delete;
    VelmoStartSingleton& operator=(VelmoStartSingleton const&) = delete;

    // The first call makes the instance, which shows the advert; later calls return it as it is.
    static std::shared_ptr<VelmoStartSingleton> sharedInstance(std::shared_ptr<ui::Window> const& window,
        std::shared_ptr<VelmoStartInfoVo> const& record);
    static void resetForTesting();
    // The user-defaults key that records that an advert's details were opened: a fixed prefix
    // and a digest of its picture URL.
    static std::string openedKeyForUrl(std::string const& bigImageUrl);

    void initWithWindow(std::shared_ptr<ui::Window> const& window, std::shared_ptr<VelmoStartInfoVo> const& record);

    void imageViewDidLoadImage(kd::KDImageView& view, std::shared_ptr<ui::Image> const& image) override;
    void imageViewDidFailLoadWithError(kd::KDImageView& view, std::optional<net::Error> const& error) override;
    void startDragImageViewEvent();
    static std::shared_ptr<VelmoBannerVo> transitionToBannerVo(std::shared_ptr<VelmoStartInfoVo> const& record);
    void detailButtonEvent();
    void startNewsViewTouchesMoved(double dx) override;
    void startNewsViewClosed() override;
    void showUpdateNotify();
    void notifyBannerClosed();
    void notifyBannerDetailOpened();
    void startButtonViewTouchesMoved(double dx) override;
    void startButtonViewOpen() override;
    void hide();
    void show();
    void delayHide();

    double defaultWindowLevel() const { return m_defaultWindowLevel; }
    std::shared_ptr<ui::Window> currentWindow() const { return m_currentWindow.lock(); }
    // The owner's navigation, kept for it; the advert itself never uses it.
    std::shared_ptr<ui::NavigationController> navController() const { return m_navController.lock(); }
    void setNavController(std::weak_ptr<ui::NavigationController> navigation) { m_navController = std::move(navigation); }
    std::shared_ptr<VelmoStartNewsView> const& newsView() const { return m_newsView; }
    std::shared_ptr<VelmoStartButtonView> const& buttonView() const { return m_buttonView; }
    std::shared_ptr<VelmoStartInfoVo> const& startInfoVo() const { return m_startInfoVo; }
    std::shared_ptr<VelmoStartSingletonDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoStartSingletonDelegate> delegate) { m_delegate = std::move(delegate); }
    // The advert's target once its details were opened (dealDetailFrom 3), for the owner.
    std::shared_ptr<VelmoBannerVo> const& detailBannerVo() const { return m_detailBannerVo; }

private:
    VelmoStartSingleton() = default;
    void detailTapped(ui::Control&);
    void skipTapped(ui::Control&);
    void advertTapped(ui::GestureRecognizer&);
    void raiseWindow();
    void restoreWindow();
    void fadePicture();
    void slideAside(std::function<void()> done);

    double m_defaultWindowLevel = 0;
    std::weak_ptr<ui::Window> m_currentWindow;
    std::weak_ptr<ui::NavigationController> m_navController;
    std::shared_ptr<VelmoStartNewsView> m_newsView;
    std::shared_ptr<VelmoStartButtonView> m_buttonView;
    std::shared_ptr<VelmoStartInfoVo> m_startInfoVo;
    std::weak_ptr<VelmoStartSingletonDelegate> m_delegate;
    std::shared_ptr<VelmoBannerVo> m_detailBannerVo;
};

} // namespace app
