/*
 * Declares the button's per-state storage: four maps keyed by the control's unsigned state, read
 * for the current state through the current accessors and the lookUp fallback. Insets and the
 * three subview handles are plain members that layout and refresh read.
 */
#pragma once

#include "platform/ui/Control.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

class Image;
class ImageView;
class Label;

enum class ButtonType { Custom,
    System,
    DetailDisclosure,
    InfoLight,
    InfoDark,
    ContactAdd };

// A control showing a title and pictures per state. Values not set for a state fall back to
// those of the normal state; the title label and image views follow the current state. The
// background picture fills the bounds; picture and title sit side by side in the content area.
class Button : public Control {
    BASE_CLASS(Button)
public:
    // The type can only be set here, since the class has no setter for it.
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, Rect frame = {});
    void initWithFrame(Rect frame) override;
    ButtonType buttonType() const { return m_type; }

    // Passing nullopt clears the state's title, so that state falls back to the Normal title.
    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    std::optional<Color> titleColorForState(unsigned state) const;
    // A null image clears the state's entry in the same way.
    void setImage(std::shared_ptr<Image> image, unsigned state);
    std::shared_ptr<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<Color> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // This is the button's own label: refresh overwrites its text and colour, but its font can be
    // set directly, as BarItem does for the Done style.
    std::shared_ptr<Label> const& titleLabel() const { return m_titleLabel; }
    std::shared_ptr<ImageView> const& imageView() const { return m_imageView; }
    std::shared_ptr<ImageView> const& backgroundImageView() const { return m_backgroundView; }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(EdgeInsets insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(EdgeInsets insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(EdgeInsets insets);
    bool adjustsImageWhenHighlighted() const { return m_adjustsImage; }
    void setAdjustsImageWhenHighlighted(bool on) { m_adjustsImage = on; }
    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool on) { m_showsTouch = on; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    // Reports the title for the current state, or nothing when neither that state nor Normal has
    // one.
    std::optional<std::string> displayedText() const override { return currentTitle(); }
    std::vector<std::shared_ptr<View>> subviewsForDump() const override;

protected:
    // Refreshes so the subviews show the values for the new state.
    void stateDidChange() override;

private:
    // Tries the exact state first, then Normal, and returns null if both are missing. The pointer
    // refers into the map and stays valid only until that map changes. For example, with a title
    // set only for Normal, a lookup for Highlighted returns the Normal title.
    template<typename T>
    static T const* lookUp(std::map<unsigned, T> const& values, unsigned state)
    {
        if (auto it = values.find(state); it != values.end())
            return &it->second;
        if (auto it = values.find(ControlState::Normal); it != values.end())
            return &it->second;
        return nullptr;
    }
    void refresh();
    Size imageSize() const;

    ButtonType m_type = ButtonType::Custom;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, std::shared_ptr<Image>> m_images;
    std::map<unsigned, std::shared_ptr<Image>> m_backgroundImages;
    // Created in initWithFrame, so they are non-null afterwards; refresh and layout use them
    // without checks.
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<ImageView> m_backgroundView;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_adjustsImage = true;
    bool m_showsTouch = false;
};

} // namespace ui
