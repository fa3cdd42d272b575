/*
 * Lays out a tab bar button with its picture centred at the top and its title centred at the
 * bottom.
 */
#include "framework/KDUI/KDTabButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace kd {

void KDTabButton::initWithFrame(ui::Rect frame)
{
    Button::initWithFrame(frame);
    // Titles use the 12-point system font, left-aligned, so the frame set in layoutSubviews places
    // them.
    titleLabel()->setFont(ui::Font::systemFont(12));
    titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
}

void KDTabButton::layoutSubviews()
{
    Button::layoutSubviews();
    auto const size = bounds().size;
    auto image = currentImage();
    ui::Size const picture = image ? image->size() : ui::Size {};
    // A button without an image gets a zero-size picture at the top centre. Example: a 64-wide
    // button with a 30-wide picture puts the picture at x 17.
    imageView()->setFrame({ (size.width - picture.width) / 2, 0, picture.width, picture.height });

    auto const& label = titleLabel();
    auto const title = ui::TextMetrics::shared().measure(currentTitle().value_or(""), label->font(),
        { size.width, label->frame().height() }, label->lineBreakMode());
    // NOTE: the title keeps the picture's width, however long it is.
    label->setFrame({ (size.width - title.width) / 2, size.height - title.height, picture.width, title.height });
}

} // namespace kd
