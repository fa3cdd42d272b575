/*
 * Sets the grey-to-orange look, and replaces the base layout to pin the title to the left and the
 * picture to the right.
 */
#include "app/views/buttons/VelmoRightArrowButton.h"

#include "app/views/buttons/VelmoButtonLooks.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

constexpr double titleInset = 10;
constexpr double pictureInset = 5;

} // namespace

void VelmoRightArrowButton::resetButtonStyle()
{
    // No selected background and no normal title colour are set; only the highlighted title turns
    // white.
    applyButtonLook(*this,
        { "bundle://v6_common_border_button_bg.png", "bundle://v6_common_border_button_orange_bg.png", nullptr, 0,
            /*whiteTitleWhenSelected=*/false });
}

void VelmoRightArrowButton::layoutSubviews()
{
    // The base layout runs first, and then the title and picture frames are replaced.
    ui::Button::layoutSubviews();
    auto size = bounds().size;
    auto const& title = *titleLabel();
    // Measured with a zero width and the label's current height as the constraint, so the title
    // frame takes the text's own size.
    auto text = ui::TextMetrics::shared().measure(title.text(), title.font(), { 0, title.bounds().height() }, title.lineBreakMode());
    titleLabel()->setFrame({ titleInset, (size.height - text.height) / 2, text.width, text.height });
    auto picture = imageView()->image() ? imageView()->image()->size() : ui::Size {};
    // No picture counts as zero size. Example: a 200 × 44 button with a 24 × 24 picture places it
    // at (171, 10).
    imageView()->setFrame({ size.width - picture.width - pictureInset, (size.height - picture.height) / 2, picture.width, picture.height });
}

} // namespace app
