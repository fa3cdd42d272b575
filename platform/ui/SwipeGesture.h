/*
 * A discrete gesture recognizer that keeps the set of swipe directions it accepts as a bitmask;
 * create() stores the chosen mask, which is Right by default.
 */
#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

namespace SwipeDirection {
// Each value is a power of two, so directions combine with |. For example, Left | Up is 6.
enum : unsigned { Right = 1,
    Left = 2,
    Up = 4,
    Down = 8 };
}

// Recognises a swipe in one of its directions (discrete).
class SwipeGesture : public GestureRecognizer {
    BASE_CLASS(SwipeGesture)
public:
    static std::shared_ptr<SwipeGesture> create(unsigned direction = SwipeDirection::Right)
    {
        auto gesture = std::make_shared<SwipeGesture>();
        gesture->setDirection(direction);
        return gesture;
    }
    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }

private:
    unsigned m_direction = SwipeDirection::Right;
};

} // namespace ui
