/*
 * Checks the home page's brand card: `remainingTimeText` turning a deadline into days or hours
 * left, and `QNBrandView` filling its labels, deal pictures and buttons from a `QNBrandItem`. The
 * fixture builds brand items with zero, one or two deals and sets deadlines relative to the test
 * clock. Each case sets an item on the card, forces layout, then reads back texts, default images
 * and frames.
 */
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandView.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/app/deallists/DealListTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class BrandCardTest : public home_testing::DealListTest {
protected:
    // The end time `seconds` from now, as the brand list sends it.
    std::string endIn(double seconds)
    {
        // Reads the fixture's clock, not wall time, so a deadline made here stays the same
        // distance away until the test advances the clock.
        return base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(base::Date { clock().now() + seconds });
    }
    // With deals below 1 both deal slots stay empty (blank price and discount, no picture URL); 1
    // fills only the first slot; 2 or more fill both. Title, discount, limit and icon are the same
    // for every item.
    static std::shared_ptr<QNBrandItem> brand(int deals)
    {
        auto vo = std::make_shared<QNBrandVo>();
        vo->title = "优衣库";
        vo->discountLeft = "3.5";
        vo->limit = "12";
        vo->iconImageURL = "http://img.test/logo.png";
        vo->price1 = deals > 0 ? "19.9" : "";
        vo->discount1 = deals > 0 ? "5" : "";
        vo->dealImageURL1 = deals > 0 ? std::optional<std::string>("http://img.test/1.jpg") : std::nullopt;
        vo->price2 = deals > 1 ? "29.9" : "";
        vo->discount2 = deals > 1 ? "7.5" : "";
        vo->dealImageURL2 = deals > 1 ? std::optional<std::string>("http://img.test/2.jpg") : std::nullopt;
        auto item = std::make_shared<QNBrandItem>();
        item->brandID = "b1";
        item->brandVo = vo;
        return item;
    }
    static std::shared_ptr<ui::Image> picture(char const* url) { return kd::KDURLCache::sharedCache()->imageForURL(url); }
};

} // namespace

TEST_F(BrandCardTest, RemainingTimeCountsWholeDaysThenHoursRoundedUp)
{
    // A full day or more gives whole days rounded down (2 d 23 h gives 2 days). Under a day gives
    // hours rounded up (3 h + 1 s gives 4, 86399 s gives 24). Zero or a past time gives no text.
    struct Case {
        double seconds;
        char const* expected;
    } const cases[] = {
        { 2 * 86400 + 23 * 3600, "剩2天" },
        { 86400, "剩1天" },
        { 86399, "剩24小时" },
        { 23 * 3600 + 1, "剩24小时" },
        { 3 * 3600, "剩3小时" },
        { 3 * 3600 + 1, "剩4小时" },
        { 1, "剩1小时" },
        { 0, nullptr },
        { -3600, nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto text = remainingTimeText(endIn(c.seconds));
        if (c.expected)
            EXPECT_EQ(text, c.expected);
        else
            EXPECT_FALSE(text);
    }
    // Under a second away: the hours count whole seconds only.
    clock().advance(0.4);
    EXPECT_EQ(remainingTimeText(endIn(0.6)), "剩0小时");
    // An impossible date (day 32) and a missing deadline both give no text, as a past one does.
    EXPECT_FALSE(remainingTimeText("2014-05-32 00:00:00"));
    EXPECT_FALSE(remainingTimeText(std::nullopt));
}

TEST_F(BrandCardTest, CardShowsAsManyDealsAsTheBrandHas)
{
    struct Case {
        int deals;
        char const* leftPrice;
        char const* rightPrice;
        char const* rightDiscount;
    } const cases[] = {
        { 0, "", "", "" },
        { 1, "¥19.9", "", "" },
        { 2, "¥19.9", "¥29.9", "7.5折" },
    };
    // One card is reused for every case, so each check also covers whatever setItem leaves from
    // the item before.
    auto card = QNBrandView::create();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.deals);
        auto item = brand(c.deals);
        item->brandVo->deadline = endIn(3 * 3600);
        card->setItem(item);
        card->layoutIfNeeded();
        EXPECT_EQ(card->price1()->text(), c.leftPrice);
        EXPECT_EQ(card->price2()->text(), c.rightPrice);
        EXPECT_EQ(card->discount2()->text(), c.rightDiscount);
        bool const left = c.deals > 0;
        bool const right = c.deals > 1;
        // A slot without a deal shows noDealImage and hides its bottom bar. A slot with a deal
        // shows dealDefaultImage and carries its picture URL.
        EXPECT_EQ(card->dealImageView1()->defaultImage(), picture(left ? QNBrandView::dealDefaultImage : QNBrandView::noDealImage));
        EXPECT_EQ(card->dealImageView2()->defaultImage(), picture(right ? QNBrandView::dealDefaultImage : QNBrandView::noDealImage));
        EXPECT_EQ(card->dealImageView1()->urlPath(), left ? std::optional<std::string>("http://img.test/1.jpg") : std::nullopt);
        // For the second slot, only whether a URL is set is checked, not its value.
        EXPECT_FALSE(card->dealImageView2()->urlPath().has_value() != right);
        EXPECT_EQ(card->bottomView1()->isHidden(), !left);
        EXPECT_EQ(card->bottomView2()->isHidden(), !right);
        EXPECT_EQ(card->discountLabel()->text(), "3.5折起");
        EXPECT_EQ(card->limitLabel()->text(), "共12款");
        EXPECT_EQ(card->titleLabel()->text(), "优衣库");
        // A deadline 3 h away gives 3 hours, by the rules of the first test.
        EXPECT_EQ(card->timeLabel()->text(), "剩3小时");
        // The card and its red button both carry the brand.
        EXPECT_EQ(card->maskButton()->userData().objectAs<QNBrandItem>(), item);
        EXPECT_EQ(card->redButton()->userData().objectAs<QNBrandItem>(), item);
        EXPECT_EQ(card->redButton()->superview(), card->maskButton());
    }

    // A first deal's texts, side by side, and the clock beside the time.
    auto price = card->price1()->frame();
    auto discount = card->discount1()->frame();
    EXPECT_EQ(card->discount1()->text(), "5折");
    EXPECT_EQ(discount.x(), price.maxX() + 5);
    EXPECT_EQ(discount.y(), price.y() + 1);
    auto time = card->timeLabel()->frame();
    EXPECT_EQ(time.maxX(), card->topBarView()->frame().width() - 5);
    EXPECT_EQ(card->timeImageView()->frame().maxX(), time.x() - 4);

    // An ended sale: no time text and no clock.
    auto ended = brand(2);
    ended->brandVo->deadline = endIn(-60);
    card->setItem(ended);
    card->layoutIfNeeded();
    EXPECT_EQ(card->timeLabel()->text(), "");
    // The clock icon shrinks to an empty rect rather than keeping the place the earlier item's
    // layout gave it.
    EXPECT_EQ(card->timeImageView()->frame(), ui::Rect {});
}
