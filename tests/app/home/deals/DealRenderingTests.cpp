/*
 * Checks how a deal tile draws a deal. Each test takes the sample deal, changes a few fields and
 * pushes it into one shared VelmoDealListItemView through a cell's static resetItemView, then
 * compares what the labels and pictures show. drawn flattens every label and state picture into
 * one pipe-separated line, so a single string comparison covers a whole rendering. The grade test
 * sets the session's grade before each reset, because the points text depends on it. The brand
 * test runs the brand cell's reset and then the list cell's on the same view, to show which
 * details each one writes.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Json.h"
#include "platform/ui/Label.h"
#include "tests/app/deallists/DealListTest.h"

#include <functional>
#include <gtest/gtest.h>

using app::VelmoDealVo;

namespace {

// The name of the bundle picture the view shows by default, "none" without one.
std::string pictureOf(kd::KDImageView const& view)
{
    // Only these six bundle pictures can be named; any other default image reads as "other".
    static char const* const names[] = { "common_list_no_start@2x.png", "common_list_sold_out@2x.png", "common_mobile_privilege@2x.png",
        "common_new_state_bg@2x.png", "common_ourshop@2x.png", "common_tiaomao_bg@2x.png" };
    if (!view.defaultImage())
        return "none";
    for (auto const* name : names) {
        // Matches by equality with what the shared cache returns for the same bundle URL.
        if (view.defaultImage() == kd::KDURLCache::sharedCache()->imageForURL(std::string("bundle://") + name))
            return name;
    }
    return "other";
}

std::string shown(std::shared_ptr<kd::KDImageView> const& view)
{
    // A missing view and a hidden one both read "-", so an untouched deal's three picture slots
    // read "- - -".
    return view && !view->isHidden() ? pictureOf(*view) : "-";
}

std::string textOf(std::shared_ptr<ui::Label> const& label)
{
    // A null label and a hidden one get distinct markers. A shown label with empty text leaves its
    // slot blank, as in "|  |".
    if (!label)
        return "<no label>";
    return label->isHidden() ? "<hidden>" : label->text();
}

// Everything the rule sets, on one line: title | price | list price | discount | postage |
// points | state text | sold | sold-out, today, mobile-only pictures | mobile-only text.
std::string drawn(app::QNDealListItemBaseView const& view)
{
    // The slot order here fixes the layout of every expected string below.
    return textOf(view.titleLabel()) + " | " + textOf(view.priceLabel()) + " | " + textOf(view.marketPriceLabel()) + " | "
        + textOf(view.discountLabel()) + " | " + textOf(view.postLabel()) + " | " + textOf(view.pointLabel()) + " | "
        + textOf(view.tipLabel()) + " | " + textOf(view.soldCountLabel()) + " | " + shown(view.soldOutImageView()) + " "
        + shown(view.todayImageView()) + " " + shown(view.privilegeImageView()) + " | " + textOf(view.tipPrivilegeLabel());
}

using home_testing::sampleDeal;

class DealRenderingTest : public home_testing::DealListTest {
protected:
    // gtest builds a new fixture for each TEST_F, so every test gets a fresh view. Within a test,
    // every case reuses this one view, so each reset must undo whatever the previous case set.
    std::shared_ptr<app::VelmoDealListItemView> view = app::VelmoDealListItemView::create({ 0, 0, 320, 99 });
};

} // namespace

TEST_F(DealRenderingTest, DealStatesPricesAndTags)
{
    // The expected state texts show the view treating this begin time as still ahead and the
    // expiry below as already past.
    static constexpr char const* notBegun = "2014-05-21 10:00:00";
    static constexpr char const* ended = "2014-05-19 10:00:00";
    struct Case {
        char const* name;
        std::function<void(VelmoDealVo&)> change;
        char const* expected;
    };
    // Prices are in cents. The sample's 1990 and 3990 read ¥19.9 and ¥39.9, and 1990/3990 ≈ 0.499
    // gives 5折. In "prices", 2990/9900 ≈ 0.30 gives 3折. 1234567 shows as ¥12345.7 with one
    // decimal, and a list price of 0 gives 10折. Sold-out text outranks both not-begun and ended,
    // and not-begun outranks ended.
    Case const cases[] = {
        { "on sale", [](VelmoDealVo&) {},
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  |  | 已售11007件 | - - - | <hidden>" },
        { "tags", [](VelmoDealVo& d) { d.isBaoyou = true; d.isFanjifen = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 | 包邮 | 返积分 |  | 已售11007件 | - - - | <hidden>" },
        { "prices", [](VelmoDealVo& d) { d.price = 2990; d.listPrice = 9900; },
            "雪纺连衣裙 | ¥29.9 | ¥99 | 3折 |  |  |  | 已售11007件 | - - - | <hidden>" },
        { "no list price", [](VelmoDealVo& d) { d.price = 1234567; d.listPrice = 0; },
            "雪纺连衣裙 | ¥12345.7 | ¥0 | 10折 |  |  |  | 已售11007件 | - - - | <hidden>" },
        { "empty short title", [](VelmoDealVo& d) { d.shortTitle = ""; d.soldCount = 0; },
            "韩版修身雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  |  | 已售0件 | - - - | <hidden>" },
        { "no titles, sold count unknown", [](VelmoDealVo& d) { d.shortTitle.reset(); d.title.reset(); d.soldCount = -1; },
            " | ¥19.9 | ¥39.9 | 5折 |  |  |  | <hidden> | - - - | <hidden>" },
        // Numbers the reply didn't give (or gave out of range) show as nothing, never as 0.
        { "prices and sold count unknown", [](VelmoDealVo& d) { d.price = VelmoDealVo::kUnknown; d.listPrice = VelmoDealVo::kUnknown; d.soldCount = VelmoDealVo::kUnknown; },
            "雪纺连衣裙 |  |  |  |  |  |  | <hidden> | - - - | <hidden>" },
        { "list price unknown", [](VelmoDealVo& d) { d.listPrice = VelmoDealVo::kUnknown; },
            "雪纺连衣裙 | ¥19.9 |  |  |  |  |  | 已售11007件 | - - - | <hidden>" },
        { "not begun", [](VelmoDealVo& d) { d.beginTime = notBegun; d.today = true; d.isZhuanxiang = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 未开始 | 已售11007件 | common_list_no_start@2x.png - - | <hidden>" },
        { "not begun, sold out", [](VelmoDealVo& d) { d.beginTime = notBegun; d.oos = 1; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 已抢光 | 已售11007件 | common_list_sold_out@2x.png - - | <hidden>" },
        { "mobile only", [](VelmoDealVo& d) { d.isZhuanxiang = true; d.today = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  |  | 已售11007件 | - - common_mobile_privilege@2x.png | 手机专享" },
        { "mobile only, sold out", [](VelmoDealVo& d) { d.isZhuanxiang = true; d.oos = 1; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 已抢光 | 已售11007件 | common_list_sold_out@2x.png - - | 手机专享" },
        { "today", [](VelmoDealVo& d) { d.today = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  |  | 已售11007件 | - common_new_state_bg@2x.png - | <hidden>" },
        { "today without a begin time", [](VelmoDealVo& d) { d.beginTime.reset(); d.today = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  |  | 已售11007件 | - common_new_state_bg@2x.png - | <hidden>" },
        { "ended", [](VelmoDealVo& d) { d.expireTime = ended; d.today = true; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 已结束 | 已售11007件 | common_list_sold_out@2x.png - - | <hidden>" },
        { "ended, sold out", [](VelmoDealVo& d) { d.expireTime = ended; d.oos = 1; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 已抢光 | 已售11007件 | common_list_sold_out@2x.png - - | <hidden>" },
        { "ended, not begun", [](VelmoDealVo& d) { d.beginTime = notBegun; d.expireTime = ended; },
            "雪纺连衣裙 | ¥19.9 | ¥39.9 | 5折 |  |  | 未开始 | 已售11007件 | common_list_no_start@2x.png - - | <hidden>" },
    };
    // One view for every case, as a reused cell would draw them.
    for (auto const& c : cases) {
        // Names the case in any failure message, since every case runs in the same loop.
        SCOPED_TRACE(c.name);
        auto deal = sampleDeal();
        c.change(*deal);
        // Resets the shared view in place, as a reused cell would.
        app::QNDealListBaseCell::resetItemView(*view, deal);
        EXPECT_EQ(drawn(*view), c.expected);
        // The view keeps the very deal it drew as its user data.
        EXPECT_EQ(view->userData(), deal);
    }
}

// Points text depends on the user's grade and the deal's scores table.
TEST_F(DealRenderingTest, PointsForTheUsersGrade)
{
    struct Case {
        // No value means the session holds no grade record at all.
        std::optional<int> grade;
        char const* scores;
        char const* expected;
    };
    // Grades 0 and 1 both take z0, and grade 3 takes z2. Grade 2 finds no points in a table
    // holding only z0 and z2, so it falls back to the plain 返积分, as do a missing grade and an
    // empty table. Numbers print in %g style: 1e3 becomes 1000, 30.0 becomes 30, and 1e-7 becomes
    // 1e-07.
    Case const cases[] = {
        { std::nullopt, R"({"z0":5})", "返积分" },
        { 0, R"({"z0":5,"z2":9})", "+5积分" },
        { 1, R"({"z0":5,"z2":9})", "+5积分" },
        { 3, R"({"z0":5,"z2":9})", "+9积分" },
        { 2, R"({"z0":5,"z2":9})", "返积分" },
        { 1, "{}", "返积分" },
        // The points stand as the table holds them: text as it is, a number in decimal.
        { 1, R"({"z0":2.5})", "+2.5积分" },
        { 1, R"({"z0":"2.5"})", "+2.5积分" },
        { 1, R"({"z0":"12"})", "+12积分" },
        { 1, R"({"z0":"1e3"})", "+1e3积分" },
        { 1, R"({"z0":1e3})", "+1000积分" },
        { 1, R"({"z0":30.0})", "+30积分" },
        { 1, R"({"z0":1e-7})", "+1e-07积分" },
        { 1, R"({"z0":9223372036854775807})", "+9223372036854775807积分" },
        { 1, R"({"z0":-2.5})", "+-2.5积分" },
        // JSON null is no points.
        { 1, R"({"z0":null})", "返积分" },
    };
    for (auto const& c : cases) {
        // Labels each case by its table and grade, because several cases share a grade.
        SCOPED_TRACE(c.scores + std::string(" grade ") + (c.grade ? std::to_string(*c.grade) : "none"));
        std::shared_ptr<app::VelmoMyGradeVo> grade;
        if (c.grade) {
            grade = std::make_shared<app::VelmoMyGradeVo>();
            grade->grade = *c.grade;
        }
        // The grade lives in the shared session, so it must be set before the reset that reads it.
        app::VelmoDataModelSingleton::sharedInstance()->session().myGradeVo = grade;
        auto deal = sampleDeal();
        deal->isFanjifen = true;
        // Dereferences the parse result, so every table here must be valid JSON.
        deal->scores = *base::parseJson(c.scores);
        // Both list cells draw the points the same way.
        app::QNDealListBaseCell::resetItemView(*view, deal);
        EXPECT_EQ(view->pointLabel()->text(), c.expected);
        // The brand cell draws onto the same view, which must yield the same text.
        app::QNBrandBaseCell::resetItemView(*view, deal);
        EXPECT_EQ(view->pointLabel()->text(), c.expected);
    }
}

TEST_F(DealRenderingTest, ShopBadge)
{
    // One deal is mutated across all cases, so each case starts from whatever the previous one
    // left.
    auto deal = sampleDeal();
    auto badge = view->tianMaoImageView();
    struct Case {
        int sourceType;
        int shopType;
        char const* picture;
        double width;
    };
    // Shop types other than 0 and 1 leave the badge as the deal before left it.
    Case const cases[] = {
        { 1, 0, "common_ourshop@2x.png", 37 },
        { 0, 1, "common_tiaomao_bg@2x.png", 10 },
        { 0, 7, "common_tiaomao_bg@2x.png", 10 },
        { 0, 0, "-", 10 },
        { 0, 7, "-", 10 },
    };
    // Trace: {1,0} sets the own-shop badge at width 37. {0,1} switches to the other picture at
    // width 10. {0,7} keeps that picture. {0,0} hides the badge, and the next {0,7} leaves it
    // hidden. The width stays 10 once set.
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceType) + "/" + std::to_string(c.shopType));
        deal->sourceType = c.sourceType;
        deal->shopType = c.shopType;
        app::QNDealListBaseCell::resetItemView(*view, deal);
        EXPECT_EQ(shown(badge), c.picture);
        EXPECT_EQ(badge->frame().width(), c.width);
    }
}

TEST_F(DealRenderingTest, TheBrandLookDiffersOnlyInItsThreeDetails)
{
    auto deal = sampleDeal();
    deal->isZhuanxiang = true;
    // Preset text and colour reveal which details each reset writes and which it leaves alone.
    view->tipPrivilegeLabel()->setText("专享价");
    view->soldCountLabel()->setTextColor(ui::Color::black());
    app::QNBrandBaseCell::resetItemView(*view, deal);
    // The brand reset prefixes the discount with a space, keeps the preset privilege text, and
    // turns the sold count and list price light grey.
    EXPECT_EQ(drawn(*view), "雪纺连衣裙 | ¥19.9 | ¥39.9 |  5折 |  |  |  | 已售11007件 | - - common_mobile_privilege@2x.png | 专享价");
    EXPECT_EQ(view->soldCountLabel()->textColor(), ui::Color::lightGray());
    EXPECT_EQ(view->marketPriceLabel()->textColor(), ui::Color::lightGray());

    view->soldCountLabel()->setTextColor(ui::Color::black());
    // The list reset writes its own discount and privilege text but leaves the sold count's colour
    // as found.
    app::QNDealListBaseCell::resetItemView(*view, deal);
    EXPECT_EQ(view->discountLabel()->text(), "5折");
    EXPECT_EQ(view->tipPrivilegeLabel()->text(), "手机专享");
    EXPECT_EQ(view->soldCountLabel()->textColor(), ui::Color::black());
}
