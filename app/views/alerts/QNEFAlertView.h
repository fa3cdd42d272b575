#pragma once

#include "app/views/alerts/EFAlertView.h"

namespace app {

// The shake screen's alert: an EFAlertView with a wider card (300 points), a red title, a
// centred detail and a rounded backing view under the card's content. It goes on the front-most
// window rather than the key window and turns with the status bar on every system version.
// Main thread only.
class QNEFAlertView : public EFAlertView {
    BASE_CLASS(QNEFAlertView)
public:
    static std::shared_ptr<QNEFAlertView> create(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles);
    static std::shared_ptr<QNEFAlertView> create2(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles);

    std::shared_ptr<ui::View> const& bottomView() const { return m_bottomView; }

protected:
    Look look() const override;
    std::shared_ptr<ui::Window> hostWindow() const override;
    void contentViewCreated(ui::View& card) override;
    void contentViewSized(ui::Rect frame) override;

private:
    std::shared_ptr<ui::View> m_bottomView;
};

} // namespace app
