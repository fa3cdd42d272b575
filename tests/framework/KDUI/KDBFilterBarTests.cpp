/*
 * Tests the filter bar, its item buttons and the arrow view drawn beneath it. Each test copies the
 * fixture bundle into a temporary folder and writes one red picture per name into it, each with a
 * different width. The main bundle is then pointed there, so pictureName can name a button's
 * current image by its pixel width. barOf builds a bar from a list of button types and attaches a
 * Listener as delegate, which records every index the bar reports. The checks cover selection by
 * tap and by index, replacing items, cutting titles, picture URLs, layout arithmetic, category
 * icon lookups and the arrow's drawing commands.
 */
#include "framework/KDUI/KDBFilterBar.h"
#include "framework/KDUI/KDBFilterBarArrowView.h"
#include "framework/KDUI/KDBFilterItemButton.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingContext.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using kd::KDBFilterBar;
using kd::KDBFilterBarItem;

// The fields of the app's category record that the bar reads and writes.
struct Category {
    std::optional<std::string> catId;
    std::optional<std::string> parentId;
    std::optional<std::string> urlName;
    std::optional<std::string> parentUrlName;
    std::optional<std::string> imagePathWhite;
};

// Records each reported index in order, so a test can compare the whole sequence, repeats
// included.
class Listener : public kd::OlvexFilterBarDelegate {
public:
    std::vector<int> told;
    void didFilterBarSelectIndex(int index) override { told.push_back(index); }
};

// The bar's pictures in the bundle, each a different width so a test can tell them apart.
std::map<std::string, int> const& pictureWidths()
{
    static std::map<std::string, int> const widths {
        { "v6_category_filterbar_arrow_down.png", 11 },
        { "v6_category_filterbar_arrow_up.png", 13 },
        { "v6_category_filter_gap_icon@2x.png", 4 },
        { "deal_normal.png", 40 },
        { "deal_selected.png", 42 },
        { "other_normal.png", 44 },
        { "other_selected.png", 46 },
    };
    return widths;
}

// Returns "" when there is no image and "?" for a width not in the table, so a missing picture and
// an unknown one read differently.
std::string pictureName(std::shared_ptr<ui::Image> const& image)
{
    if (!image)
        return "";
    // The widths are all different, so at most one name matches.
    for (auto const& [name, width] : pictureWidths()) {
        if (image->pixelWidth() == width)
            return name;
    }
    return "?";
}

class KDBFilterBarTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        auto bundle = tempRoot() / "resources";
        std::filesystem::copy(fixturePath("bundle"), bundle, std::filesystem::copy_options::recursive);
        for (auto const& [name, width] : pictureWidths()) {
            // Every picture is 24 points high; the arrows are later shown at half size, 12 high.
            auto png = ui::Image::withColor(ui::Color::redColor(), { static_cast<double>(width), 24 })->pngData();
            // Written after the fixture copy, so these pictures replace any of the same names in
            // it.
            std::ofstream(bundle / name, std::ios::binary).write(reinterpret_cast<char const*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        base::Bundle::setMainPath(bundle.string());
        // A fresh listener for each test, so recorded indexes never carry over from one test to
        // the next.
        listener = std::make_shared<Listener>();
    }

    // A bar of the given button types: type 2 to 4 buttons have the "deal" pictures.
    std::shared_ptr<KDBFilterBar> barOf(std::vector<int> const& types, ui::Rect frame = { 0, 0, 320, 40 })
    {
        auto bar = KDBFilterBar::create(frame);
        std::vector<KDBFilterBarItem> items;
        for (int type : types)
            items.push_back({ base::format("T%d", type), type, "bundle://deal_selected.png", "bundle://deal_normal.png" });
        bar->setItems(items);
        // The delegate is attached only after setItems, so nothing reported while the items are
        // built reaches the listener.
        bar->setDelegate(listener);
        return bar;
    }

    // What each button shows now when not highlighted: "+" for selected, then its picture.
    static std::vector<std::string> looks(KDBFilterBar const& bar)
    {
        std::vector<std::string> shown;
        for (auto const& button : bar.buttons())
            shown.push_back((button->isSelected() ? "+" : "") + pictureName(button->currentImage()));
        return shown;
    }

    std::shared_ptr<Listener> listener;
};

