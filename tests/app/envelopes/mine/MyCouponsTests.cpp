/*
 * Tests for the my-coupons screen and its parts. They cover how the model turns the server's
 * "prizelist" records into coupon items, how the cell parses colour texts and lays out its card,
 * and how the screen lists the cards. They also check that a card tap presents the use page, that
 * the rules button pushes the rules page, that storyboards build each screen with its model, that
 * the list is drawn again on sign-in and sign-out notifications, the footer, and copying from the
 * long-press menu. Most tests push a screen, answer the one request it sends, read the table's
 * cells, then tap and advance the clock so transitions finish before navigation is checked.
 */
#include "app/deallists/VelmoDealListVCL.h"
#include "app/envelopes/mine/QNCouponRuleVCL.h"
#include "app/envelopes/mine/QNMyCouponCell.h"
#include "app/envelopes/mine/QNMyCouponDataSource.h"
#include "app/envelopes/mine/QNMyCouponItem.h"
#include "app/envelopes/mine/QNMyCouponModel.h"
#include "app/envelopes/mine/QNMyCouponVCL.h"
#include "app/envelopes/mine/QNMyFendraMdoel.h"
#include "app/envelopes/mine/QNMyFendraVCL.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "tests/app/envelopes/mine/MyListsScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace app;
using envelope_testing::Outcome;

namespace {

class MyCouponsTest : public envelope_testing::MyListsScreenTest {
protected:
    // Shows the my-coupons screen and answers its request with `list`, the "prizelist".
    std::shared_ptr<QNMyCouponVCL> open(std::string const& list)
    {
        // Pushing the screen sends its coupon request, so the path check below reads that request
        // as the last one.
        auto screen = push<QNMyCouponVCL>();
        EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/mycoupon");
        // `list` is pasted in as raw JSON, so "[]" yields an empty list and a reply with no rows.
        answer(200, R"({"status":1,"prizelist":)" + list + "}");
        return screen;
    }
};

// A record with every field the tests read filled in: a code, an end time with a clock part, a
// use-page address, a background colour, a rules picture and a logo.
constexpr char const* fullCoupon = R"({"shop_name":"优品小铺","ticket_name":"YP2015-0001","prize_end_time":"2015-06-30 23:59:59",)"
                                   R"("prize_descript_url":"http://m.shop.test/coupon/c1","prize_bg_color":"E8453C",)"
                                   R"("prize_rule":"1. 单笔订单满99元可用；\n2. 每个订单限用一张。",)"
                                   R"("prize_page_image":"http://img.test/rule.jpg","shop_logo_image":"http://img.test/logo.png"})";
// A record with a null code, end time and use-page address, and no colour, rules picture or logo
// keys at all; it exercises every fallback.
constexpr char const* bareCoupon = R"({"shop_name":"鲜果时光","ticket_name":null,"prize_end_time":null,"prize_descript_url":null,)"
                                   R"("prize_rule":"不与其他优惠同享"})";

// The first button of a bar: its back button.
std::shared_ptr<ui::View> firstButtonOf(ui::View& bar)
{
    // Only direct subviews are searched, in order; nested buttons are not found.
    for (auto const& view : bar.subviews()) {
        if (std::dynamic_pointer_cast<ui::Button>(view))
            return view;
    }
    // Nothing matched: the caller's tap check then sees a null view.
    return nullptr;
}

bool sameColour(ui::Color a, ui::Color b)
{
    // The tolerance absorbs rounding, since parsed channels come from byte/255 divisions that may
    // not match a literal's bits exactly.
    return std::abs(a.red - b.red) < 1e-9 && std::abs(a.green - b.green) < 1e-9 && std::abs(a.blue - b.blue) < 1e-9
        && std::abs(a.alpha - b.alpha) < 1e-9;
}

} // namespace

