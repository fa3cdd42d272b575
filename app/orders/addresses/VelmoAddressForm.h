#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class TextField;
class TextFieldDelegate;
class Toolbar;
class View;
}

namespace app {

struct VelmoAddressListVo;

// The entry rows of the address screen, in order: receiver name, phone, post code, region and
// street, each a grey title and a text field in a 320-point row. Every field has the screen as
// its delegate (which opens the region picker instead of typing in the region field) and the
// screen's "隐藏键盘" bar above the keyboard. The form shows an address, gives its entries
// trimmed, checks them in a fixed order, and is editable or not (the region row's arrow shows
// while it is). Owned by the address screen; main thread only.
class VelmoAddressForm : public base::Object {
    BASE_CLASS(VelmoAddressForm)
public:
    // The chosen region's ids and names.
    struct Region {
        std::string provinceId;
        std::string provinceName;
        std::string cityId;
        std::string cityName;
        std::string countyId;
        std::string countyName;
    };

    // Input tags.
    static constexpr int nameTag = 100;
    static constexpr int areaTag = 101;
    static constexpr int streetTag = 104;
    static constexpr int phoneTag = 105;
    static constexpr int zipcodeTag = 107;
    static constexpr double rowHeight = 46;

    static std::shared_ptr<VelmoAddressForm> create(std::shared_ptr<ui::TextFieldDelegate> const& delegate,
        std::shared_ptr<ui::Toolbar> const& keyboardToolbar);

    std::vector<std::shared_ptr<ui::View>> const& rows() const { return m_rows; }
    std::shared_ptr<ui::TextField> const& nameTextField() const { return m_nameTextField; }
    std::shared_ptr<ui::TextField> const& phoneTextField() const { return m_phoneTextField; }
    std::shared_ptr<ui::TextField> const& zipcodeTextField() const { return m_zipcodeTextField; }
    std::shared_ptr<ui::TextField> const& provinceTextField() const { return m_provinceTextField; }
    std::shared_ptr<ui::TextField> const& addressTextField() const { return m_addressTextField; }
    std::vector<std::shared_ptr<ui::TextField>> fields() const;

    // Fills the fields from the address's non-empty entries (the region as province, city and
    // district names run together).
    void showAddress(VelmoAddressListVo const& address);
    void setEditable(bool editable);
    void resignFields();

    // The entries without the blanks at either end (white space of every kind).
    std::string name() const;
    std::string mobile() const;
    std::string postCode() const;
    std::string street() const;

    // The first failing check's message, or nothing when every entry passes; `regionChosen` says
    // whether the region is complete.
    std::optional<std::string> validationMessage(bool regionChosen) const;
    // The twelve fields a save sends, in order: "receiver_name", the region's ids and names,
    // "address", "mobile", "post_code" (the entries trimmed), "Id" (`id`, "" for a new address)
    // and "isDefault".
    base::Dictionary saveFields(Region const& region, std::string const& id, int isDefault) const;
    // Whether the entries differ from the address.
    bool differsFrom(VelmoAddressListVo const& address) const;

private:
    VelmoAddressForm() = default;
    std::shared_ptr<ui::View> makeRow(char const* title, int tag, std::shared_ptr<ui::TextField>& field,
        std::shared_ptr<ui::TextFieldDelegate> const& delegate, std::shared_ptr<ui::Toolbar> const& keyboardToolbar);

    std::shared_ptr<ui::TextField> m_nameTextField;
    std::shared_ptr<ui::TextField> m_phoneTextField;
    std::shared_ptr<ui::TextField> m_zipcodeTextField;
    std::shared_ptr<ui::TextField> m_provinceTextField;
    std::shared_ptr<ui::TextField> m_addressTextField;
    std::vector<std::shared_ptr<ui::View>> m_rows;
};

} // namespace app
