#pragma once

#include "app/navigation/QNTableVCL.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
}

namespace app {

// "关于我们": the app's logo, the service phone and QQ numbers, a line about the app and a
// button that opens the feedback form. The initial scene of the storyboard "QNAboutApp",
// pushed by the personal centre. Main thread only.
class QNAboutAppCTL : public QNTableVCL {
    BASE_CLASS(QNAboutAppCTL)
public:
    static constexpr char const* titleText = "关于我们";

    void viewDidLoad() override;
    void settingSubviewContent();
    void clickFeedBackButton();

    std::shared_ptr<ui::ImageView> appLogoImageView() const { return m_appLogoImageView.lock(); }
    std::shared_ptr<ui::Label> iPhoneLabel() const { return m_iPhoneLabel.lock(); }
    std::shared_ptr<ui::Label> qqLabel() const { return m_qqLabel.lock(); }
    std::shared_ptr<ui::Label> textLabel() const { return m_textLabel.lock(); }
    std::shared_ptr<ui::Button> feedbackButton() const { return m_feedbackButton.lock(); }

private:
    // The scene's views, as the storyboard lays them out.
    void buildSceneViews();

    std::weak_ptr<ui::ImageView> m_appLogoImageView;
    std::weak_ptr<ui::Label> m_iPhoneLabel;
    std::weak_ptr<ui::Label> m_qqLabel;
    std::weak_ptr<ui::Label> m_textLabel;
    std::weak_ptr<ui::Button> m_feedbackButton;
};

} // namespace app
