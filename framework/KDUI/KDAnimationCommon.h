#pragma once

#include <memory>

namespace ui {
class View;
}

namespace kd {

// Two ways to run a half-second transition on a view, chosen by type number. Stateless.
// Main thread only.
class KDAnimationCommon {
public:
    // A view transition named "animationID", ease-in-out: 1 curl up, 2 curl down, 3 flip from
    // the left, any other flip from the right.
    static void setAnimation(std::shared_ptr<ui::View> const& view, int type);
    // A layer transition under the key "animation": 5 fade, 6 push, 7 reveal, 8 move in, 10 to 14
    // the platform's named effects, any other "cube"; typeID 0 from the left, 1 from the bottom,
    // 3 from the top, any other from the right.
    static void setTranAnimation(std::shared_ptr<ui::View> const& view, int type, int typeID);
};

} // namespace kd