TEST_F(MyCouponsTest, RecordsBecomeItems)
{
    // The model must own a service before loading, as loadItems sends its request through it.
    auto model = QNMyCouponModel::create();
    EXPECT_TRUE(model->fendraService());
    Outcome outcome;
    model->loadItems({}, outcome.completion(), outcome.failure());
    // Exactly these four parameters are expected; lastQuery also flags any name that appears
    // twice. The token comes from requestToken, so this check does not depend on the fixture's
    // fixed token.
    EXPECT_EQ(lastQuery(),
        (Query { { "platform", "iphone" }, { "openudid", openudid }, { "fdid", fdid },
            { "token", QNFendraService::requestToken(openudid, fdid) } }));
    answer(200, std::string(R"({"status":1,"prizelist":[)") + fullCoupon + "," + bareCoupon + "]}");
    EXPECT_EQ(outcome.completions, 1);
    ASSERT_EQ(model->items().size(), 2u);

    auto full = model->items()[0].objectAs<QNMyCouponItem>();
    EXPECT_EQ(full->nameOfBusinessString, "优品小铺");
    EXPECT_EQ(full->codeOfCouponString, "YP2015-0001");
    // "2015-06-30 23:59:59" keeps only its date, with dots in place of dashes: "2015.06.30".
    EXPECT_EQ(full->overdueDateString, "2015.06.30");
    EXPECT_EQ(full->urlOfCouponString, "http://m.shop.test/coupon/c1");
    EXPECT_EQ(full->descriptionOfCoupon, "1. 单笔订单满99元可用；\n2. 每个订单限用一张。");
    EXPECT_EQ(full->logoImageString, "http://img.test/logo.png");
    EXPECT_EQ(full->urlOfCouponImageString, "http://img.test/rule.jpg");
    // The six hex digits "E8453C" gain a "0x" prefix.
    EXPECT_EQ(full->contentBackGroundColorString, "0xE8453C");

    // JSON null counts as absent.
    auto bare = model->items()[1].objectAs<QNMyCouponItem>();
    EXPECT_EQ(bare->nameOfBusinessString, "鲜果时光");
    EXPECT_FALSE(bare->codeOfCouponString);
    EXPECT_FALSE(bare->overdueDateString);
    EXPECT_FALSE(bare->urlOfCouponString);
    EXPECT_FALSE(bare->urlOfCouponImageString);
    EXPECT_FALSE(bare->contentBackGroundColorString);

    // A reply without a list, or with a null one, empties it; a failure leaves it.
    model->loadItems({}, outcome.completion(), outcome.failure());
    // A 500 reply reaches the failure callback, and the two earlier items stay as they were.
    answer(500, "{}");
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(model->items().size(), 2u);
    model->loadItems({}, outcome.completion(), outcome.failure());
    // A null "prizelist" is read as no list, so the items end up empty.
    answer(200, R"({"status":1,"prizelist":null})");
    EXPECT_TRUE(model->items().empty());
}

