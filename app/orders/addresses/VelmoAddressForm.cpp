/*
 * Builds and drives the address entry form. create makes the five rows through makeRow, which
 * writes each new text field into the member passed by reference, so the rows and the field
 * members are filled together. The getters trim each entry; validationMessage and saveFields build
 * on those trimmed values, while differsFrom compares the raw field texts. setEditable adds or
 * removes the region row's arrow image, finding it by tag so repeated calls do not stack arrows.
 */
#include "app/orders/addresses/VelmoAddressForm.h"

#include "app/orders/addresses/VelmoAddressListVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace app {

namespace {

// The region row's arrow, tagged after the region field.
constexpr int arrowTag = VelmoAddressForm::areaTag + 1000;

// Blanks of every kind go, the full-width and the no-break space too: a field of blanks is empty.
std::string trimmed(std::string const& text)
{
    return kd::trim(text);
}

} // namespace

std::shared_ptr<VelmoAddressForm> VelmoAddressForm::create(std::shared_ptr<ui::TextFieldDelegate> const& delegate,
    std::shared_ptr<ui::Toolbar> const& keyboardToolbar)
{
    auto form = std::shared_ptr<VelmoAddressForm>(new VelmoAddressForm());
    // The row order fixes the indexes: setEditable reads m_rows[3] as the region row, so
    // reordering this list moves the arrow to another row.
    form->m_rows = {
        form->makeRow("收货人姓名", nameTag, form->m_nameTextField, delegate, keyboardToolbar),
        form->makeRow("手机号码", phoneTag, form->m_phoneTextField, delegate, keyboardToolbar),
        form->makeRow("邮政编码", zipcodeTag, form->m_zipcodeTextField, delegate, keyboardToolbar),
        form->makeRow("所在地区", areaTag, form->m_provinceTextField, delegate, keyboardToolbar),
        form->makeRow("街道地址", streetTag, form->m_addressTextField, delegate, keyboardToolbar),
    };
    form->m_phoneTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    form->m_zipcodeTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    return form;
}

std::shared_ptr<ui::View> VelmoAddressForm::makeRow(char const* title, int tag, std::shared_ptr<ui::TextField>& field,
    std::shared_ptr<ui::TextFieldDelegate> const& delegate, std::shared_ptr<ui::Toolbar> const& keyboardToolbar)
{
    // The layout assumes a 320-point width: the title sits at x 12 and is 74 wide, and the field
    // starts at x 90.
    auto row = ui::View::create({ 0, 0, 320, rowHeight });
    auto label = ui::Label::create({ 12, 15, 74, 15 });
    label->setText(title);
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(kd::colorWithHex(0x666666));
    label->setBackgroundColor(ui::Color::clear());
    row->addSubview(label);
    // Assigning through the reference is what sets the form's member field for this row.
    field = ui::TextField::create({ 90, 12, 200, 22 });
    field->setTag(tag);
    field->setFont(ui::Font::systemFont(14));
    field->setTextColor(kd::colorWithHex(0x333333));
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setEnablesReturnKeyAutomatically(true);
    field->setDelegate(delegate);
    field->setInputAccessoryView(keyboardToolbar);
    row->addSubview(field);
    return row;
}

std::vector<std::shared_ptr<ui::TextField>> VelmoAddressForm::fields() const
{
    return { m_nameTextField, m_phoneTextField, m_zipcodeTextField, m_provinceTextField, m_addressTextField };
}

void VelmoAddressForm::showAddress(VelmoAddressListVo const& address)
{
    if (!address.receiverName.empty())
        m_nameTextField->setText(address.receiverName);
    if (!address.mobile.empty())
        m_phoneTextField->setText(address.mobile);
    if (!address.address.empty())
        m_addressTextField->setText(address.address);
    if (!address.postCode.empty())
        m_zipcodeTextField->setText(address.postCode);
    // The region appears only when a province name exists; the names join without a separator, so
    // "A", "B" and "C" show as "ABC". An empty entry leaves the field's earlier text in place.
    if (!address.provinceName.empty())
        m_provinceTextField->setText(address.provinceName + address.cityName + address.countyName);
}