TEST_F(KDBFilterBarTest, ATapSelectsOneButtonTurnsItsArrowUpAndReportsItsIndex)
{
    // Types: arrow, picture at the left, disabled, title at the right, tag icon, unknown (as 1).
    auto bar = barOf({ 1, 2, 0, 5, 6, 9 });
    // -1 means that no button is selected yet.
    EXPECT_EQ(bar->selectedIndex(), -1);
    auto const down = "v6_category_filterbar_arrow_down.png";
    auto const up = "v6_category_filterbar_arrow_up.png";
    // Index 2 (type 0) and index 3 (type 5) show no picture; the unknown type 9 shows the same
    // down arrow as type 1.
    EXPECT_EQ(looks(*bar), (std::vector<std::string> { down, "deal_normal.png", "", "", down, down }));
    EXPECT_FALSE(bar->buttons()[2]->isEnabled());
    // The picture button already carries its selected picture for the highlighted state before any
    // tap.
    EXPECT_EQ(pictureName(bar->buttons()[1]->imageForState(ui::ControlState::Highlighted)), "deal_selected.png");

    bar->buttons()[0]->tap();
    EXPECT_EQ(bar->selectedIndex(), 0);
    // Only the tapped button is selected, and its arrow turns to the up picture.
    EXPECT_EQ(looks(*bar), (std::vector<std::string> { "+" + std::string(up), "deal_normal.png", "", "", down, down }));

    bar->buttons()[1]->tap();
    // Selecting the picture button shows its selected picture and returns button 0 to the down
    // arrow.
    EXPECT_EQ(looks(*bar), (std::vector<std::string> { down, "+deal_selected.png", "", "", down, down }));
    // The selected button tapped again is reported again.
    bar->buttons()[1]->tap();
    // A tag-icon button flips its arrow up when selected, just as type 1 does.
    bar->buttons()[4]->tap();
    EXPECT_EQ(looks(*bar), (std::vector<std::string> { down, "deal_normal.png", "", "", "+" + std::string(up), down }));
    bar->buttons()[3]->tap();
    EXPECT_EQ(looks(*bar), (std::vector<std::string> { down, "deal_normal.png", "", "+", down, down }));
    // The disabled button ignores taps.
    bar->buttons()[2]->tap();
    // Five reports for six taps: the repeated tap on button 1 counts twice, and the disabled
    // button's tap is missing.
    EXPECT_EQ(listener->told, (std::vector<int> { 0, 1, 1, 4, 3 }));
    // The ignored tap leaves button 3 selected.
    EXPECT_EQ(bar->selectedIndex(), 3);
}

