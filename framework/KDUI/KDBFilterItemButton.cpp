/*
 * Builds a filter-bar button and places its title, picture and tag view according to its
 * filterButtonType. create adds the tag view right after construction. layoutSubviews first
 * centres the title and picture as one pair, then rearranges them with the tag icon leading for
 * type 6, and finally overrides positions for types 5, 4 and 2.
 */
#include "framework/KDUI/KDBFilterItemButton.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDBFilterBarArrowView.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

namespace kd {

std::shared_ptr<KDBFilterItemButton> KDBFilterItemButton::create()
{
    auto button = make<KDBFilterItemButton>();
    button->makeTagView();
    return button;
}

void KDBFilterItemButton::makeTagView()
{
    m_tagView = KDImageView::create();
    m_tagView->setUserInteractionEnabled(false);
    addSubview(m_tagView);
}

void KDBFilterItemButton::initWithFrame(ui::Rect frame)
{
    ui::Button::initWithFrame(frame);
    layer()->setMasksToBounds(true);
    titleLabel()->setFont(ui::Font::systemFont(titleFontSize));
    setContentMode(ui::ContentMode::ScaleToFill);
}

void KDBFilterItemButton::layoutSubviews()
{
    ui::Button::layoutSubviews();
    auto const& label = titleLabel();
    auto const& picture = imageView();
    double width = bounds().width();
    double height = bounds().height();

    ui::Size text;
    if (!label->text().empty()) {
        // Older systems measured with word wrapping whatever the label said.
        auto mode = isIOS7OrLater() ? label->lineBreakMode() : ui::LineBreakMode::WordWrap;
        text = ui::TextMetrics::shared().measure(label->text(), label->font(), { 320, 18 }, mode);
    }
    ui::Size image;
    if (auto const& shown = picture->image())
        image = { shown->size().width / 2, shown->size().height / 2 };

    // Title and picture are centred together with a 3-point gap between them: for width 100, text
    // 40 and image 20, x0 = (100 - 63) / 2 = 18.5, so the label starts at 18.5 and the picture at
    // 61.5.
    double x0 = (width - (text.width + image.width + 3)) / 2;
    label->setFrame({ x0, (height - text.height) / 2, text.width, text.height });
    picture->setFrame({ x0 + text.width + 3, (height - image.height) / 2, image.width, image.height });

    if (m_filterButtonType == 6 && m_tagView) {
        // Type 6 centres the whole group: a 20-point tag followed by a 4-point space (24 in all),
        // then the title, a 4-point gap and the picture.
        double x1 = (width - (text.width + 24 + 4 + image.width)) / 2;
        m_tagView->setFrame({ x1, (height - 20) / 2, 20, 20 });
        label->setFrame({ x1 + 24, (height - text.height) / 2, text.width, text.height });
        picture->setFrame({ label->frame().maxX() + 4, (height - image.height) / 2, image.width, image.height });
    } else if (m_tagView) {
        // Every other type gives the tag view a zero frame, so it takes no space and shows
        // nothing.
        m_tagView->setFrame({});
    }

    switch (m_filterButtonType) {
    case 5:
        // Type 5 uses a 40-point label slot ending 2 points from the right edge.
        label->setFrame({ width - 42, (height - text.height) / 2, 40, text.height });
        picture->setHidden(true);
        break;
    case 4:
        picture->setFrame({ width - 33, (height - 25) / 2, 25, 25 });
        label->setHidden(true);
        break;
    case 2: {
        picture->setFrame({ 10, (height - 20) / 2, 20, 20 });
        double x = picture->frame().maxX() + 3;
        // Short titles sit a little further right.
        if (base::utf16Length(label->text()) <= 2)
            x += 4;
        // The label stretches to the width minus 30 and truncates its tail, so long titles are cut
        // rather than overflowing.
        label->setFrame({ x, (height - text.height) / 2, width - 30, text.height });
        label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
        break;
    }
    default:
        break;
    }
}

} // namespace kd