TEST_F(MyCouponsTest, ColourTexts)
{
    // 0xff6600 gives channels 255/255 = 1, 102/255 = 0.4 and 0.
    auto const orange = ui::Color::rgba(1, 0x66 / 255.0, 0);
    struct Case {
        char const* text;
        std::optional<ui::Color> colour; // none: clear
    };
    // Accepted forms are six hex digits, optionally after "0x", "0X", "#" or "0x#", with
    // surrounding whitespace ignored. Three digits, seven digits, a non-hex digit or an empty text
    // each give clear.
    Case const cases[] = {
        { "ff6600", orange },
        { "0xff6600", orange },
        { "0x#FF6600", orange },
        { "#ff6600", orange },
        { " 0XFF6600\n", orange },
        { "0xb2b2b2", ui::Color::rgba(0xb2 / 255.0, 0xb2 / 255.0, 0xb2 / 255.0) },
        { "f60", std::nullopt },
        { "0xf60", std::nullopt },
        { "0xff66001", std::nullopt },
        { "0xGG6600", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& c : cases) {
        // A text that cannot be parsed still yields a colour, which is compared against clear.
        auto const colour = QNMyCouponCell::colorWithHexString(c.text);
        EXPECT_TRUE(sameColour(colour, c.colour.value_or(ui::Color::clear()))) << "'" << c.text << "'";
    }
}

TEST_F(MyCouponsTest, CellLaysOutTheCard)
{
    auto cell = ui::TableCell::make<QNMyCouponCell>(ui::TableCellStyle::Default, std::nullopt);
    // The cell insets itself as its frame is set: 320 wide becomes 13 + 294 + 13, and the 115
    // height loses 7, which leaves the gap below each card. The y origin is kept.
    cell->setFrame({ 0, 230, 320, 115 });
    EXPECT_EQ(cell->frame(), (ui::Rect { 13, 230, 294, 108 }));

    // The code label's right edge is taken before any coupon is set; each code below must end at
    // that same edge.
    auto const codeRight = cell->codeOfCouponLabel()->frame().x() + cell->codeOfCouponLabel()->frame().width();
    for (char const* code : { "A1", "一张很长很长很长很长的满减优惠券代码ABCDEFGHIJ" }) {
        auto item = std::make_shared<QNMyCouponItem>();
        item->codeOfCouponString = code;
        item->overdueDateString = "2015.06.30";
        cell->setObject(base::Value(std::static_pointer_cast<base::Object>(item)));
        auto const frame = cell->codeOfCouponLabel()->frame();
        // The label is sized to its text in the 12-point system font, even for the long code, so
        // it grows leftward from a fixed right edge.
        EXPECT_DOUBLE_EQ(frame.width(), ui::TextMetrics::shared().width(code, ui::Font::systemFont(12))) << code;
        EXPECT_DOUBLE_EQ(frame.x() + frame.width(), codeRight) << code;
        // No colour: the grey card; no shop name: an empty one.
        EXPECT_TRUE(sameColour(*cell->contentView()->backgroundColor(), QNMyCouponCell::colorWithHexString("b2b2b2")));
        // Setting an item without a colour writes the grey default "b2b2b2" back into that item.
        EXPECT_EQ(item->contentBackGroundColorString, "b2b2b2");
        EXPECT_EQ(cell->nameOfBusinessLabel()->text(), "");
        EXPECT_EQ(cell->overdueDateLabel()->text(), "2015.06.30过期");
    }
    cell->layoutIfNeeded();
    // The rounded corners only appear after layout.
    EXPECT_DOUBLE_EQ(cell->contentView()->layer()->cornerRadius(), 5);
    // The strip along the bottom of the card, with the expiry day and the rules button, lies
    // inside the card the cell clips to, though the cell was made at the table's default size.
    auto const card = cell->contentView()->bounds();
    // The card button covers the whole card, so a tap anywhere on the card reaches it.
    EXPECT_EQ(cell->cardButton()->frame(), card);
    for (auto const& part : std::vector<std::shared_ptr<ui::View>> { cell->underCellImage(), cell->ruleButton(), cell->overdueDateLabel() }) {
        auto const frame = part->frame();
        EXPECT_TRUE(frame.minX() >= 0 && frame.minY() >= 0 && frame.maxX() <= card.width() && frame.maxY() <= card.height())
            << part->className() << " at " << frame.y();
    }
    // The strip ends exactly at the card's bottom edge.
    EXPECT_DOUBLE_EQ(cell->underCellImage()->frame().maxY(), card.height());
    // A corner radius of half the width makes the logo a circle.
    EXPECT_DOUBLE_EQ(cell->businessLogo()->layer()->cornerRadius(), cell->businessLogo()->frame().width() / 2);
}

TEST_F(MyCouponsTest, ScreenShowsCouponsInTheirColours)
{
    // Both records are shown, so the filled-in row and the fallback row can be compared.
    auto screen = open(std::string("[") + fullCoupon + "," + bareCoupon + "]");
    EXPECT_FALSE(showsPageTip(*screen));
    EXPECT_EQ(title(*screen), "我的优惠券");
    ASSERT_TRUE(std::dynamic_pointer_cast<QNMyCouponDataSource>(screen->dataSource()));
    auto rows = cells<QNMyCouponCell>(*screen->tableView());
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0] && rows[1]);
    EXPECT_EQ(rows[0]->nameOfBusinessLabel()->text(), "优品小铺");
    EXPECT_EQ(rows[0]->codeOfCouponLabel()->text(), "YP2015-0001");
    EXPECT_EQ(rows[0]->overdueDateLabel()->text(), "2015.06.30过期");
    EXPECT_TRUE(sameColour(*rows[0]->contentView()->backgroundColor(), ui::Color::rgba(0xE8 / 255.0, 0x45 / 255.0, 0x3C / 255.0)));
    EXPECT_EQ(rows[0]->businessLogo()->urlPath(), "http://img.test/logo.png");
    EXPECT_TRUE(sameColour(*rows[1]->contentView()->backgroundColor(), QNMyCouponCell::colorWithHexString("b2b2b2")));
    // The bare coupon has no end time, so its label is empty, with no "过期" suffix.
    EXPECT_EQ(rows[1]->overdueDateLabel()->text(), "");
    EXPECT_EQ(rows[1]->codeOfCouponLabel()->text(), "");
    // Each row is 115 high while its card is 108, which leaves the 7-point gap below each card.
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRowAtIndexPath({ 0, 0 }).height(), 115);
    // Cards sit inset from the table's sides, with a gap below each, under the 11-point header.
    auto const tableWidth = screen->tableView()->bounds().width();
    // The second card starts at 11 + 115 = 126, below the header and the first row, and is 26
    // narrower than the table.
    EXPECT_EQ(rows[1]->frame(), (ui::Rect { 13, 11 + 115, tableWidth - 26, 108 }));
    // The screen itself is each cell's delegate, and that is where card and rules taps arrive.
    EXPECT_EQ(rows[0]->delegate().get(), static_cast<QNMyCouponCellDelegte*>(screen.get()));
}