TEST_F(KDBFilterBarTest, SelectingByIndexTellsTheDelegateOnlyForAButtonOfTheBar)
{
    struct Case {
        char const* name;
        int index;
        int selectedAfter;
        std::vector<int> told;
    } const cases[] = {
        { "the disabled button", 1, 1, { 1 } },
        { "the last button", 2, 2, { 2 } },
        { "minus one", -1, -1, {} },
        { "the number of buttons", 3, -1, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->told.clear();
        // Tapping 2 and then 0 leaves button 0 selected; the list is cleared again so only what
        // setSelectedIndex reports is compared.
        auto bar = barOf({ 2, 0, 1 });
        bar->buttons()[2]->tap();
        bar->buttons()[0]->tap();
        listener->told.clear();

        // The disabled button can still be chosen by index and is reported, while -1 or an index
        // equal to the count clears the selection and reports nothing.
        bar->setSelectedIndex(c.index);
        EXPECT_EQ(bar->selectedIndex(), c.selectedAfter);
        EXPECT_EQ(listener->told, c.told);
        int selected = 0;
        for (auto const& button : bar->buttons())
            selected += button->isSelected() ? 1 : 0;
        // Exactly one button is selected for an index in range, and none otherwise.
        EXPECT_EQ(selected, c.selectedAfter < 0 ? 0 : 1);
        if (c.selectedAfter < 0) {
            // Clearing the selection restores each button's unselected look: the picture button's
            // normal picture and the arrow pointing down.
            EXPECT_EQ(looks(*bar), (std::vector<std::string> { "deal_normal.png", "", "v6_category_filterbar_arrow_down.png" }));
        }
    }
}

TEST_F(KDBFilterBarTest, NewItemsReplaceTheButtonsButAnEmptyListChangesNothing)
{
    auto bar = barOf({ 1, 1, 1 });
    bar->buttons()[2]->tap();
    auto old = bar->buttons();
    // Three buttons give two separators, one between each pair.
    EXPECT_EQ(bar->separators().size(), 2u);

    bar->setItems({});
    // An empty list keeps the very same button objects, not just the same count.
    EXPECT_EQ(bar->buttons(), old);
    // 5 = 3 buttons + 2 separators.
    EXPECT_EQ(bar->subviews().size(), 5u);

    // An arrow-type item may come without picture URLs.
    bar->setItems({ { "全部", 1, {}, {} } });
    EXPECT_EQ(bar->buttons().size(), 1u);
    EXPECT_TRUE(bar->separators().empty());
    // The one new button is the only subview left; the old buttons were taken out of the bar, as
    // the next check shows.
    EXPECT_EQ(bar->subviews().size(), 1u);
    EXPECT_EQ(old[0]->superview(), nullptr);
    EXPECT_EQ(bar->titleAtIndex(0), "全部");
    // The old selection is kept, though no button shows it.
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_FALSE(bar->buttons()[0]->isSelected());
}

TEST_F(KDBFilterBarTest, LongTitlesAreCutToThreeCharacters)
{
    struct Case {
        std::optional<std::string> title;
        std::optional<std::string> shown;
    } const cases[] = {
        { "abcdef", "abc" },
        { "abcde", "abcde" },
        { "美食餐饮娱乐", "美食餐" },
        { std::nullopt, "" },
    };
    // Every row rewrites button 1's title, so each starts from the previous row's text.
    auto bar = barOf({ 1, 1 });
    for (auto const& c : cases) {
        SCOPED_TRACE(c.title.value_or("nil"));
        bar->setTitle(c.title, 1);
        // Six characters are cut to three, while five stay whole. The row of six CJK characters,
        // each three UTF-8 bytes, shows that the count is in characters, since a cut at three
        // bytes would keep only one. A missing title reads as "".
        EXPECT_EQ(bar->titleAtIndex(1), c.shown);
    }
    // Index 2, equal to the count, and -1 are out of range and change nothing.
    bar->setTitle("other", 2);
    bar->setTitle("other", -1);
    EXPECT_EQ(bar->titleAtIndex(0), "T1");
    // A title asked for outside the bar is nullopt rather than "".
    EXPECT_EQ(bar->titleAtIndex(2), std::nullopt);
}

TEST_F(KDBFilterBarTest, NewPictureUrlsReachOnlyPictureButtonsAndShowAtTheNextSelection)
{
    // Type 3 is one of the picture types (2 to 4); type 1 is an arrow button.
    auto bar = barOf({ 3, 1 });
    bar->setButtonImgUrl("bundle://other_normal.png", "bundle://other_selected.png", 0);
    bar->setButtonImgUrl("bundle://other_normal.png", "bundle://other_selected.png", 1);
    auto const& pictures = bar->buttons()[0];
    // The highlighted picture switches to the new selected URL at once.
    EXPECT_EQ(pictureName(pictures->imageForState(ui::ControlState::Highlighted)), "other_selected.png");
    // The current picture keeps the old normal one until the selection changes.
    EXPECT_EQ(pictureName(pictures->currentImage()), "deal_normal.png");
    // The arrow button ignored the call and still has no big normal picture.
    EXPECT_EQ(bar->buttons()[1]->normalBigImg(), std::nullopt);

    bar->setSelectedIndex(0);
    // Selecting the button shows the new selected picture; clearing the selection then shows the
    // new normal one.
    EXPECT_EQ(pictureName(pictures->currentImage()), "other_selected.png");
    bar->setSelectedIndex(-1);
    EXPECT_EQ(pictureName(pictures->currentImage()), "other_normal.png");
}

TEST_F(KDBFilterBarTest, TheButtonsShareTheBarWidthAroundTheFloatView)
{
    struct Case {
        char const* name;
        int count;
        bool floatView;
        std::vector<ui::Rect> buttons;
        std::vector<ui::Rect> separators;
    } const cases[] = {
        { "three on the plain bar", 3, false,
            { { 0, 0, 112, 40 }, { 112, 0, 107, 40 }, { 219, 0, 102, 40 } },
            { { 111.5, 16, 2, 8 }, { 218, 16, 2, 8 } } },
        { "four with a float view", 4, true,
            { { 0, 0, 68, 44 }, { 68, 0, 107, 44 }, { 175, 0, 68, 44 }, { 243, 0, 81, 44 } },
            { { 67.5, 18, 2, 8 }, { 174, 18, 2, 8 }, { 241.5, 18, 2, 8 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is 88 high when it carries a float view and 40 otherwise.
        auto bar = barOf(std::vector<int>(static_cast<std::size_t>(c.count), 1), { 0, 0, 320, c.floatView ? 88.0 : 40.0 });
        auto floatView = ui::View::create();
        if (c.floatView) {
            // The float view is set and then added; a bar that is not told to add it never takes
            // it as a subview, as the last check in the loop shows.
            bar->setTopFloatView(floatView);
            bar->addFloatView();
        }
        bar->layoutSubviews();
        std::vector<ui::Rect> buttons, separators;
        for (auto const& button : bar->buttons())
            buttons.push_back(button->frame());
        for (auto const& separator : bar->separators()) {
            separators.push_back(separator->frame());
            // Every separator keeps a frame but is hidden.
            EXPECT_TRUE(separator->isHidden());
        }
        EXPECT_EQ(buttons, c.buttons);
        // Separators are 2 by 8. In the 40-high row they sit at y (40 − 8) / 2 = 16; with the
        // float view the button row is 44 high, so y = (44 − 8) / 2 = 18.
        EXPECT_EQ(separators, c.separators);
        if (c.floatView) {
            // The float view takes the lower half of the 88-high bar: y 44, height 44, the same 44
            // as the button row above it.
            EXPECT_EQ(floatView->frame(), (ui::Rect { 0, 44, 320, 44 }));
        }
        EXPECT_EQ(floatView->superview() == bar, c.floatView);
    }
}

TEST_F(KDBFilterBarTest, EachButtonTypePlacesItsTitleAndPicture)
{
    // Titles are measured at 7.5 points per ASCII character, 18 high; pictures are shown at
    // half their size (the arrows 24 high, so 12).
    struct Case {
        char const* name;
        int type;
        char const* title;
        ui::Rect label;
        ui::Rect picture;
        ui::Rect tag;
        bool labelHidden;
        bool pictureHidden;
    } const cases[] = {
        { "arrow beside the title", 1, "ab", { 38.25, 11, 15, 18 }, { 56.25, 14, 5.5, 12 }, {}, false, false },
        { "picture at the left, short title", 2, "ab", { 37, 11, 70, 18 }, { 10, 10, 20, 20 }, {}, false, false },
        { "picture at the left", 2, "abc", { 33, 11, 70, 18 }, { 10, 10, 20, 20 }, {}, false, false },
        { "picture at the right", 4, "ab", { 31, 11, 15, 18 }, { 67, 7.5, 25, 25 }, {}, true, false },
        { "title at the right", 5, "ab", { 58, 11, 40, 18 }, { 59, 20, 0, 0 }, {}, false, true },
        { "tag icon, title and arrow", 6, "ab", { 49.75, 11, 15, 18 }, { 68.75, 14, 5.5, 12 }, { 25.75, 10, 20, 20 }, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a single-button bar and lays the button out at 100 by 40, so every
        // number below comes from that size alone.
        auto bar = KDBFilterBar::create({ 0, 0, 100, 40 });
        bar->setItems({ { c.title, c.type, "bundle://deal_selected.png", "bundle://deal_normal.png" } });
        auto const& button = bar->buttons()[0];
        button->setFrame({ 0, 0, 100, 40 });
        button->layoutSubviews();
        // For type 1, "ab" is 2 × 7.5 = 15 wide and the arrow 5.5 by 12. With a 3-point gap the
        // group is 23.5 wide and starts at (100 − 23.5) / 2 = 38.25. The label sits at y (40 − 18)
        // / 2 = 11 and the arrow at (40 − 12) / 2 = 14.
        EXPECT_EQ(button->titleLabel()->frame(), c.label);
        EXPECT_EQ(button->imageView()->frame(), c.picture);
        // For type 6 the group is tag 20, gap 4, title 15, gap 4 and arrow 5.5, which is 48.5 wide
        // and starts at (100 − 48.5) / 2 = 25.75. Other types leave the tag view with an empty
        // frame.
        EXPECT_EQ(button->tagView()->frame(), c.tag);
        EXPECT_EQ(button->titleLabel()->isHidden(), c.labelHidden);
        // Type 4 hides the title and type 5 hides the picture; every other type shows both.
        EXPECT_EQ(button->imageView()->isHidden(), c.pictureHidden);
    }
}

TEST_F(KDBFilterBarTest, CategoriesFindTheirIcons)
{
    struct Case {
        std::optional<std::string> catId;
        std::optional<std::string> parentId;
        std::optional<std::string> icon;
    } const cases[] = {
        { "17", "1", "v6_category_cinema_icon2" },
        { "5", "1", "v6_category_food_icon2" },
        { "26", std::nullopt, "v6_category_beauty_icon2" },
        { "-1", std::nullopt, "v6_category_hot_icon2" },
        { "99", std::nullopt, std::nullopt },
        { "3", "99", std::nullopt },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.catId.value_or("nil") + "/" + c.parentId.value_or("nil"));
        Category category { c.catId, c.parentId, {}, {}, {} };
        // A known id, alone or under a known parent, finds its icon name; an unknown id or parent,
        // or no id at all, gives nullopt.
        EXPECT_EQ(KDBFilterBar::findButtonUrl(category), c.icon);
    }
    Category cinema { "17", "1", {}, {}, {} };
    EXPECT_EQ(KDBFilterBar::fetchButtonUrl(cinema), "bundle://v6_category_cinema_icon2@.png");
    EXPECT_EQ(KDBFilterBar::fetchButtonSelectedUrl(cinema), "bundle://v6_category_cinema_icon2_selected.png");
}

TEST_F(KDBFilterBarTest, CategoriesGetTheirWhiteIconsStoredAndShownInTheTagView)
{
    struct Case {
        char const* name;
        std::optional<std::string> urlName;
        std::optional<std::string> parentUrlName;
        std::optional<std::string> before;
        std::optional<std::string> white;
    } const cases[] = {
        { "the parent's name first", "baoyou", "taofushi", {}, "white_nv" },
        { "its own name", "taodianqi", {}, {}, "white_shuma" },
        { "no name", {}, {}, "white_old", "white_all" },
        { "an unknown name keeps the old icon", "qita", {}, "white_old", "white_old" },
        { "an unknown name and no icon", "qita", {}, {}, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The category is changed in place: findWhiteTagUrl both returns the white icon and writes
        // it into imagePathWhite, as the next two checks show.
        Category category { "1", {}, c.urlName, c.parentUrlName, c.before };
        // The parent's URL name is tried before the category's own. No name at all gives white_all
        // over an old icon, while an unknown name keeps the old icon or stays nullopt.
        EXPECT_EQ(KDBFilterBar::findWhiteTagUrl(category), c.white);
        EXPECT_EQ(category.imagePathWhite, c.white);
    }

    auto bar = barOf({ 1, 6 });
    Category women { "1", {}, "taofushi", {}, {} };
    // Index 1 is the type-6 button; index 2 equals the count and is ignored.
    bar->imagePathSetAtIndex(1, women);
    bar->imagePathSetAtIndex(2, women);
    // The white icon name becomes a bundle URL ending in .png on that button's tag view.
    EXPECT_EQ(bar->buttons()[1]->tagView()->urlPath(), "bundle://white_nv.png");
    // Button 0 was not touched, so its tag view still has no URL.
    EXPECT_EQ(bar->buttons()[0]->tagView()->urlPath(), std::nullopt);
}

} // namespace

namespace {

TEST_F(KDBFilterBarTest, ThePlainInitialiserMakesTheTagViewWhichLaysOutAsTypeSix)
{
    // create() builds the tag view inside the button; the frame-only initialiser below does not.
    auto button = kd::KDBFilterItemButton::create();
    auto tag = button->tagView();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->superview(), button);
    // The tag view takes no touches, so taps land on the button.
    EXPECT_FALSE(tag->isUserInteractionEnabled());
    button->setFilterButtonType(6);
    button->setTitle("ab", ui::ControlState::Normal);
    button->setFrame({ 0, 0, 100, 40 });
    button->layoutSubviews();
    // No arrow picture yet: the tag and the title share the width.
    EXPECT_EQ(tag->frame(), (ui::Rect { 28.5, 10, 20, 20 }));

    // A button made with a frame alone has no tag view, and lays out without one.
    auto bare = ui::View::make<kd::KDBFilterItemButton>({ 0, 0, 100, 40 });
    EXPECT_FALSE(bare->tagView());
    bare->setFilterButtonType(6);
    bare->setTitle("ab", ui::ControlState::Normal);
    // Laying out type 6 without a tag view only has to return; there is nothing else to check.
    bare->layoutSubviews();
}

TEST_F(KDBFilterBarTest, TheArrowViewDrawsABlueBoxAndALightCaretOutOfItsBottomEdge)
{
    auto arrow = ui::View::make<kd::KDBFilterBarArrowView>({ 0, 0, 40, 20 });
    ui::RecordingContext context;
    arrow->draw(arrow->bounds(), context);
    // The box is filled blue across the whole 40 by 20 bounds. A light caret is then stroked 1
    // wide, from (28, 20) up to (20, 13) and down to (12, 20): 16 wide, 7 high and centred on x
    // 20.
    EXPECT_EQ(context.describe(), (std::vector<std::string> { "clipRect 0,0,40,20", "setFillColor #0000FF", "rect 0,0,40,20", "fillPath #0000FF", "setStrokeColor #DCDCDC", "setLineWidth 1", "beginPath", "moveTo 28,20", "lineTo 20,13", "lineTo 12,20", "strokePath #DCDCDC w=1" }));
    // The outline takes the rectangle's size only, not its origin.
    EXPECT_EQ(kd::KDBFilterBarArrowView::getBezierPath({ 5, 5, 40, 20 }).describe(),
        (std::vector<std::string> { "moveTo 0,0", "lineTo 40,0", "lineTo 40,20", "lineTo 28,20", "lineTo 20,13", "lineTo 12,20",
            "lineTo 0,20", "close" }));
}

} // namespace
