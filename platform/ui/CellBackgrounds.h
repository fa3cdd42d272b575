#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class View;

// The background and selected-background views of a table or collection cell. Both sit behind
// the cell's other subviews (the background at the very back) and fill its bounds; the selected
// one shows only while the cell is selected or highlighted. Held by value by its cell, which
// shows its selection and lays out again after a change; main thread only.
class CellBackgrounds {
public:
    std::shared_ptr<View> const& backgroundView() const { return m_backgroundView; }
    std::shared_ptr<View> const& selectedBackgroundView() const { return m_selectedBackgroundView; }
    // Each takes the view it had out of `cell` and puts the new one in.
    void setBackgroundView(View& cell, std::shared_ptr<View> view);
    void setSelectedBackgroundView(View& cell, std::shared_ptr<View> view);

    void showSelection(bool on);
    void layout(Rect bounds);

private:
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
};

} // namespace ui
