#pragma once

namespace ui {

// What a view tells the controller that owns it (see View::setController): its moves between
// superviews (before the move, with the superview it is going to, or null when it is removed;
// then after it) and its layout passes.
class View;
class ViewOwner {
public:
    virtual ~ViewOwner() = default;
    virtual void ownedViewWillMoveToSuperview(View const* /*superview*/) { }
    virtual void ownedViewDidMoveToSuperview() { }
    virtual void ownedViewWillLayoutSubviews() { }
    virtual void ownedViewDidLayoutSubviews() { }
};

} // namespace ui
