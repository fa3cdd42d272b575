#pragma once

namespace ui {

// What a view tells the controller that owns it (see View::setController): its moves between
// superviews and its layout passes.
class ViewOwner {
public:
    virtual ~ViewOwner() = default;
    virtual void ownedViewDidMoveToSuperview() { }
    virtual void ownedViewWillLayoutSubviews() { }
    virtual void ownedViewDidLayoutSubviews() { }
};

} // namespace ui
