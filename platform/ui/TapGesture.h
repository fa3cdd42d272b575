#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises taps (discrete: fire() runs the actions once with state Ended).
class TapGesture : public GestureRecognizer {
    BASE_CLASS(TapGesture)
public:
    static std::shared_ptr<TapGesture> create() { return std::make_shared<TapGesture>(); }
    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = taps; }
    int numberOfTouchesRequired() const { return m_touches; }
    void setNumberOfTouchesRequired(int touches) { m_touches = touches; }

private:
    int m_taps = 1;
    int m_touches = 1;
};

} // namespace ui
