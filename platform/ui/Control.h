#pragma once

#include "platform/ui/TargetActions.h"
#include "platform/ui/View.h"

namespace ui {

// Bits of Control::state().
namespace ControlState {
enum : unsigned { Normal = 0,
    Highlighted = 1,
    Disabled = 2,
    Selected = 4 };
}

// Bits of the events a control sends to its targets.
namespace ControlEvent {
enum : unsigned { TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0xF0000u,
    AllEvents = 0xFFFFFFFFu };
}

enum class ContentHorizontalAlignment { Center,
    Left,
    Right,
    Fill };
enum class ContentVerticalAlignment { Center,
    Top,
    Bottom,
    Fill };

// A view that turns touches into events sent to target-action pairs: touch-down highlights,
// lifting the finger inside sends touch-up-inside. A disabled control hands its touches on to
// the next responder. Main thread only.
class Control : public View {
    BASE_CLASS(Control)
public:
    using Action = TargetActions<Control>::Action;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    unsigned state() const;
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontal; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return m_vertical; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    void addTarget(std::shared_ptr<base::Object> const& target, Action action, unsigned events)
    {
        m_actions.add(target, std::move(action), events);
    }
    template<typename T, typename M>
    void addTarget(std::shared_ptr<T> const& target, M method, unsigned events)
    {
        m_actions.add(target, method, events);
    }
    // A null target removes every action for those events; events 0 means all of them.
    void removeTarget(base::Object const* target, unsigned events = 0) { m_actions.remove(target, events); }
    bool hasActions(unsigned events) const { return m_actions.has(events); }
    // Runs the actions registered for any of `events`, in the order they were added.
    virtual void sendActions(unsigned events);

    // A finger pressed and lifted inside (touch-down then touch-up-inside); nothing when disabled.
    void tap();

    void touchesBegan(Touches const& touches, Event const& event) override;
    void touchesMoved(Touches const& touches, Event const& event) override;
    void touchesEnded(Touches const& touches, Event const& event) override;
    void touchesCancelled(Touches const& touches, Event const& event) override;

protected:
    // After enabled, selected or highlighted changed.
    virtual void stateDidChange() { }
    // The finger was lifted; the default sends touch-up-inside or touch-up-outside.
    virtual void endTracking(bool inside);

private:
    bool touchInside(Touches const& touches) const;

    TargetActions<Control> m_actions;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    ContentHorizontalAlignment m_horizontal = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment m_vertical = ContentVerticalAlignment::Center;
};

} // namespace ui