TEST_F(MyCouponsTest, BothListsStartBelowTheBarWhereTheirFirstRowTakesTheFinger)
{
    // My envelopes: the balance at the top of the list shows below the bar.
    auto envelopes = push<QNMyFendraVCL>();
    // The envelopes screen sends its own request on push; this answer gives it a balance and one
    // envelope.
    answer(200, R"({"status":1,"totalprice":17,"redlist":[{"createTime":"2015-02-01 10:00:00","endTime":"2015-03-01 23:59:59","price":5}]})");
    auto const barBottom = envelopes->kdNavigatorView()->frame().maxY();
    EXPECT_DOUBLE_EQ(barBottom, 64);
    EXPECT_DOUBLE_EQ(envelopes->tableView()->frame().minY(), barBottom);
    auto const balance = envelopes->totalCashLabel();
    // The balance label's centre is converted to window coordinates so the window's hit test can
    // be asked what a finger there would touch.
    auto const centre = balance->convertPointToView({ balance->bounds().midX(), balance->bounds().midY() }, window.get());
    EXPECT_GT(centre.y, barBottom);
    auto hit = window->hitTest(centre, nullptr);
    ASSERT_TRUE(hit);
    // The hit must land inside the table; a hit on the bar would mean the bar covers the list's
    // top.
    EXPECT_TRUE(hit->isDescendantOf(envelopes->tableView().get())) << hit->className();
    // Popping first lets the coupon screen be pushed onto the base page.
    navigation->popViewController(false);

    // My coupons: the first card is touched, not the bar.
    auto coupons = open(std::string("[") + fullCoupon + "]");
    EXPECT_DOUBLE_EQ(coupons->tableView()->frame().minY(), coupons->kdNavigatorView()->frame().maxY());
    auto rows = cells<QNMyCouponCell>(*coupons->tableView());
    ASSERT_EQ(rows.size(), 1u);
    // fullCoupon has a use page, so tapping its card presents something.
    EXPECT_TRUE(ui::Input::tap(rows[0]->cardButton()));
    clock().advance(1);
    EXPECT_TRUE(navigation->presentedViewController());
}

TEST_F(MyCouponsTest, EmptyOrFailedListShowsATip)
{
    auto screen = open("[]");
    EXPECT_TRUE(showsPageTip(*screen));
    screen->loadItems();
    // A reply without "prizelist" empties the list, and the tip shows again.
    answer(200, R"({"status":1})");
    EXPECT_TRUE(showsPageTip(*screen));
    auto failing = push<QNMyCouponVCL>();
    // failConnection fails the oldest pending request, which is the new screen's request.
    failConnection();
    EXPECT_TRUE(showsPageTip(*failing));
}

