/*
 * Lays out and fills the QQ binding row: three stacked icon-and-name lines for the services one QQ
 * sign-in covers, plus one binding-state label. The views are made once and held weakly. Each
 * binding takes strong references to them, fills them from a VelmoShareBindQQItem by index, and
 * clears icons and names when the cell is reused.
 */
#include "app/share/bind/VelmoShareBindQQCell.h"

#include "app/share/bind/VelmoShareBindItem.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"

namespace app {

void VelmoShareBindQQCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBorderCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    // These are pointers to the weak members, so the loop below can assign the icon and name for
    // line i in place.
    std::weak_ptr<kd::KDImageView>* icons[] = { &m_imageView1, &m_imageView2, &m_imageView3 };
    std::weak_ptr<ui::Label>* names[] = { &m_label1, &m_label2, &m_label3 };
    for (int i = 0; i < 3; ++i) {
        // Lines are 42 apart: icons at y 9, 51 and 93, names at y 12, 54 and 96.
        auto icon = kd::KDImageView::create({ 15, 9.0 + 42 * i, 26, 26 });
        content.addSubview(icon);
        *icons[i] = icon;
        auto name = ui::Label::create({ 50, 12.0 + 42 * i, 120, 20 });
        content.addSubview(name);
        *names[i] = name;
    }
    // At y 56 the state label lines up with the middle name line.
    auto state = ui::Label::create({ 170, 56, 110, 20 });
    state->setTextAlignment(ui::TextAlignment::Right);
    content.addSubview(state);
    m_bindLabel = state;
}

void VelmoShareBindQQCell::setObject(base::Value const& object)
{
    VelmoBorderCell::setObject(object);
    auto item = object.objectAs<VelmoShareBindQQItem>();
    if (!item)
        return;
    // Both vectors are rebuilt on every binding and hold strong references until the next binding.
    m_imageViews = { imageView1(), imageView2(), imageView3() };
    m_labels = { label1(), label2(), label3() };
    for (auto const& label : m_labels) {
        label->setTextColor(ui::Color::hex(0x333333));
        label->setFont(ui::Font::systemFont(15));
    }
    bindLabel()->setTextColor(ui::Color::hex(0x333333));
    bindLabel()->setFont(ui::Font::systemFont(15));
    // With fewer than three names the remaining labels are blanked; names past the third are
    // ignored.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(i < item->leftTextArray.size() ? item->leftTextArray[i] : std::string());
    for (std::size_t i = 0; i < m_imageViews.size(); ++i) {
        m_imageViews[i]->setBackgroundColor(ui::Color::clear());
        // Any line without an image gets a null default image.
        m_imageViews[i]->setDefaultImage(i < item->images.size() ? kd::cachedImageForURL(item->images[i]) : nullptr);
    }
    bindLabel()->setText(item->rightText.value_or(""));
    setAccessoryType(ui::TableCellAccessory::DisclosureIndicator);
    setSelectionStyle(ui::TableCellSelectionStyle::Blue);
}

void VelmoShareBindQQCell::prepareForReuse()
{
    // The state label is not cleared here; the next setObject sets it.
    VelmoBorderCell::prepareForReuse();
    for (auto const& icon : { imageView1(), imageView2(), imageView3() })
        icon->unsetImage();
    for (auto const& label : { label1(), label2(), label3() })
        label->setText("");
}

} // namespace app