void VelmoAddressForm::setEditable(bool editable)
{
    for (auto const& field : fields())
        field->setEnabled(editable);
    // The street field is only unhidden here; turning editing off does not hide it.
    if (editable)
        m_addressTextField->setHidden(false);
    // The region row's arrow shows while the form can be edited.
    auto const& areaRow = m_rows[3];
    // Looking the arrow up first keeps at most one arrow on the row across repeated calls.
    auto arrow = areaRow->viewWithTag(arrowTag);
    if (editable && !arrow) {
        auto picture = ui::ImageView::create({ 290, 18, 6, 12 });
        picture->setTag(arrowTag);
        picture->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://personal_home_icon_right_arrow.png"));
        areaRow->addSubview(picture);
    } else if (!editable && arrow) {
        arrow->removeFromSuperview();
    }
}

void VelmoAddressForm::resignFields()
{
    for (auto const& field : fields()) {
        if (field)
            field->resignFirstResponder();
    }
}

std::string VelmoAddressForm::name() const
{
    return trimmed(m_nameTextField->text());
}

std::string VelmoAddressForm::mobile() const
{
    return trimmed(m_phoneTextField->text());
}

std::string VelmoAddressForm::postCode() const
{
    return trimmed(m_zipcodeTextField->text());
}

std::string VelmoAddressForm::street() const
{
    return trimmed(m_addressTextField->text());
}

std::optional<std::string> VelmoAddressForm::validationMessage(bool regionChosen) const
{
    auto const nameText = name();
    auto const mobileText = mobile();
    auto const postCodeText = postCode();
    // Presence checks come first in screen order and length checks afterwards, so a one-character
    // name with an empty phone reports the missing phone, not the short name.
    if (nameText.empty())
        return "收货人不能为空";
    if (mobileText.empty())
        return "手机号码不能为空";
    if (postCodeText.empty())
        return "邮政编码不能为空";
    if (!regionChosen)
        return "所在地区不能为空";
    if (street().empty())
        return "街道地址不能为空";
    // Lengths count UTF-16 code units, so a name of two Han characters counts 2 and passes, and
    // one of 17 fails.
    auto const nameLength = base::utf16Length(nameText);
    if (nameLength < 2 || nameLength > 16)
        return "收货人长度2-16字符";
    // Only the length is checked here; the characters themselves are not.
    if (base::utf16Length(mobileText) != 11)
        return "请填写11位有效手机号";
    if (base::utf16Length(postCodeText) != 6)
        return "填写6位有效邮政编码";
    return std::nullopt;
}

base::Dictionary VelmoAddressForm::saveFields(Region const& region, std::string const& id, int isDefault) const
{
    base::Dictionary fields;
    fields.set("receiver_name", name());
    fields.set("province_id", region.provinceId);
    fields.set("province_name", region.provinceName);
    fields.set("city_id", region.cityId);
    fields.set("city_name", region.cityName);
    fields.set("county_id", region.countyId);
    fields.set("county_name", region.countyName);
    fields.set("address", street());
    fields.set("mobile", mobile());
    fields.set("post_code", postCode());
    fields.set("Id", id);
    fields.set("isDefault", isDefault);
    return fields;
}

bool VelmoAddressForm::differsFrom(VelmoAddressListVo const& address) const
{
    // The untrimmed texts are compared, so a trailing blank counts as a change; the region is
    // compared with the joined names exactly as showAddress writes them.
    return m_nameTextField->text() != address.receiverName || m_addressTextField->text() != address.address
        || m_phoneTextField->text() != address.mobile || m_zipcodeTextField->text() != address.postCode
        || m_provinceTextField->text() != address.provinceName + address.cityName + address.countyName;
}

} // namespace app