TEST_F(MyCouponsTest, TappingACouponOpensItsUsePage)
{
    auto screen = open(std::string("[") + fullCoupon + "," + bareCoupon + "]");
    auto rows = cells<QNMyCouponCell>(*screen->tableView());
    ASSERT_EQ(rows.size(), 2u);

    // Without a use page nothing opens.
    EXPECT_TRUE(ui::Input::tap(rows[1]->cardButton()));
    clock().advance(1);
    EXPECT_FALSE(navigation->presentedViewController());

    EXPECT_TRUE(ui::Input::tap(rows[0]->cardButton()));
    clock().advance(1);
    auto presented = navigation->presentedViewController();
    ASSERT_TRUE(presented);
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    // The page may be presented on its own or inside a navigation controller; both are accepted.
    auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(sheet ? sheet->topViewController() : presented);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->paramDict().get("urlString").toText(), "http://m.shop.test/coupon/c1");
    EXPECT_EQ(page->paramDict().get("_standard_identifier").toText(), "KDBWebViewCTL@QNSimpleWebVCL");

    // The use page shows whole below its bar, titled; its bar's arrow closes it.
    auto const& usePage = page;
    // The title must be among the texts actually visible on screen, not merely set.
    auto const texts = testing_support::visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "优惠券使用"), texts.end()) << testing_support::screenText();
    auto const bar = usePage->kdNavigatorView()->convertRectToView(usePage->kdNavigatorView()->bounds(), window.get());
    std::shared_ptr<ui::View> web;
    // Keeps the first web view met in the walk; later ones are ignored.
    usePage->view()->visit([&](std::shared_ptr<ui::View> const& view) {
        if (!web && std::dynamic_pointer_cast<ui::WebView>(view))
            web = view;
        return false;
    });
    ASSERT_TRUE(web);
    auto const sight = ui::visibilityOf(*web);
    EXPECT_TRUE(sight.seen()) << sight.reason();
    // The web view's visible part starts at the bar's bottom and equals its whole frame, so none
    // of it is hidden under the bar or clipped.
    EXPECT_DOUBLE_EQ(sight.visibleRect.minY(), bar.maxY());
    EXPECT_EQ(sight.visibleRect, web->convertRectToView(web->bounds(), window.get()));
    // Tapping the first button of the page's own bar dismisses the presented page.
    ASSERT_TRUE(testing_support::tap(firstButtonOf(*usePage->kdNavigatorView())));
    clock().advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(MyCouponsTest, RulesButtonOpensTheRulesPage)
{
    auto bundle = tempRoot() / "rules-bundle";
    // A bundle holding only the default rules picture, copied from a fixture image, is made the
    // main bundle so the rules page can find that picture.
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(fixturePath("images/palette.png"), bundle / "personal_myCouponRule_defualt.png");
    base::Bundle::setMainPath(bundle.string());
    auto screen = open(std::string("[") + fullCoupon + "," + bareCoupon + "]");
    auto rows = cells<QNMyCouponCell>(*screen->tableView());
    ASSERT_EQ(rows.size(), 2u);

    // The rules button lies inside the card, where a finger reaches it.
    EXPECT_EQ(rows[0]->ruleButton()->displayedText(), std::optional<std::string>("使用规则"));
    // The rules button opens a pushed page, unlike the card, which presents one.
    EXPECT_TRUE(ui::Input::tap(rows[0]->ruleButton()));
    clock().advance(1);
    auto rules = std::dynamic_pointer_cast<QNCouponRuleVCL>(navigation->topViewController());
    ASSERT_TRUE(rules);
    // Asking for the view loads it, so its picture and text views exist before they are read.
    rules->view();
    EXPECT_EQ(rules->picUrl(), "http://img.test/rule.jpg");
    EXPECT_EQ(rules->shopImageView()->urlPath(), "http://img.test/rule.jpg");
    auto text = rules->couponRulesTextView();
    EXPECT_EQ(text->text(), "1. 单笔订单满99元可用；\n2. 每个订单限用一张。");
    EXPECT_FALSE(text->isEditable());
    EXPECT_DOUBLE_EQ(text->font().pointSize(), 17);
    EXPECT_TRUE(sameColour(text->textColor(), ui::Color::orange()));
    EXPECT_EQ(title(*rules), "使用规则");

    // The picture shows whole below the bar, the rules below it.
    auto const barBottom = rules->kdNavigatorView()->convertRectToView(rules->kdNavigatorView()->bounds(), window.get()).maxY();
    auto const picture = rules->shopImageView();
    auto const sight = ui::visibilityOf(*picture);
    EXPECT_TRUE(sight.seen()) << sight.reason();
    EXPECT_DOUBLE_EQ(sight.visibleRect.minY(), barBottom);
    EXPECT_EQ(sight.visibleRect, picture->convertRectToView(picture->bounds(), window.get()));
    // The picture's visible height equals the page's fixed pictureHeight, so it is shown whole.
    EXPECT_DOUBLE_EQ(sight.visibleRect.height(), QNCouponRuleVCL::pictureHeight);
    EXPECT_TRUE(testing_support::isVisible(*text));
    // The rules text starts below the picture's bottom edge.
    EXPECT_GT(text->convertRectToView(text->bounds(), window.get()).minY(), sight.visibleRect.maxY());

    // The back button a person sees is the one in the page's own bar.
    EXPECT_TRUE(testing_support::tap(firstButtonOf(*rules->kdNavigatorView())));
    clock().advance(1);
    // Going back returns to the coupon list itself.
    EXPECT_EQ(navigation->topViewController(), screen);

    // A coupon without a picture still opens its rules, over the default picture.
    EXPECT_TRUE(ui::Input::tap(rows[1]->ruleButton()));
    clock().advance(1);
    rules = std::dynamic_pointer_cast<QNCouponRuleVCL>(navigation->topViewController());
    ASSERT_TRUE(rules);
    rules->view();
    // bareCoupon has no "prize_page_image", so no picture address is set.
    EXPECT_FALSE(rules->picUrl());
    EXPECT_EQ(rules->rulesText(), "不与其他优惠同享");
    auto const defaultPicture = kd::KDURLCache::sharedCache()->imageForURL(QNCouponRuleVCL::defaultPictureUrl);
    ASSERT_TRUE(defaultPicture);
    // The picture must be the very image the URL cache holds for defaultPictureUrl, compared by
    // pointer.
    EXPECT_EQ(rules->shopImageView()->image(), defaultPicture);
}

