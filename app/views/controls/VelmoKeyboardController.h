#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace base {
struct Notification;
}

namespace ui {
class Toolbar;
class View;
}

namespace app {

// Moves one view up out of the keyboard's way while the keyboard shows (its top edge to
// y = -offset) and back to where it was when the keyboard hides, each with the keyboard's own
// animation duration; notifications in the wrong state are ignored, so a view moves once per
// show. Also makes an accessory toolbar whose one button hides the keyboard. The screen owns the
// controller for its life; the view is held weakly. Main thread only.
class VelmoKeyboardController : public base::Object {
    BASE_CLASS(VelmoKeyboardController)
public:
    static std::shared_ptr<VelmoKeyboardController> create(std::shared_ptr<ui::View> const& view, float offset);
    ~VelmoKeyboardController() override;
    // Stores the view and the offset and observes the keyboard's will-show and will-hide.
    void initWithView(std::shared_ptr<ui::View> const& view, float offset);

    void keyboardWillShow(base::Notification const& notification);
    void keyboardWillHide(base::Notification const& notification);
    // Moves the view up by `offset` more while the keyboard is shown.
    void addOffset(float offset, float duration);
    // Resigns whatever field inside the view is editing.
    void hideKeyboard();
    // The toolbar with its "隐藏" button, made on the first call.
    std::shared_ptr<ui::Toolbar> getAccessoryView();

    std::shared_ptr<ui::View> view() const { return m_view.lock(); }
    void setView(std::weak_ptr<ui::View> view) { m_view = std::move(view); }
    float offset() const { return m_offset; }
    void setOffset(float offset) { m_offset = offset; }
    bool keyboardDisplayed() const { return m_keyboardDisplayed; }
    void setKeyboardDisplayed(bool displayed) { m_keyboardDisplayed = displayed; }
    std::shared_ptr<ui::Toolbar> const& toolbar() const { return m_toolbar; }
    void setToolbar(std::shared_ptr<ui::Toolbar> toolbar) { m_toolbar = std::move(toolbar); }
    float viewOriginY() const { return m_viewOriginY; }
    void setViewOriginY(float y) { m_viewOriginY = y; }

private:
    std::weak_ptr<ui::View> m_view;
    float m_offset = 0;
    bool m_keyboardDisplayed = false;
    std::shared_ptr<ui::Toolbar> m_toolbar;
    float m_viewOriginY = 0;
};

} // namespace app
