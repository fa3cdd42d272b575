#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises a finger held still (continuous: Began once the press is long enough, Ended when the
// finger lifts). Input::longPress drives it.
class LongPressGesture : public GestureRecognizer {
    BASE_CLASS(LongPressGesture)
public:
    static std::shared_ptr<LongPressGesture> create() { return std::make_shared<LongPressGesture>(); }
    double minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(double seconds) { m_duration = seconds; }

protected:
    bool isContinuous() const override { return true; }

private:
    double m_duration = 0.5;
};

} // namespace ui