TEST_F(MyCouponsTest, LoadMoreRowShowsInItsCell)
{
    auto table = ui::TableView::create({ 0, 0, 320, 480 });
    auto more = std::make_shared<VelmoLoadMoreItem>();
    auto coupon = std::make_shared<QNMyCouponItem>();
    // The data source gets three kinds of row: a coupon item, a load-more item and a plain text
    // value.
    auto source = QNMyCouponDataSource::create(base::Array { base::Value(std::static_pointer_cast<base::Object>(coupon)),
        base::Value(std::static_pointer_cast<base::Object>(more)), base::Value("text") });
    EXPECT_EQ(source->tableViewCellClassForObject(*table, source->items()[0]).name, "QNMyCouponCell");
    EXPECT_EQ(source->tableViewCellClassForObject(*table, source->items()[1]).name, "VelmoLoadMoreCell");
    // Any object that is neither a coupon nor a load-more item falls back to the base cell class.
    EXPECT_EQ(source->tableViewCellClassForObject(*table, source->items()[2]).name, "KDTableViewCell");
}

TEST_F(MyCouponsTest, StoryboardsOpenTheScreens)
{
    struct Case {
        char const* storyboard;
        std::string (*check)(ui::ViewController&);
    };
    // The unary plus turns each captureless lambda into a function pointer, which Case's `check`
    // field requires.
    auto const fendra = +[](ui::ViewController& page) -> std::string {
        auto screen = dynamic_cast<QNMyFendraVCL*>(&page);
        // A screen built from a storyboard must also get its model type; a correct class with a
        // missing model reads "wrong".
        return screen && std::dynamic_pointer_cast<QNMyFendraMdoel>(screen->model()) ? "ok" : "wrong";
    };
    auto const coupons = +[](ui::ViewController& page) -> std::string {
        auto screen = dynamic_cast<QNMyCouponVCL*>(&page);
        return screen && std::dynamic_pointer_cast<QNMyCouponModel>(screen->model()) ? "ok" : "wrong";
    };
    auto const rules = +[](ui::ViewController& page) -> std::string { return dynamic_cast<QNCouponRuleVCL*>(&page) ? "ok" : "wrong"; };
    for (auto const& c : { Case { "MyFendra", fendra }, Case { "QNMyCoupon", coupons }, Case { "QNCouponRule", rules } }) {
        auto page = VelmoForwardSegue::LoadViewControllerFromStoryboard(c.storyboard, std::nullopt);
        ASSERT_TRUE(page) << c.storyboard;
        EXPECT_EQ(c.check(*page), "ok") << c.storyboard;
    }
}

