/*
 * Shared helpers for the refresh header and footer: label colour, localized strings, the
 * last-update line and its storage in the user defaults, the arrow layer, and layer transactions
 * that either suppress or time the arrow's animation. placeArrowForPad combines the text
 * measurement with withoutAnimation to centre the arrow and text on a tablet.
 */
#include "framework/KDUI/RefreshViewSupport.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"

namespace kd::refresh {

namespace {

// The tablet centring leaves this much room beside the text for the arrow and its gap.
constexpr double padArrowRoom = 60;
constexpr ui::Size padTextConstraint { 200, 300 };

} // namespace

ui::Color labelGrey()
{
    return ui::Color::rgba(0.6, 0.6, 0.6, 1.0);
}

std::string localized(std::string const& key)
{
    auto bundle = base::Bundle::main();
    // Without a main bundle the key itself is returned as the text.
    if (!bundle)
        return key;
    return bundle->localizedString(key, "", "");
}

void showLastUpdated(ui::Label* label, std::optional<base::Date> date, std::string const& key)
{
    if (!date) {
        if (label)
            label->setText("");
        return;
    }
    if (label)
        label->setText("最后更新: " + base::DateFormatter("MM/dd hh:mm").format(*date));
    auto& defaults = base::UserDefaults::standard();
    // The stored value is the label's text just set, so the full "最后更新: …" line is saved, not the
    // bare date.
    defaults.set(key, label ? base::Value(label->text()) : base::Value());
    defaults.synchronize();
}

std::shared_ptr<ui::Layer> makeArrowLayer(ui::Rect frame, std::string const& pictureUrl)
{
    auto layer = ui::Layer::create();
    layer->setFrame(frame);
    layer->setContentsGravity(ui::ContentsGravity::ResizeAspect);
    layer->setContents(KDURLCache::sharedCache()->imageForURL(pictureUrl));
    // Matching the screen's scale lets the picture render at the device's pixel density.
    layer->setContentsScale(ui::Screen::main().scale());
    return layer;
}

void withoutAnimation(std::function<void()> const& changes)
{
    ui::Transaction::begin();
    // With actions disabled, property changes made in `changes` take effect at once instead of
    // animating implicitly.
    ui::Transaction::setDisableActions(true);
    changes();
    ui::Transaction::commit();
}

void turningArrow(std::function<void()> const& changes)
{
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(arrowTurnDuration);
    changes();
    ui::Transaction::commit();
}

void placeArrowForPad(double width, ui::Label const& statusLabel, ui::Layer& arrow, ui::View* spinner)
{
    auto textMetrics = ui::TextMetrics::shared().measure(statusLabel.text(), statusLabel.font(), padTextConstraint, ui::LineBreakMode::WordWrap);
    // The arrow, its room and the text are centred as one block; e.g. width 320, text 100 wide,
    // arrow 30 wide gives x = (320 - 190) / 2 = 65, and the spinner goes to 55.
    double x = (width - (textMetrics.width + padArrowRoom + arrow.frame().width())) / 2;
    withoutAnimation([&] {
        auto frame = arrow.frame();
        arrow.setFrame({ x, frame.minY(), frame.width(), frame.height() });
    });
    if (spinner) {
        auto frame = spinner->frame();
        spinner->setFrame({ x - 10, frame.minY(), frame.width(), frame.height() });
    }
}

} // namespace kd::refresh
