#pragma once

#include "platform/ui/CellBackgrounds.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class ImageView;
class Label;

enum class TableCellStyle { Default,
    Value1,
    Value2,
    Subtitle };

enum class TableCellAccessory { None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark };

enum class TableCellSelectionStyle { None,
    Blue,
    Gray,
    Default };

// A row of a table view. Its content goes in contentView(); the text label, the detail label
// (every style but Default) and the image view are laid out by style inside it, with the
// accessory on the right. A table keeps cells of rows that left the screen in a pool per reuse
// identifier and runs prepareForReuse() before handing one out again. Made through create()/
// make<T>() so that overrides of initWithStyle run.
class TableCell : public View {
    BASE_CLASS(TableCell)
public:
    template<typename T>
    static std::shared_ptr<T> make(TableCellStyle style, std::optional<std::string> reuseIdentifier)
    {
        auto cell = base::allocate<T>();
        cell->initWithStyle(style, std::move(reuseIdentifier));
        return cell;
    }
    template<typename T>
    static std::shared_ptr<T> makeForRegistry() { return make<T>(TableCellStyle::Default, std::nullopt); }
    // A cell of the registered class `name` (a T); null with one log line when there is none.
    template<typename T = TableCell>
    static std::shared_ptr<T> makeNamed(std::string const& name, TableCellStyle style, std::optional<std::string> reuseIdentifier)
    {
        auto cell = base::ClassRegistry::shared().allocateAs<T>(name);
        if (cell)
            cell->initWithStyle(style, std::move(reuseIdentifier));
        return cell;
    }
    static std::shared_ptr<TableCell> create(TableCellStyle style = TableCellStyle::Default, std::optional<std::string> reuseIdentifier = std::nullopt)
    {
        return make<TableCell>(style, std::move(reuseIdentifier));
    }
    virtual void initWithStyle(TableCellStyle style, std::optional<std::string> reuseIdentifier);
    static constexpr double accessoryWidth = 20;

    TableCellStyle style() const { return m_style; }
    std::optional<std::string> const& reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void prepareForReuse() { }

    std::shared_ptr<View> const& contentView() const { return m_contentView; }
    std::shared_ptr<Label> const& textLabel() const { return m_textLabel; }
    // Null for the Default style.
    std::shared_ptr<Label> const& detailTextLabel() const { return m_detailLabel; }
    std::shared_ptr<ImageView> const& imageView() const { return m_imageView; }

    TableCellAccessory accessoryType() const { return m_accessory; }
    void setAccessoryType(TableCellAccessory type);
    std::shared_ptr<View> const& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    std::shared_ptr<View> const& backgroundView() const { return m_backgrounds.backgroundView(); }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> const& selectedBackgroundView() const { return m_backgrounds.selectedBackgroundView(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    TableCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableCellSelectionStyle style) { m_selectionStyle = style; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);

    void layoutSubviews() override;
    // A finger lifted on the cell selects its row in the table that shows it.
    void touchesEnded(Touches const& touches, Event const& event) override;

private:
    void showSelection();

    TableCellStyle m_style = TableCellStyle::Default;
    std::optional<std::string> m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailLabel;
    std::shared_ptr<ImageView> m_imageView;
    TableCellAccessory m_accessory = TableCellAccessory::None;
    std::shared_ptr<View> m_accessoryView;
    CellBackgrounds m_backgrounds;
    TableCellSelectionStyle m_selectionStyle = TableCellSelectionStyle::Blue;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
};

} // namespace ui
