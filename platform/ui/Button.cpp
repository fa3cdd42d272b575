/*
 * Implements a button whose title, title colour, picture and background are chosen per control
 * state. Setters store values in maps keyed by state, and refresh copies the values for the
 * current state into the three subviews made in initWithFrame; lookUp falls back to the Normal
 * entry. State changes go through refresh as well, which only marks layout as needed.
 * layoutSubviews then places the parts, measuring the image and title the same way sizeThatFits
 * does.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

// An empty optional removes the state's entry, so later lookups fall back to the Normal value
// instead of finding an empty one.
template<typename T>
void setOrErase(std::map<unsigned, T>& values, unsigned state, std::optional<T> value)
{
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
}

// The colour of titles nobody chose: the tint for system buttons, white otherwise.
Color defaultTitleColor(ButtonType type)
{
    return type == ButtonType::Custom ? Color::whiteColor() : Color::rgba(0, 122 / 255.0, 1);
}

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type, Rect frame)
{
    // The type is stored before initWithFrame, so the refresh made there already picks the right
    // default title colour.
    auto button = base::allocate<Button>();
    button->m_type = type;
    button->initWithFrame(frame);
    return button;
}

void Button::initWithFrame(Rect frame)
{
    Control::initWithFrame(frame);
    setOpaque(false);
    m_backgroundView = ImageView::create();
    m_imageView = ImageView::create();
    m_titleLabel = Label::create();
    m_titleLabel->setFont(Font::systemFont(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    // The order of insertion puts the background at the back, then the image, with the title label
    // on top.
    addSubview(m_backgroundView);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    refresh();
}

void Button::setTitle(std::optional<std::string> title, unsigned state)
{
    setOrErase(m_titles, state, std::move(title));
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const
{
    auto title = lookUp(m_titles, state);
    // Copies the found title out; a null pointer from lookUp means neither this state nor Normal
    // has one.
    return title ? std::optional(*title) : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state)
{
    setOrErase(m_titleColors, state, color);
    refresh();
}

std::optional<Color> Button::titleColorForState(unsigned state) const
{
    auto color = lookUp(m_titleColors, state);
    return color ? std::optional(*color) : std::nullopt;
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state)
{
    // A null image is passed as an empty optional, which erases the state's entry rather than
    // storing null.
    setOrErase(m_images, state, image ? std::optional(std::move(image)) : std::nullopt);
    refresh();
}

std::shared_ptr<Image> Button::imageForState(unsigned state) const
{
    auto image = lookUp(m_images, state);
    return image ? *image : nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state)
{
    setOrErase(m_backgroundImages, state, image ? std::optional(std::move(image)) : std::nullopt);
    refresh();
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const
{
    auto image = lookUp(m_backgroundImages, state);
    return image ? *image : nullptr;
}

void Button::setContentEdgeInsets(EdgeInsets insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets)
{
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets)
{
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::stateDidChange()
{
    refresh();
}

void Button::refresh()
{
    // A missing title shows as empty text, and a missing colour falls back to the default for the
    // button type.
    m_titleLabel->setText(currentTitle().value_or(""));
    m_titleLabel->setTextColor(currentTitleColor().value_or(defaultTitleColor(m_type)));
    m_imageView->setImage(currentImage());
    m_backgroundView->setImage(currentBackgroundImage());
    setNeedsLayout();
}

Size Button::imageSize() const
{
    auto image = currentImage();
    return image ? image->size() : Size {};
}

// The offered size is ignored: width is the insets plus the image and title side by side, and
// height is the insets plus the taller of the two. For example, insets of 5 all round with a 20x20
// image and a 40x18 title give 70x30.
Size Button::sizeThatFits(Size) const
{
    Size image = imageSize();
    Size title = m_titleLabel->sizeThatFits({});
    return { m_contentInsets.left + m_contentInsets.right + image.width + title.width,
        m_contentInsets.top + m_contentInsets.bottom + std::max(image.height, title.height) };
}

// Leaves out the three built-in subviews, so a dump lists only views that callers added.
std::vector<std::shared_ptr<View>> Button::subviewsForDump() const
{
    std::vector<std::shared_ptr<View>> added;
    for (auto const& subview : subviews()) {
        if (subview != m_backgroundView && subview != m_imageView && subview != m_titleLabel)
            added.push_back(subview);
    }
    return added;
}

void Button::layoutSubviews()
{
    m_backgroundView->setFrame(bounds());
    Rect content = bounds().insetBy(m_contentInsets);
    Size image = imageSize();
    Size title = m_titleLabel->sizeThatFits({});
    // The title is clipped to the room the content area leaves after the image, and never goes
    // below 0. For example, a content width of 100, an image width of 20 and a title width of 120
    // give 80. Fill alignment then stretches the title to exactly that room.
    title.width = std::max(0.0, std::min(title.width, content.width() - image.width));
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill)
        title.width = std::max(0.0, content.width() - image.width);
    double total = image.width + title.width;
    double x = content.x();
    // Any alignment other than Center or Right keeps x at the content's left edge.
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Center)
        x += (content.width() - total) / 2;
    else if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right)
        x = content.maxX() - total;
    // Top and Fill pin a part to the content's top, Bottom pins it to the content's bottom, and
    // Center splits the spare height evenly. Each part is aligned by its own height.
    auto top = [&](double height) {
        switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top:
        case ContentVerticalAlignment::Fill:
            return content.y();
        case ContentVerticalAlignment::Bottom:
            return content.maxY() - height;
        case ContentVerticalAlignment::Center:
            break;
        }
        return content.y() + (content.height() - height) / 2;
    };
    // Edge insets move each part by the difference of its opposite insets.
    auto moved = [](Rect r, EdgeInsets e) { return r.offsetBy(e.left - e.right, e.top - e.bottom); };
    // For example, image insets with left 4 and right 0 shift the image 4 points right. The title
    // starts right after the image's unshifted frame, so image insets never move the title.
    m_imageView->setFrame(moved({ x, top(image.height), image.width, image.height }, m_imageInsets));
    m_titleLabel->setFrame(moved({ x + image.width, top(title.height), title.width, title.height }, m_titleInsets));
}

} // namespace ui
