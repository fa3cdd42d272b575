#pragma once

#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/navigation/VelmoVCL.h"

#include <memory>
#include <vector>

namespace ui {
class Button;
class ImageView;
class View;
}

namespace app {

// The app's root page: the deal area, the shake screen and the personal centre above a custom
// tab bar. It starts on the shake screen; switching to the shake screen keeps the previous page
// beneath until the screen's slide ends (the tab bar takes no touches meanwhile). A red mark on
// the deal-area tab shows until that tab has been opened on the current day, and always while
// the running version has not been recorded as seen. The shake screen hosts its popups in this
// page's view. Made from scene "QNHomeTabVCL" of storyboard "Main". Main thread only.
class QNHomeTabVCL : public VelmoVCL
    , public QNShakeScreenHost {
    BASE_CLASS(QNHomeTabVCL)
public:
    static constexpr char const* brandMarkKey = "QNBrandMarkUserDefaultKey";
    static constexpr char const* brandMarkDateKey = "QNBrandMarkDateUserDefaultKey";
    static constexpr double tabBarHeight = 65;

    // The scene's view: the page container, and the tab bar with its three buttons and the mark.
    static std::shared_ptr<ui::View> buildSceneView(QNHomeTabVCL& controller);

    ~QNHomeTabVCL() override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    void showAreaPoint();
    void toHomePage();
    void handleHome();
    void handleBrand();
    void handlePersonal();
    void displayContentController(std::shared_ptr<ui::ViewController> const& page);
    void hideContentController(std::shared_ptr<ui::ViewController> const& page);
    void switchPage(std::shared_ptr<ui::ViewController> const& page);
    void selectButton(std::shared_ptr<ui::Button> const& button);

    std::shared_ptr<ui::ViewController> selectedVCL() const override { return m_selectedVCL.lock(); }
    // The tab bar lies over the foot of every page, which is as tall as this container.
    double coveredPageFoot() const override { return tabBarHeight; }
    std::shared_ptr<ui::View> tabView() const { return m_tabView.lock(); }
    std::shared_ptr<ui::Button> homeButton() const { return m_homeButton.lock(); }
    std::shared_ptr<ui::Button> brandButton() const { return m_brandButton.lock(); }
    std::shared_ptr<ui::Button> personalButton() const { return m_personalButton.lock(); }
    std::shared_ptr<ui::ImageView> brandMark() const { return m_brandMark.lock(); }
    std::shared_ptr<ui::View> containerView() const { return m_containerView.lock(); }
    std::shared_ptr<ui::ViewController> const& fendraMainVCL() const { return m_fendraMainVCL; }
    std::shared_ptr<QNHomeCenterVCL> const& homeVCL() const { return m_homeVCL; }
    std::shared_ptr<ui::ViewController> const& personalHomeVCL() const { return m_personalHomeVCL; }
    std::vector<std::shared_ptr<ui::ViewController>> const& tabControllers() const { return m_tabControllers; }
    bool showEntry() const { return m_showEntry; }
    bool showMark() const { return m_showMark; }

private:
    void resetTabButtonStyle(std::shared_ptr<ui::Button> const& button, char const* image, char const* selectedImage);
    // The three tabs share the bar's width evenly, on any screen; the mark keeps its place on the
    // deal-area tab's top right.
    void layoutTabBar();
    void selectTab(std::shared_ptr<ui::Button> const& button, std::shared_ptr<ui::ViewController> const& page);

    bool m_showEntry = false;
    bool m_showMark = false;
    std::weak_ptr<ui::View> m_tabView;
    std::weak_ptr<ui::Button> m_homeButton;
    std::weak_ptr<ui::Button> m_brandButton;
    std::weak_ptr<ui::Button> m_personalButton;
    std::weak_ptr<ui::ImageView> m_brandMark;
    std::weak_ptr<ui::View> m_containerView;
    std::weak_ptr<ui::ViewController> m_selectedVCL;
    std::shared_ptr<ui::ViewController> m_fendraMainVCL;
    std::shared_ptr<QNHomeCenterVCL> m_homeVCL;
    std::shared_ptr<ui::ViewController> m_personalHomeVCL;
    base::Dictionary m_viewLoadDict;
    std::vector<std::shared_ptr<ui::ViewController>> m_tabControllers;
};

} // namespace app
