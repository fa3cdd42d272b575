#pragma once

#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace kd {

class KDBFilterItemButton;

// The description from which the filter bar builds one button; buttonType as
// KDBFilterItemButton's filterButtonType. The pictures are URLs read through the URL cache.
struct KDBFilterBarItem {
    std::optional<std::string> title;
    int buttonType = 1;
    // Shown while selected (types 2 to 4); for other types the highlighted picture.
    std::optional<std::string> selectedBigImg;
    // Shown while not selected (types 2 to 4).
    std::optional<std::string> normalBigImg;
};

// Told which button of the bar was chosen.
class OlvexFilterBarDelegate {
public:
    virtual ~OlvexFilterBarDelegate() = default;
    virtual void didFilterBarSelectIndex(int index) = 0;
};

// A horizontal bar of filter buttons for deal lists filtered by category. A tap selects exactly
// one button (the arrow of an arrow button turns up, a picture button shows its selected
// picture) and tells the delegate its index, also when the button was already selected. The
// bar can carry a float view just below its row of buttons, and turns category records into
// the names of their icons in the app bundle.
//
// The owner places the bar, turns on its user interaction (off, as for any image view), sets
// the delegate (held weakly) and calls addFloatView after setting topFloatView. The bar owns its
// buttons, separators and float view. Main thread only.
class KDBFilterBar : public ui::ImageView {
    BASE_CLASS(KDBFilterBar)
public:
    static std::shared_ptr<KDBFilterBar> create(ui::Rect frame = {}) { return make<KDBFilterBar>(frame); }
    void initWithFrame(ui::Rect frame) override;

    // The position of the button in the bar; -1 when it is not one of the bar's.
    int getButtonIndex(ui::Control const& button) const;
    // The action of every button: selects it and tells the delegate.
    void handlerButton(ui::Control& button);
    // Rebuilds the buttons and separators; an empty list changes nothing. The selected index is
    // kept as it was, even though no new button shows as selected.
    void setItems(std::vector<KDBFilterBarItem> const& items);
    // Selects the button at the index as a tap would (even one that cannot be tapped); any
    // other index clears the selection without telling the delegate.
    void setSelectedIndex(int index);
    // A title of 6 or more characters shows only its first 3.
    void setTitle(std::optional<std::string> const& title, int index);
    // For a picture button (types 2 to 4): its pictures' URLs; the normal picture changes at
    // the next selection.
    void setButtonImgUrl(std::optional<std::string> const& normalUrl, std::optional<std::string> const& selectedUrl, int index);
    std::optional<std::string> titleAtIndex(int index) const;
    void addFloatView();
    void layoutSubviews() override;

    // Icons of a category record (any record with catId, parentId, urlName, parentUrlName and
    // imagePathWhite, such as the app's category record).
    template<typename Category>
    static std::optional<std::string> findButtonUrl(Category const& category) { return buttonIconName(category.catId, category.parentId); }
    template<typename Category>
    static std::string fetchButtonUrl(Category const& category) { return bundleUrl(findButtonUrl(category), "@.png"); }
    template<typename Category>
    static std::string fetchButtonSelectedUrl(Category const& category) { return bundleUrl(findButtonUrl(category), "_selected.png"); }
    // Also stores the white icon's name in the record.
    template<typename Category>
    static std::optional<std::string> findWhiteTagUrl(Category& category)
    {
        auto const& key = category.parentUrlName ? category.parentUrlName : category.urlName;
        category.imagePathWhite = whiteIconName(key, category.imagePathWhite);
        return category.imagePathWhite;
    }
    template<typename Category>
    static std::string fetchWhiteTagUrl(Category& category) { return bundleUrl(findWhiteTagUrl(category), ".png"); }
    // The category's white icon in the tag view of the button at the index.
    template<typename Category>
    void imagePathSetAtIndex(int index, Category& category)
    {
        if (inRange(index))
            setTagUrl(index, fetchWhiteTagUrl(category));
    }

    std::shared_ptr<OlvexFilterBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<OlvexFilterBarDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ui::View> const& topFloatView() const { return m_topFloatView; }
    void setTopFloatView(std::shared_ptr<ui::View> view) { m_topFloatView = std::move(view); }
    int selectedIndex() const { return m_selectedIndex; }
    std::vector<std::shared_ptr<KDBFilterItemButton>> const& buttons() const { return m_buttonArray; }
    std::vector<std::shared_ptr<ui::ImageView>> const& separators() const { return m_sepArray; }

private:
    static std::optional<std::string> buttonIconName(std::optional<std::string> const& catId, std::optional<std::string> const& parentId);
    // The white icon for the key; `current` when the key is not known.
    static std::optional<std::string> whiteIconName(std::optional<std::string> const& key, std::optional<std::string> const& current);
    static std::string bundleUrl(std::optional<std::string> const& name, char const* suffix);
    bool inRange(int index) const { return index >= 0 && index < static_cast<int>(m_buttonArray.size()); }
    void setTagUrl(int index, std::string const& url);
    // Every button unselected, showing its picture for "not selected".
    void resetButtons();

    std::vector<std::shared_ptr<KDBFilterItemButton>> m_buttonArray;
    std::vector<std::shared_ptr<ui::ImageView>> m_sepArray;
    std::weak_ptr<OlvexFilterBarDelegate> m_delegate;
    int m_selectedIndex = -1;
    std::shared_ptr<ui::View> m_topFloatView;
};

} // namespace kd
