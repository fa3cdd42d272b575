#pragma once

#include "framework/KDUI/KDSearchBarDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}

namespace kd {

// The in-house search bar: a white text field with a search icon on its left and a "取消"
// button that slides in from the right edge 0.1 s after editing begins (over 0.3 s, the field
// narrowing) and slides out again after a cancel. It reports to its screen's delegate first,
// then to its searchDisplayDelegate (a KDSearchDisplayController when one is attached); both are
// held weakly. While a slide is pending or running no other starts. Owns its field and button as
// subviews; main thread only.
class KDSearchBar : public ui::View
    , public ui::TextFieldDelegate {
    BASE_CLASS(KDSearchBar)
public:
    static constexpr double cancelDelay = 0.1;
    static constexpr double slideDuration = 0.3;

    static std::shared_ptr<KDSearchBar> create(ui::Rect frame = {}) { return make<KDSearchBar>(frame); }
    ~KDSearchBar() override;
    void initWithFrame(ui::Rect frame) override;
    // Made from an interface file: the platform's reading, then the same set-up.
    void decode(base::KeyedUnarchiver& unarchiver) override;

    void layoutSubviews() override;
    // The animated step: only the cancel button's x and the field's width change.
    void layoutSearchBar();
    // true: layoutCancelButton; false: layoutSearchBar at once.
    void layoutCancelButton(bool animated);
    // Starts the slide 0.1 s later unless one is pending or layout is held back.
    void layoutCancelButton();
    void animateTextField();

    bool textFieldShouldBeginEditing(ui::TextField&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textFieldShouldEndEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, base::Range range, std::string const& text) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void searchBarSearchButtonClicked() { }

    void handleCancelAction();
    // The cancel, without telling the delegates.
    void cancelAction();
    void handleBookmarkAction();

    bool needShowCancelButton() const { return m_needShowCancelButton; }
    void setNeedShowCancelButton(bool on) { m_needShowCancelButton = on; }
    bool pNeedLayoutSubviews() const { return m_pNeedLayoutSubviews; }
    void setPNeedLayoutSubviews(bool on) { m_pNeedLayoutSubviews = on; }
    bool isAnimating() const { return m_isAnimating; }
    bool showCancelButton() const { return m_showCancelButton; }
    std::shared_ptr<ui::TextField> searchTextField() const { return m_searchTextField.lock(); }
    std::shared_ptr<ui::Button> cancelButton() const { return m_cancelButton.lock(); }
    std::shared_ptr<KDSearchBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDSearchBarDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<KDSearchBarDelegate> searchDisplayDelegate() const { return m_searchDisplayDelegate.lock(); }
    void setSearchDisplayDelegate(std::weak_ptr<KDSearchBarDelegate> delegate) { m_searchDisplayDelegate = std::move(delegate); }
    double horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(double padding) { m_horizontalPadding = padding; }
    double verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(double padding) { m_verticalPadding = padding; }
    double cancelButtonWidth() const { return m_cancelButtonWidth; }
    void setCancelButtonWidth(double width) { m_cancelButtonWidth = width; }

private:
    void initData();
    void textFieldTextDidChange();
    double cancelX() const;
    template<typename F>
    void notice(F const& tell);

    bool m_needShowCancelButton = false;
    bool m_pNeedLayoutSubviews = true;
    bool m_isAnimating = false;
    bool m_showCancelButton = false;
    std::weak_ptr<ui::TextField> m_searchTextField;
    std::weak_ptr<ui::Button> m_cancelButton;
    std::weak_ptr<KDSearchBarDelegate> m_delegate;
    std::weak_ptr<KDSearchBarDelegate> m_searchDisplayDelegate;
    double m_horizontalPadding = 8;
    double m_verticalPadding = 8;
    double m_cancelButtonWidth = 70;
};

} // namespace kd
