#pragma once

#include "app/navigation/QNBaseVCL.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class SwipeGesture;
}

namespace app {

// Records the running version as seen (ending the new-version state) and archives the app
// state, when the seen version is empty or another.
void recordIntroSeen();

// The first-run help pictures: three pages; a tap on the last one, or pulling more than 5
// points past it, finishes: the version is recorded, the page dismissed and closeCallBack run.
class QNLaunchVCL : public QNBaseVCL
    , public ui::ScrollViewDelegate {
    BASE_CLASS(QNLaunchVCL)
public:
    ~QNLaunchVCL() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override
    {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    void scrollViewWillBeginDragging(ui::ScrollView&) override { m_draging = true; }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override { m_draging = false; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void goAction();

    std::shared_ptr<ui::ScrollView> const& scrollView() const { return m_scrollView; }
    std::vector<std::string> const& imageArray() const { return m_imageArray; }
    double contentoffset() const { return m_contentoffset; }
    bool canForward() const { return m_canForward; }
    std::function<void()> const& closeCallBack() const { return m_closeCallBack; }
    void setCloseCallBack(std::function<void()> callBack) { m_closeCallBack = std::move(callBack); }

private:
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::vector<std::string> m_imageArray;
    double m_contentoffset = 0;
    bool m_canForward = false;
    bool m_draging = false;
    std::function<void()> m_closeCallBack;
};

// The first-run wheel: left swipes turn it a quarter turn counter-clockwise, right swipes back;
// the third left swipe ends the intro (version recorded, callBack run).
class QNLauchRotateVCL : public QNBaseVCL {
    BASE_CLASS(QNLauchRotateVCL)
public:
    void viewDidLoad() override;
    // Hides the status bar; the base screen's appearance work does not run for this page.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void roateImageView();
    void roateBackImageView();
    void qnResetStyleForIOS7() override;
    void endRotateAnmation();
    void endBackRotateAnmation();

    bool rotateSwitch() const { return m_rotateSwitch; }
    int rotateState() const { return m_rotateState; }
    std::shared_ptr<ui::ImageView> const& imageView() const { return m_imageView; }
    std::function<void()> const& callBack() const { return m_callBack; }
    void setCallBack(std::function<void()> callBack) { m_callBack = std::move(callBack); }

private:
    void turnTo(int state, void (QNLauchRotateVCL::*end)());

    bool m_rotateSwitch = false;
    std::function<void()> m_callBack;
    std::shared_ptr<ui::SwipeGesture> m_swipeRecognizer;
    std::shared_ptr<ui::SwipeGesture> m_swipeBackRecognizer;
    std::shared_ptr<ui::ImageView> m_imageView;
    int m_rotateState = 0;
};

} // namespace app
