#pragma once

#include "platform/base/Value.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class Control;
class Label;
}

namespace app {

class EFAlertView;

// Told which button of an alert was tapped (its index in the list of titles, also its tag),
// while the alert is still on screen; optional.
class EFAlertViewDelegate {
public:
    virtual ~EFAlertViewDelegate() = default;
    virtual void EFAlertViewClickedButtonAtIndex(EFAlertView&, int /*index*/) { }
};

// The app's modal alert: a white rounded card (optional title, detail, an optional "不再提示"
// box and a bar of buttons) shown over a dimmed full-screen backdrop with a short pop-in. One or
// two buttons sit side by side, more are stacked. Every button tap tells the delegate, then the
// alert shrinks away and leaves the window. Alerts shown one after another stack, the later on
// top. Callers tell their alerts apart by tag.
//
// Made by create()/create2(), then optionally styled (detailLabel, checkBtn, tag) and shown.
// While on screen the host window holds it; it holds no reference to itself. Turns with the
// status bar (not from system 8 on: the card then stays upright). The delegate is weak. Main
// thread only.
class EFAlertView : public ui::View {
    BASE_CLASS(EFAlertView)
public:
    // The style with the "不再提示" box; any other has none.
    static constexpr int styleNoMoreTip = 1;
    static constexpr double animationDuration = 0.2;
    static constexpr double hiddenScale = 0.3;
    static constexpr double buttonHeight = 47;
    // A stacked button's height and the gap below it.
    static constexpr double stackedButtonPitch = 52;
    static constexpr std::uint32_t redHex = 0xE63955;

    ~EFAlertView() override;

    // Titles up to the first null, as a nil-terminated list is read.
    static std::shared_ptr<EFAlertView> create(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles);
    static std::shared_ptr<EFAlertView> create2(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles);
    void initWithTitle(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles);
    void initWithTitle2(std::optional<std::string> title, std::optional<std::string> detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles);
    // Builds the card and everything on it.
    void initContent(std::optional<std::string> const& title, std::optional<std::string> const& detail,
        std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> const& buttonTitles);

    void layoutSubviews() override;
    void handleTitleButton(ui::Control& button);
    // Toggles the box; callers that want it attach it to checkBtn themselves.
    void handleCheckBtn(ui::Control& button);
    void layoutButtons2(std::vector<std::string> const& titles);
    void layoutButtons(std::vector<std::string> const& titles);
    // True pops the card in; false shrinks it away and then leaves the superview.
    void disSelf(bool show);
    void closeSelf();
    void show();
    void close();
    // Whether one of the app's alerts is up: this class or its twin, on any shown window, not on
    // its way out. The system's alerts are not counted: one of the app's may wait behind them.
    static bool isAnyAlertUp();
    void setTransformForCurrentOrientation(bool animated);
    void deviceOrientationDidChange(base::Notification const& notification);

    double contentViewHeight() const { return m_contentViewHeight; }
    std::shared_ptr<ui::View> const& contentView() const { return m_contentView; }
    std::shared_ptr<ui::Label> const& titleLabel() const { return m_titleLabel; }
    std::shared_ptr<ui::View> const& bottomContainer() const { return m_bottomContainer; }
    std::shared_ptr<ui::View> const& noMoreTipContainer() const { return m_noMoreTipContainer; }
    std::shared_ptr<ui::Button> checkBtn() const { return m_checkBtn.lock(); }
    std::shared_ptr<ui::Label> detailLabel() const { return m_detailLabel.lock(); }
    std::shared_ptr<EFAlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<EFAlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    base::Array const& buttonArray() const { return m_buttonArray; }
    void setButtonArray(base::Array buttons) { m_buttonArray = std::move(buttons); }

protected:
    // What sets the app's two alerts apart.
    struct Look {
        double cardWidth = 280;
        std::uint32_t titleColor = 0x444444;
        bool centresDetail = false;
        // From system 8 on the alert neither turns nor swaps its sides.
        bool staysUprightFromSystem8 = true;
    };
    virtual Look look() const { return {}; }
    virtual std::shared_ptr<ui::Window> hostWindow() const;
    // Called once the card exists, before anything is put on it, and when its size is known.
    virtual void contentViewCreated(ui::View&) { }
    virtual void contentViewSized(ui::Rect) { }

private:
    bool staysUpright() const;
    void addSeparator(ui::Rect frame);
    std::shared_ptr<ui::Button> makeButton(std::string const& title, int index, ui::Rect frame);

    double m_contentViewHeight = 0;
    std::shared_ptr<ui::View> m_contentView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::View> m_bottomContainer;
    std::shared_ptr<ui::View> m_noMoreTipContainer;
    std::weak_ptr<ui::Button> m_checkBtn;
    std::weak_ptr<ui::Label> m_detailLabel;
    std::weak_ptr<EFAlertViewDelegate> m_delegate;
    base::Array m_buttonArray;
};

} // namespace app