// The screen the personal centre opens, from its storyboard, draws its rows again at a sign-in
// and a sign-out; one made in code doesn't follow them.
TEST_F(MyCouponsTest, FromItsStoryboardTheListIsDrawnAgainAtSignInAndSignOut)
{
    auto const shows = [](std::string const& text) {
        auto const texts = testing_support::visibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Built from the storyboard, as the personal centre does, then pushed and answered like a
    // screen built in code.
    auto screen = std::dynamic_pointer_cast<QNMyCouponVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("QNMyCoupon", std::nullopt));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    clock().advance(1);
    answer(200, std::string(R"({"status":1,"prizelist":[)") + bareCoupon + "]}");
    ASSERT_TRUE(shows("鲜果时光")) << testing_support::screenText();
    auto coupon = screen->model()->items()[0].objectAs<QNMyCouponItem>();
    ASSERT_TRUE(coupon);
    struct Step {
        char const* notification;
        char const* name;
    };
    for (auto const& step : { Step { VelmoDealListVCL::signInNotification, "鲜果旗舰店" }, Step { VelmoDealListVCL::signOutNotification, "鲜果小店" } }) {
        SCOPED_TRACE(step.notification);
        // The item's name is changed in the model without reloading; the check below shows the
        // table has not redrawn yet.
        coupon->nameOfBusinessString = step.name;
        EXPECT_FALSE(shows(step.name));
        // Posting the notification makes the screen draw its rows again, so the new name appears.
        base::NotificationCenter::defaultCenter().post(step.notification);
        EXPECT_TRUE(shows(step.name)) << testing_support::screenText();
    }

    navigation->popViewController(false);
    // The same change on a screen built in code stays hidden after a sign-in notification.
    auto inCode = open(std::string("[") + bareCoupon + "]");
    ASSERT_EQ(inCode->model()->items().size(), 1u);
    inCode->model()->items()[0].objectAs<QNMyCouponItem>()->nameOfBusinessString = "别家小铺";
    base::NotificationCenter::defaultCenter().post(VelmoDealListVCL::signInNotification);
    EXPECT_FALSE(shows("别家小铺"));
}

// The list's 7-point footer stays under its coupons, and goes with an empty list.
TEST_F(MyCouponsTest, AnEmptyListEndsWithoutAFooter)
{
    auto full = open(std::string("[") + bareCoupon + "]");
    auto footer = full->tableView()->tableFooterView();
    ASSERT_TRUE(footer);
    // The footer is exactly 7 points high under a list that has coupons.
    EXPECT_EQ(footer->frame().height(), 7);
    auto empty = open("[]");
    // An empty list has no footer, only the tip.
    EXPECT_FALSE(empty->tableView()->tableFooterView());
    EXPECT_TRUE(showsPageTip(*empty));
}

TEST_F(MyCouponsTest, TheCouponCodeIsCopiedFromTheMenuALongPressShows)
{
    std::string second = fullCoupon;
    // 11 is the length of "YP2015-0001"; the second coupon differs only in its code.
    second.replace(second.find("YP2015-0001"), 11, "YP2015-0002");
    auto screen = open(std::string("[") + fullCoupon + "," + second + "]");
    auto rows = cells<QNMyCouponCell>(*screen->tableView());
    ASSERT_EQ(rows.size(), 2u);
    // Long-pressing the second row checks that the copied code comes from the pressed row, not the
    // first.
    ASSERT_TRUE(testing_support::longPress(rows[1]->codeOfCouponLabel()));
    // The menu must be on screen with its "拷贝" item before that item is tapped.
    EXPECT_NE(testing_support::screenText().find("menu \"拷贝\"\n"), std::string::npos) << testing_support::screenText();
    ASSERT_TRUE(testing_support::tapMenuItem("拷贝"));
    EXPECT_EQ(ui::Pasteboard::general().string(), "YP2015-0002");
}
