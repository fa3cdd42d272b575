#pragma once

#include "app/views/list/VelmoBaseCell.h"
#include "app/views/list/VelmoMenuScrollView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGesture.h"

#include <memory>

namespace app {

// Posted (with any object) to close the options of every swipe-options cell.
inline constexpr char const* VelmoMenuCellShouldHideMenuNotification = "VelmoMenuCellShouldHideMenuNotification";

class VelmoMenuCell;

class VelmoMenuCellDelegate {
public:
    virtual ~VelmoMenuCellDelegate() = default;
    virtual void cellDidShowMenu(VelmoMenuCell& cell, bool shown) = 0;
    virtual void cellDidSelectFavorite(VelmoMenuCell& cell) = 0;
    virtual void cellDidSelect(VelmoMenuCell& cell) = 0;
};

// A list cell whose content slides left under the finger and uncovers an option button of
// menuWidth at its right edge. The menu opens (once told to the delegate) when the content
// reaches menuWidth and closes when it comes back to zero; a release past menuWidth keeps it
// open, any other release closes it. A finger that goes down on the closed content selects the
// row, and lifting it there tells the delegate; one that wanders off (a drag the pan doesn't
// take, such as one to the right) is no tap and selects nothing. The views are held weakly: the
// view tree owns them. Main thread only.
class VelmoMenuCell : public VelmoBaseCell
    , public ui::ScrollViewDelegate {
    BASE_CLASS(VelmoMenuCell)
public:
    static constexpr double menuWidth = 74;
    static constexpr double rowHeight = 99;

    ~VelmoMenuCell() override;
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void awakeFromNib() override;

    // Subclasses dress the option button here; run after building and at every layout.
    virtual void resetMenuButton() { }
    void resetContentView();
    void cellDidSelect();
    void gestureAction(ui::GestureRecognizer& recognizer);
    void hideMenuOptions();
    // Slides the content back over the option button, animated, leaving the row's selection as
    // it is. Kept for a delete option; nothing in the app calls it.
    void userPressedDeleteButton();
    void userPressedFavoriteButton();
    // A picture of the cell's size filled with the colour (a background for an option button).
    // Nothing in the app calls it.
    std::shared_ptr<ui::Image> buttonImageWithColor(ui::Color const& color) const;

    void layoutSubviews() override;
    void prepareForReuse() override;
    void setEditing(bool editing, bool animated = false) override;
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& target) override;

    std::shared_ptr<VelmoMenuCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VelmoMenuCellDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ui::Button> menuButton1() const { return m_menuButton1.lock(); }
    std::shared_ptr<VelmoMenuScrollView> scrollView() const { return m_scrollView.lock(); }
    std::shared_ptr<ui::View> scrollViewContentView() const { return m_scrollViewContentView.lock(); }
    std::shared_ptr<ui::View> scrollViewButtonView() const { return m_scrollViewButtonView.lock(); }
    bool isShowingMenu() const { return m_isShowingMenu; }

    // How far a finger may wander between going down and lifting for the touch to stay a tap.
    static constexpr double tapSlop = 10;

private:
    void touchesReported(ui::Touches const& touches, int phase);

    std::weak_ptr<VelmoMenuCellDelegate> m_delegate;
    std::weak_ptr<ui::Button> m_menuButton1;
    std::weak_ptr<VelmoMenuScrollView> m_scrollView;
    std::weak_ptr<ui::View> m_scrollViewContentView;
    std::weak_ptr<ui::View> m_scrollViewButtonView;
    bool m_isShowingMenu = false;
    // Where the finger went down, in the cell.
    ui::Point m_touchStart;
    std::optional<base::NotificationCenter::Token> m_hideToken;
};

} // namespace app
