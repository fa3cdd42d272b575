#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <fstream>
#include <numbers>

namespace {

using namespace ui;

class ScreenTextTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Half clear: the pictures below lie over other views without hiding them (what an
        // opaque picture hides: VisibilityTests).
        auto bytes = Image::withColor(Color::redColor().withAlpha(0.5), { 120, 80 })->pngData();
        std::ofstream(tempRoot() / "shake_hand.png", std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
        Image::setResourceSource({ [root = tempRoot()](std::string const& name) -> std::optional<std::filesystem::path> {
                                      if (!std::filesystem::exists(root / name))
                                          return std::nullopt;
                                      return root / name;
                                  },
            [] { return 1.0; } });

        window = Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        auto panel = View::create({ 0, 0, 320, 200 });
        window->addSubview(panel);
        auto count = Label::create({ 10, 10, 200, 20 });
        count->setText("今日还剩 3 次机会");
        panel->addSubview(count);
        auto hidden = Label::create();
        hidden->setText("看不见");
        hidden->setHidden(true);
        panel->addSubview(hidden);
        shake = Button::create(ButtonType::Custom, { 10, 40, 100, 40 });
        shake->setTitle("摇一摇", ControlState::Normal);
        shake->setImage(Image::named("shake_hand"), ControlState::Normal);
        shake->setTag(12);
        panel->addSubview(shake);
        auto claimLabel = Label::create({ 10, 90, 100, 20 });
        claimLabel->setText("领取");
        window->addSubview(claimLabel);
        claim = Button::create(ButtonType::Custom, { 10, 120, 100, 40 });
        claim->setTitle("立即领取", ControlState::Normal);
        claim->setEnabled(false);
        window->addSubview(claim);
        auto picture = ImageView::create(Image::named("shake_hand"));
        window->addSubview(picture);
        phone = TextField::create({ 10, 170, 200, 30 });
        phone->setPlaceholder("请输入手机号");
        phone->setTag(3);
        window->addSubview(phone);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Button> shake;
    std::shared_ptr<Button> claim;
    std::shared_ptr<TextField> phone;
};

TEST_F(ScreenTextTest, ShowsWhatAPersonSeesWithTagsPicturesAndAlerts)
{
    phone->setText("138");
    window->addSubview(ImageView::create(Image::contentsOfFile(tempRoot() / "shake_hand.png")->withResourceName("banner_640x200.jpg")));
    AlertView::create("提示", "网络不可用", {}, "取消", { "重试" })->show();

    // Siblings in reading order: the pictures at the top left come before the label below them,
    // though they were added after it, and before the panel's texts they lie over, which start
    // lower and further right.
    EXPECT_EQ(describeScreen(), "window\n"
                                "  picture shake_hand 120x80\n"
                                "  picture banner_640x200.jpg 120x80\n"
                                "  \"今日还剩 3 次机会\"\n"
                                "  button \"摇一摇\" [shake_hand 120x80] #12\n"
                                "  \"领取\"\n"
                                "  button \"立即领取\" (disabled)\n"
                                "  field #3 \"138\" placeholder \"请输入手机号\"\n"
                                "alert \"提示\" \"网络不可用\" buttons \"取消\" \"重试\"\n");
}

// A label set from markup shows the markup only when asked; an alert and a sheet show the
// tag the app gave them; a picture-only button is found by its background picture.
TEST_F(ScreenTextTest, MarkupOnRequestPopupTagsAndBackgroundPictures)
{
    auto price = MarkupLabel::create({ 10, 400, 200, 20 });
    price->setMarkup("<font color=red>¥9.9</font>");
    window->addSubview(price);
    auto arrow = Button::create(ButtonType::Custom, { 280, 420, 30, 30 });
    arrow->setBackgroundImage(Image::contentsOfFile(tempRoot() / "shake_hand.png")->withResourceName("pager_arrow.png"), ControlState::Normal);
    window->addSubview(arrow);
    auto alert = AlertView::create("发现新版本", "", {}, "取消", { "不再提示" });
    alert->setTag(7);
    alert->show();

    EXPECT_NE(describeScreen().find("  \"¥9.9\"\n"), std::string::npos) << describeScreen();
    EXPECT_NE(describeScreen({ .markup = true }).find("  \"¥9.9\" markup \"<font color=red>¥9.9</font>\"\n"), std::string::npos)
        << describeScreen({ .markup = true });
    EXPECT_NE(describeScreen().find("alert \"发现新版本\" buttons \"取消\" \"不再提示\" #7\n"), std::string::npos) << describeScreen();
    EXPECT_EQ(findShownViewWithText("pager_arrow.png"), arrow);
}

// A page read as a person reads it, over a page-wide picture behind it all: each list row whole
// (its picture with the shop's mark laid over it, then the texts beside it line by line, a line
// left to right though its labels' tops differ), the two tiles of a grid row one after the
// other, and a caption before its text on one line though they lie in containers the other way
// round. The app builds a row as the picture under a container of its texts as large as the row.
TEST_F(ScreenTextTest, ReadsEachRowAndTileWholeLineByLineLeftToRight)
{
    auto const picture = [&](Rect frame, std::string name) {
        auto view = ImageView::create(frame);
        view->setImage(Image::contentsOfFile(tempRoot() / "shake_hand.png")->withResourceName(std::move(name)));
        return view;
    };
    auto const text = [](std::shared_ptr<View> const& in, Rect frame, std::string shown) {
        auto label = Label::create(frame);
        label->setText(std::move(shown));
        in->addSubview(label);
    };
    // In front of the fixture's views, which it hides.
    auto page = Window::create({ 0, 0, 320, 568 });
    page->setBackgroundColor(Color::whiteColor());
    page->makeKeyAndVisible();
    page->addSubview(picture({ 0, 0, 320, 568 }, "page_bg.jpg"));
    auto list = View::create({ 0, 20, 320, 548 });
    list->setClipsToBounds(true);
    page->addSubview(list);
    // Rows in the order the list added them, not the order they show.
    for (auto const& [top, deal] : { std::pair { 100.0, "保湿面膜" }, std::pair { 0.0, "宝宝连体衣" } }) {
        auto row = View::create({ 0, top, 320, 100 });
        list->addSubview(row);
        row->addSubview(picture({ 7, 7, 85, 85 }, std::string(deal) + ".jpg"));
        auto texts = View::create({ 0, 0, 320, 100 });
        row->addSubview(texts);
        text(texts, { 99, 6, 200, 34 }, deal);
        text(texts, { 200, 60.4, 40, 14 }, "¥59");
        text(texts, { 99, 55, 60, 20 }, "¥29.9");
        text(texts, { 250, 58.9, 60, 14 }, "+10积分");
        row->addSubview(picture({ 7, 76, 37, 16 }, "common_ourshop@2x.png"));
    }
    // A grid row of two tiles: each a picture over its title and price.
    auto grid = View::create({ 0, 200, 320, 200 });
    list->addSubview(grid);
    for (auto const& [left, deal] : { std::pair { 160.0, "儿童雨靴" }, std::pair { 0.0, "电动牙刷" } }) {
        auto tile = View::create({ left, 0, 160, 200 });
        grid->addSubview(tile);
        tile->addSubview(picture({ 5, 5, 150, 150 }, std::string(deal) + ".jpg"));
        text(tile, { 5, 160, 150, 18 }, deal);
        text(tile, { 5, 180, 60, 18 }, "¥9.9");
    }
    // An address line: the caption's container lies a hair lower than the text's.
    auto address = View::create({ 0, 400, 320, 44 });
    list->addSubview(address);
    auto textSide = View::create({ 0, 0, 320, 44 });
    address->addSubview(textSide);
    text(textSide, { 85, 12, 220, 20 }, "广东省广州市天河区体育西路1号");
    auto captionSide = View::create({ 0, 0.4, 320, 44 });
    address->addSubview(captionSide);
    text(captionSide, { 15, 11.6, 70, 20 }, "收货地址：");

    EXPECT_EQ(describeScreen(), "window\n"
                                "  picture page_bg.jpg 120x80\n"
                                "  picture 宝宝连体衣.jpg 120x80\n"
                                "  picture common_ourshop@2x.png 120x80\n"
                                "  \"宝宝连体衣\"\n"
                                "  \"¥29.9\"\n"
                                "  \"¥59\"\n"
                                "  \"+10积分\"\n"
                                "  picture 保湿面膜.jpg 120x80\n"
                                "  picture common_ourshop@2x.png 120x80\n"
                                "  \"保湿面膜\"\n"
                                "  \"¥29.9\"\n"
                                "  \"¥59\"\n"
                                "  \"+10积分\"\n"
                                "  picture 电动牙刷.jpg 120x80\n"
                                "  \"电动牙刷\"\n"
                                "  \"¥9.9\"\n"
                                "  picture 儿童雨靴.jpg 120x80\n"
                                "  \"儿童雨靴\"\n"
                                "  \"¥9.9\"\n"
                                "  \"收货地址：\"\n"
                                "  \"广东省广州市天河区体育西路1号\"\n");
}

// Two wheels of cities by province; the second is empty for a province without cities.
struct Regions : PickerDataSource
    , PickerDelegate {
    int numberOfComponentsInPickerView(Picker&) override { return 2; }
    int pickerViewNumberOfRowsInComponent(Picker& picker, int component) override
    {
        return component == 0 ? 2 : (picker.selectedRowInComponent(0) == 0 ? 3 : 0);
    }
    std::string pickerViewTitleForRowForComponent(Picker&, int row, int component) override
    {
        return component == 0 ? std::vector<std::string> { "广东", "台湾" }[row] : std::vector<std::string> { "广州市", "深圳市", "东莞市" }[row];
    }
};

TEST_F(ScreenTextTest, APickerShowsTheRowOfEachWheel)
{
    auto regions = std::make_shared<Regions>();
    auto picker = Picker::create({ 0, 352, 320, 216 });
    picker->setTag(200);
    picker->setDataSource(regions);
    picker->setDelegate(regions);
    window->addSubview(picker);
    picker->selectRow(1, 1, false);
    EXPECT_NE(describeScreen().find("  picker #200 \"广东\" \"深圳市\"\n"), std::string::npos) << describeScreen();
    picker->selectRow(1, 0, false);
    picker->reloadAllComponents();
    EXPECT_NE(describeScreen().find("  picker #200 \"台湾\" -\n"), std::string::npos) << describeScreen();
}

// A turned picture (the intro's wheel) says how far it is turned; an upright one says nothing.
TEST_F(ScreenTextTest, ATurnedViewSaysHowFarItIsTurned)
{
    auto wheel = ImageView::create(Image::named("shake_hand"));
    wheel->setFrame({ 100, 300, 120, 80 });
    window->addSubview(wheel);
    struct Case {
        double quarters;
        char const* line;
    } const cases[] = { { 0, "  picture shake_hand 120x80\n" }, { -1, "  picture shake_hand 120x80 (turned 90° anticlockwise)\n" },
        { 2, "  picture shake_hand 120x80 (turned 180° clockwise)\n" }, { 0.5, "  picture shake_hand 120x80 (turned 45° clockwise)\n" } };
    for (auto const& c : cases) {
        wheel->setTransform(Transform::rotation(c.quarters * std::numbers::pi / 2));
        EXPECT_NE(describeScreen().find(c.line), std::string::npos) << c.quarters << "\n"
                                                                    << describeScreen();
    }
}

TEST_F(ScreenTextTest, FindsShownViewsByTagOrTextButtonsAndWholeTextsFirst)
{
    EXPECT_EQ(findShownViewWithTag(12), shake);
    EXPECT_EQ(findShownViewWithTag(3), phone);
    // The label "领取" is a whole match; the button only contains it.
    EXPECT_EQ(findShownViewWithText("领取")->displayedText(), "领取");
    EXPECT_EQ(findShownViewWithText("立即"), claim);
    EXPECT_EQ(findShownViewWithText("摇一摇"), shake);
    EXPECT_EQ(findShownViewWithText("shake_hand"), shake);
    EXPECT_EQ(findShownViewWithText("请输入手机号"), phone);
    EXPECT_FALSE(findShownViewWithText("看不见"));

    shake->setHidden(true);
    EXPECT_FALSE(findShownViewWithTag(12));
    window->setHidden(true);
    EXPECT_EQ(describeScreen(), "(nothing on the screen)\n");
}

// The tree lists every view in drawing order with its class and tag, what it shows and its
// frame: a button left a 2-point strip by an opaque view in front says how little of it shows,
// a hidden view counts what it holds, a second window gives its frame on the screen.
TEST_F(ScreenTextTest, TheTreeGivesEveryViewWithClassTagFrameAndHowMuchOfItShows)
{
    Application::shared().setStatusBarHidden(true);
    auto cover = View::create({ 10, 40, 100, 38 });
    cover->setBackgroundColor(Color::whiteColor());
    window->addSubview(cover);
    auto folded = View::create({ 0, 300, 320, 100 });
    folded->setHidden(true);
    folded->addSubview(Label::create({ 0, 0, 10, 10 }));
    folded->addSubview(View::create({ 0, 0, 10, 10 }));
    window->addSubview(folded);
    auto popup = Window::create({ 20, 250, 280, 100 });
    popup->setTag(9);
    popup->setHidden(false);
    auto share = Button::create(ButtonType::Custom, { 10.04, 20.66666, 60, 60 });
    share->setBackgroundImage(Image::contentsOfFile(tempRoot() / "shake_hand.png")->withResourceName("home_share_weixin@2x.png"), ControlState::Normal);
    share->setTag(2238);
    popup->addSubview(share);

    EXPECT_EQ(describeScreen(ScreenTextMode::Tree), "Window at 0,0 320x568 (key)\n"
                                                    "  View at 0,0 320x200\n"
                                                    "    Label \"今日还剩 3 次机会\" at 10,10 200x20\n"
                                                    "    Label \"看不见\" at 0,0 0x0 (unseen: hidden (Label \"看不见\"))\n"
                                                    "    Button #12 \"摇一摇\" [shake_hand 120x80] at 10,40 100x40 (partly seen: 5% of it shows, the largest part left uncovered 100x2; covered by View)\n"
                                                    "  Label \"领取\" at 10,90 100x20\n"
                                                    "  Button \"立即领取\" (disabled) at 10,120 100x40\n"
                                                    "  ImageView shake_hand 120x80 at 0,0 120x80 (partly seen: 60% of it shows, the largest part left uncovered 120x40; covered by View)\n"
                                                    "  TextField #3 \"\" placeholder \"请输入手机号\" at 10,170 200x30\n"
                                                    "  View at 10,40 100x38\n"
                                                    "  View at 0,300 320x100 (unseen: hidden (View)), 2 views inside\n"
                                                    "Window #9 at 20,250 280x100\n"
                                                    "  Button #2238 [home_share_weixin@2x.png 120x80] at 10,20.7 60x60\n");
    // The screen names the untitled button by its background picture, and so do messages.
    EXPECT_NE(describeScreen().find("  button [home_share_weixin@2x.png 120x80] #2238\n"), std::string::npos) << describeScreen();
    EXPECT_EQ(nameOfView(*share), "Button #2238 home_share_weixin@2x.png");
    EXPECT_EQ(pointText({ 16.666666666666657, -0.04 }), "(16.7,0)");
}

// The tree gives how a control looks where the screen set it: its background colour (a button's
// background picture of one colour over it), with its opacity when not whole, and a button's title
// colour for its state; nothing where neither is set, and nothing for a view that is no control.
TEST_F(ScreenTextTest, TheTreeGivesTheColoursAScreenSetsOnAControl)
{
    auto add = [&](Rect frame, std::string title) {
        auto button = Button::create(ButtonType::Custom, frame);
        button->setTitle(std::move(title), ControlState::Normal);
        window->addSubview(button);
        return button;
    };
    auto ready = add({ 10, 220, 90, 30 }, "获取验证码");
    ready->setBackgroundImage(Image::withColor(Color::hex(0xfeda59)), ControlState::Normal);
    ready->setBackgroundColor(Color::clear());
    ready->setTitleColor(Color::hex(0x444444), ControlState::Normal);
    auto sending = add({ 110, 220, 90, 30 }, "60s");
    sending->setBackgroundColor(Color::hex(0x444444, 0.6));
    sending->setTitleColor(Color::whiteColor(), ControlState::Normal);
    sending->setTitleColor(Color::redColor(), ControlState::Disabled);
    sending->setEnabled(false);
    auto clear = add({ 210, 220, 90, 30 }, "清空");
    clear->setBackgroundColor(Color::clear());
    add({ 10, 260, 90, 30 }, "普通");
    auto label = Label::create({ 110, 260, 90, 30 });
    label->setText("标签");
    label->setBackgroundColor(Color::whiteColor());
    window->addSubview(label);

    auto const tree = describeScreen(ScreenTextMode::Tree);
    for (auto const* line : {
             "  Button \"获取验证码\" bg #FEDA59 title #444444 at 10,220 90x30\n",
             "  Button \"60s\" (disabled) bg #444444 60% title #FF0000 at 110,220 90x30\n",
             "  Button \"清空\" bg clear at 210,220 90x30\n",
             "  Button \"普通\" at 10,260 90x30\n",
             "  Label \"标签\" at 110,260 90x30\n",
         })
        EXPECT_NE(tree.find(line), std::string::npos) << line << tree;
    // What a person reads on the screen stays as it was.
    EXPECT_EQ(describeScreen().find("#FEDA59"), std::string::npos);
}

} // namespace
