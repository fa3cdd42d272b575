#pragma once

namespace kd {

// A message view on screen that others may tell to go away, such as the no-network banner,
// which the network manager closes when the network comes back. Main thread only.
class KDDismissibleMessageView {
public:
    virtual ~KDDismissibleMessageView() = default;
    // Takes the view off the screen (animated as the view sees fit).
    virtual void dismissMessageView() = 0;
};

} // namespace kd
