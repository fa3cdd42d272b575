/*
 * Shows a row of filter buttons, one per item. Each button's look depends on its type: 2 to 4 show
 * pictures from the shared URL cache, 0 is disabled, 5 shows no image, and any other shows an
 * arrow. setItems rebuilds the buttons and separators. A tap goes through handlerButton, which
 * resets every button, marks the tapped one selected, records its index and tells the delegate.
 * setSelectedIndex reuses that path, so a selection made in code also notifies the delegate.
 * Static helpers map category ids to icon names.
 */
#include "framework/KDUI/KDBFilterBar.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDBFilterItemButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <map>

namespace kd {

namespace {

// The down arrow is loaded two ways: through the URL cache when buttons are made, and by name when
// they are reset.
constexpr char const* arrowDownUrl = "bundle://v6_category_filterbar_arrow_down.png";
constexpr char const* arrowUpName = "v6_category_filterbar_arrow_up.png";
constexpr char const* arrowDownName = "v6_category_filterbar_arrow_down.png";
constexpr char const* gapUrl = "bundle://v6_category_filter_gap_icon@2x.png";
constexpr double rowHeight = 44;

std::shared_ptr<ui::Image> picture(std::optional<std::string> const& url)
{
    // A missing URL gives a null picture, so setImage then clears that state's image.
    if (!url)
        return nullptr;
    return KDURLCache::sharedCache()->imageForURL(*url);
}

bool showsPictures(int type)
{
    return type == 2 || type == 3 || type == 4;
}

bool showsNoArrow(int type)
{
    return type == 0 || type == 5;
}

} // namespace

void KDBFilterBar::initWithFrame(ui::Rect frame)
{
    ui::ImageView::initWithFrame(frame);
    // -1 stands for no selection, as in setSelectedIndex and getButtonIndex.
    m_selectedIndex = -1;
    setBackgroundColor(colorWithHex(0xE53352));
}

int KDBFilterBar::getButtonIndex(ui::Control const& button) const
{
    // Buttons are matched by address, not by content. A control that is not one of them gives -1.
    auto it = std::find_if(m_buttonArray.begin(), m_buttonArray.end(), [&](auto const& each) { return each.get() == &button; });
    if (it == m_buttonArray.end())
        return -1;
    return static_cast<int>(it - m_buttonArray.begin());
}

void KDBFilterBar::resetButtons()
{
    auto down = ui::Image::named(arrowDownName);
    for (auto const& button : m_buttonArray) {
        button->setSelected(false);
        // Clears the previous selection's picture or up arrow so it does not stay on a button no
        // longer chosen.
        button->setImage(nullptr, ui::ControlState::Selected);
        int type = button->filterButtonType();
        // Picture buttons go back to the normal picture stored on the button. Types 0 and 5 get no
        // normal image.
        if (showsPictures(type))
            button->setImage(picture(button->normalBigImg()), ui::ControlState::Normal);
        else if (!showsNoArrow(type))
            button->setImage(down, ui::ControlState::Normal);
    }
}

void KDBFilterBar::handlerButton(ui::Control& sender)
{
    // Senders that are not filter item buttons are ignored.
    auto* button = dynamic_cast<KDBFilterItemButton*>(&sender);
    if (!button)
        return;
    // Holds a shared reference to the bar until the method returns, across the delegate call at
    // its end.
    auto protector = base::sharedFrom(this);
    auto up = ui::Image::named(arrowUpName);
    // Every button is reset first, so only the tapped one stays selected.
    resetButtons();
    button->setSelected(true);
    int type = button->filterButtonType();
    if (showsPictures(type)) {
        auto selected = picture(button->selectedBigImg());
        // The selected picture is set for the normal state too, so it keeps showing when the
        // control is not in its selected state.
        button->setImage(selected, ui::ControlState::Selected);
        button->setImage(selected, ui::ControlState::Normal);
    } else if (!showsNoArrow(type)) {
        button->setImage(up, ui::ControlState::Selected);
        button->setImage(up, ui::ControlState::Normal);
    }
    m_selectedIndex = getButtonIndex(*button);
    if (auto listener = delegate())
        listener->didFilterBarSelectIndex(m_selectedIndex);
}

void KDBFilterBar::setItems(std::vector<KDBFilterBarItem> const& items)
{
    // An empty list keeps the current buttons, so setItems cannot clear the bar.
    if (items.empty())
        return;
    for (auto const& button : m_buttonArray)
        button->removeFromSuperview();
    for (auto const& separator : m_sepArray)
        separator->removeFromSuperview();
    m_buttonArray.clear();
    m_sepArray.clear();

    auto self = base::sharedFrom(this);
    for (auto const& item : items) {
        auto button = KDBFilterItemButton::create();
        m_buttonArray.push_back(button);
        button->setFilterButtonType(item.buttonType);
        button->setTitle(item.title, ui::ControlState::Normal);
        for (unsigned state : { ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected })
            button->setTitleColor(ui::Color::whiteColor(), state);
        if (showsPictures(item.buttonType)) {
            button->setNormalBigImg(item.normalBigImg);
            button->setSelectedBigImg(item.selectedBigImg);
            button->setImage(picture(item.normalBigImg), ui::ControlState::Normal);
            button->setImage(picture(item.selectedBigImg), ui::ControlState::Highlighted);
        } else if (item.buttonType == 0) {
            // A type 0 button cannot be tapped and gets no image.
            button->setEnabled(false);
        } else if (item.buttonType != 5) {
            // Arrow types show the down arrow normally and the item's selected picture while
            // highlighted.
            button->setImage(picture(arrowDownUrl), ui::ControlState::Normal);
            button->setImage(picture(item.selectedBigImg), ui::ControlState::Highlighted);
        }
        button->setBackgroundColor(ui::Color::clear());
        button->addTarget(self, &KDBFilterBar::handlerButton, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }
    // One separator sits between neighbours, so 4 items give 3 separators.
    for (std::size_t i = 1; i < items.size(); ++i) {
        auto separator = ui::ImageView::create(picture(gapUrl));
        addSubview(separator);
        m_sepArray.push_back(separator);
    }
}

void KDBFilterBar::setSelectedIndex(int index)
{
    // A valid index selects exactly as a tap would, delegate call included. Any other index clears
    // every button and the selection.
    if (inRange(index)) {
        handlerButton(*m_buttonArray[static_cast<std::size_t>(index)]);
        return;
    }
    resetButtons();
    m_selectedIndex = -1;
}

void KDBFilterBar::setTitle(std::optional<std::string> const& title, int index)
{
    if (!inRange(index))
        return;
    auto shown = title;
    // Titles of 6 or more UTF-16 units are cut to their first 3. "ABCDEF" shows "ABC", while a
    // 5-unit title is kept.
    if (shown && base::utf16Length(*shown) >= 6)
        shown = base::utf16Substring(*shown, 0, 3);
    m_buttonArray[static_cast<std::size_t>(index)]->setTitle(shown, ui::ControlState::Normal);
}

void KDBFilterBar::setButtonImgUrl(std::optional<std::string> const& normalUrl, std::optional<std::string> const& selectedUrl, int index)
{
    if (!inRange(index))
        return;
    auto const& button = m_buttonArray[static_cast<std::size_t>(index)];
    // Only picture types accept URLs; the others ignore the call.
    if (!showsPictures(button->filterButtonType()))
        return;
    button->setNormalBigImg(normalUrl);
    button->setSelectedBigImg(selectedUrl);
    // Only the highlighted image changes now. The new normal picture shows after the next reset.
    button->setImage(picture(selectedUrl), ui::ControlState::Highlighted);
}

std::optional<std::string> KDBFilterBar::titleAtIndex(int index) const
{
    if (!inRange(index))
        return std::nullopt;
    return m_buttonArray[static_cast<std::size_t>(index)]->titleLabel()->text();
}

void KDBFilterBar::addFloatView()
{
    if (m_topFloatView)
        addSubview(m_topFloatView);
}

void KDBFilterBar::layoutSubviews()
{
    ui::ImageView::layoutSubviews();
    if (m_buttonArray.empty())
        return;
    double width = bounds().width();
    double height = bounds().height();
    int count = static_cast<int>(m_buttonArray.size());
    // The slot width is the truncated share plus one: 320 points over 4 buttons gives 81.
    double b = static_cast<int>(width / count) + 1;
    auto gapSize = [](ui::ImageView const& separator) {
        auto const& image = separator.image();
        return image ? image->size() : ui::Size {};
    };

    // NOTE: the first three slots are uneven on purpose: the middle one is widened around the
    // float view's row and the first one on the plain bar.
    if (m_topFloatView) {
        // The float view fills a second row below the buttons.
        m_topFloatView->setFrame({ 0, rowHeight, width, rowHeight });
        for (int i = 0; i < count; ++i) {
            // With b = 81 the slots are 0 to 68, 68 to 175 and 175 to 243, and later slots start
            // at i × b, so they stay contiguous.
            ui::Rect frame { i * b, 0, b, rowHeight };
            if (i == 0)
                frame = { 0, 0, b - 13, rowHeight };
            else if (i == 1)
                frame = { b - 13, 0, b + 26, rowHeight };
            else if (i == 2)
                frame = { 2 * b + 13, 0, b - 13, rowHeight };
            m_buttonArray[static_cast<std::size_t>(i)]->setFrame(frame);
        }
        for (std::size_t j = 0; j < m_sepArray.size(); ++j) {
            // Separator positions shift by the same 13 points as the first two slot edges.
            double x = (b - 0.5) * static_cast<double>(j + 1);
            if (j == 0)
                x -= 13;
            else if (j == 1)
                x += 13;
            auto gap = gapSize(*m_sepArray[j]);
            // Each separator is 4 points shorter than its picture and centred in the row.
            double h = gap.height - 4;
            m_sepArray[j]->setFrame({ x, (rowHeight - h) / 2, gap.width, h });
        }
    } else {
        for (int i = 0; i < count; ++i) {
            ui::Rect frame { i * b, 0, b, height };
            // With b = 81 the plain bar's slots are 0 to 86, 86 to 167 and 167 to 243.
            if (i == 0)
                frame = { 0, 0, b + 5, height };
            else if (i == 1)
                frame = { b + 5, 0, b, height };
            else if (i == 2)
                frame = { 2 * b + 5, 0, b - 5, height };
            m_buttonArray[static_cast<std::size_t>(i)]->setFrame(frame);
        }
        // On the plain bar only the first two separators are placed.
        for (std::size_t j = 0; j < m_sepArray.size() && j < 2; ++j) {
            auto gap = gapSize(*m_sepArray[j]);
            double h = gap.height - 4;
            m_sepArray[j]->setFrame({ (b - 0.5) * static_cast<double>(j + 1) + 5, (height - h) / 2, gap.width, h });
        }
    }
    // Every separator ends hidden after being framed, in both layouts.
    for (auto const& separator : m_sepArray)
        separator->setHidden(true);
}

// Category icons -------------------------------------------------------------------------------

std::optional<std::string> KDBFilterBar::buttonIconName(std::optional<std::string> const& catId, std::optional<std::string> const& parentId)
{
    static std::map<std::string, std::string> const icons {
        { "0", "v6_category_all_icon2" },
        { "1", "v6_category_food_icon2" },
        { "2", "v6_category_life_icon2" },
        { "3", "v6_category_happy_icon2" },
        { "4", "v6_category_web_icon2" },
        { "17", "v6_category_cinema_icon2" },
        { "46", "v6_category_travel_icon2" },
        { "47", "v6_category_hotel_icon2" },
        { "-1", "v6_category_hot_icon2" },
        { "26", "v6_category_beauty_icon2" },
    };
    // Cinema, travel and hotel have icons of their own; other subcategories take their parent's.
    bool ownIcon = !parentId || catId == "17" || catId == "46" || catId == "47";
    // catId "5" with parent "1" looks up "1" and gets the food icon. catId "17" with parent "1"
    // gets the cinema icon. An unknown key gives nil.
    auto const& key = ownIcon ? catId : parentId;
    if (!key)
        return std::nullopt;
    auto it = icons.find(*key);
    if (it == icons.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> KDBFilterBar::whiteIconName(std::optional<std::string> const& key, std::optional<std::string> const& current)
{
    static std::map<std::string, std::string> const icons {
        { "baoyou", "white_baoyou" },
        { "muying", "white_mu" },
        { "taofushi", "white_nv" },
        { "taonanzhuang", "white_nan" },
        { "taojujia", "white_jia" },
        { "fengding", "white_fengding" },
        { "taoxiebao", "white_xie" },
        { "taopeishi", "white_pei" },
        { "taomeishi", "white_mei" },
        { "taodianqi", "white_shuma" },
        { "taomeizhuang", "white_hua" },
        { "taoqita", "white_wen" },
    };
    // No key gives the all icon. An unknown key keeps the current name, which may itself be nil.
    if (!key)
        return std::string("white_all");
    auto it = icons.find(*key);
    if (it == icons.end())
        return current;
    return it->second;
}

std::string KDBFilterBar::bundleUrl(std::optional<std::string> const& name, char const* suffix)
{
    // NOTE: a category without an icon still gives a URL, naming "(null)"; it finds no picture.
    return "bundle://" + name.value_or("(null)") + suffix;
}

void KDBFilterBar::setTagUrl(int index, std::string const& url)
{
    // Only a button that has a tag view is updated.
    if (auto const& tag = m_buttonArray[static_cast<std::size_t>(index)]->tagView())
        tag->setUrlPath(url);
}

} // namespace kd
