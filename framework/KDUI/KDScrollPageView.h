#pragma once

#include "platform/ui/ScrollView.h"

namespace kd {

// The paging scroll view of KDScrollPageController. With enableDragToRight off it refuses a pan
// that would pull past either end, leaving it to other recognisers (a drag-back navigation, a
// surrounding pager). Owned by its controller's view; main thread only.
class KDScrollPageView : public ui::ScrollView {
    BASE_CLASS(KDScrollPageView)
public:
    void initWithFrame(ui::Rect frame) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    bool enableDragToRight() const { return m_enableDragToRight; }
    void setEnableDragToRight(bool on) { m_enableDragToRight = on; }

private:
    bool m_enableDragToRight = true;
};

} // namespace kd
