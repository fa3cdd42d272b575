/*
 * Tests the embedded page item and its table cell. They check that the item sets its row height
 * once, from its text's height scaled to the item's fixed width, and that the no-data text is
 * measured without scaling and turns scaling off. They also check that the cell hosts exactly one
 * item's web view under its title, and that the item's bridge replies only to unnamed messages.
 * `show` loads HTML into the item and blocks until its web view stops loading. `measure` reads a
 * numeric `document.body` property through script.
 */
#include "app/web/embedded/KDBEmbeddedWapCell.h"
#include "app/web/embedded/KDBEmbeddedWapItem.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/TableView.h"
#include "tests/app/web/WebPageTest.h"

#include <cmath>
#include <cstdlib>

namespace {

using app::KDBEmbeddedWapCell;
using app::KDBEmbeddedWapItem;

class EmbeddedWapTest : public web_testing::WebPageTest {
protected:
    static void show(KDBEmbeddedWapItem& item, std::string const& text)
    {
        item.setHtmlText(text);
        // Polls until the load has finished, so the item's height has been adjusted before the
        // caller reads it.
        waitFor([&] { return !item.webView()->isLoading(); });
    }
    static long measure(ui::WebView& view, char const* what)
    {
        // The script result comes back as text, so `atol` turns it into a number.
        return std::atol(view.evaluateScript(std::string("document.body.") + what).c_str());
    }
};

TEST_F(EmbeddedWapTest, TheRowGrowsOnceToTheScaledHeightOfItsText)
{
    auto item = KDBEmbeddedWapItem::create();
    // A new item starts at height 1, before any text has been measured.
    EXPECT_EQ(item->height(), 1);
    std::string text = "<p>每日签到可领取积分，积分可兑换红包和优惠券。</p><p>活动时间：12月1日至12月31日。</p>";
    show(*item, text);
    auto w = measure(*item->webView(), "scrollWidth");
    auto h = measure(*item->webView(), "scrollHeight");
    ASSERT_GT(w, 0);
    // Scales the content height to the item's width and truncates it; e.g. h = 300, w = 400 and a
    // width of 320 give 300 × 320 / 400 = 240.
    auto expected = static_cast<int>(std::trunc(static_cast<double>(h) * KDBEmbeddedWapItem::width / static_cast<double>(w)));
    ASSERT_GE(expected, 4);
    EXPECT_EQ(item->height(), expected);
    EXPECT_EQ(item->webView()->frame().height(), expected);
    EXPECT_FALSE(item->refreshFlag());
    auto table = ui::TableView::create();
    // The row is 44 points taller than the item itself.
    EXPECT_EQ(KDBEmbeddedWapCell::tableViewRowHeightForObject(*table, base::Value(item)), expected + 44);

    // Adjusted once only: a taller text later leaves the height as it is.
    show(*item, text + text + text);
    EXPECT_EQ(item->height(), expected);
}

TEST_F(EmbeddedWapTest, TheNoDataTextIsMeasuredUnscaledAndStopsScaling)
{
    auto item = KDBEmbeddedWapItem::create();
    show(*item, KDBEmbeddedWapItem::noDataText);
    auto h = measure(*item->webView(), "scrollHeight");
    EXPECT_EQ(item->height(), h);
    EXPECT_FALSE(item->webView()->scalesPageToFit());
    EXPECT_EQ(item->webView()->autoresizingMask(), ui::Autoresizing::None);
}

TEST_F(EmbeddedWapTest, TheCellHostsItsItemsWebViewUnderTheTitle)
{
    auto cell = ui::TableCell::make<KDBEmbeddedWapCell>(ui::TableCellStyle::Default, std::nullopt);
    ASSERT_TRUE(cell->customContent() && cell->infoWebView() && cell->titleView());
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    auto item = KDBEmbeddedWapItem::create();
    cell->setObject(base::Value(item));
    // Setting the same item a second time must not add its web view again.
    cell->setObject(base::Value(item));
    ASSERT_EQ(cell->infoWebView()->subviews().size(), 1u);
    EXPECT_EQ(cell->infoWebView()->subviews()[0], item->webView());

    show(*item, "<p>满100减20</p>");
    cell->layoutSubviews();
    EXPECT_EQ(cell->infoWebView()->frame().height(), item->height());
    EXPECT_EQ(cell->customContent()->frame().height(), cell->titleView()->frame().height() + item->height());

    auto other = KDBEmbeddedWapItem::create();
    // A new item replaces the old web view rather than stacking beside it.
    cell->setObject(base::Value(other));
    ASSERT_EQ(cell->infoWebView()->subviews().size(), 1u);
    EXPECT_EQ(cell->infoWebView()->subviews()[0], other->webView());
}

TEST_F(EmbeddedWapTest, TheItemsBridgeAnswersOnlyMessagesWithoutAName)
{
    serve();
    servePage("/m/h5/embedded.html", "<html><body><p id=r>none</p><script>window.onMirelleBridgeReady = function (b) {"
                                     "b.callHandler('toast', JSON.stringify({ text: '领取成功' }), function (r) { document.getElementById('r').textContent += '|toast:' + r; });"
                                     "b.callHandler('user_rank', '', function (r) { document.getElementById('r').textContent += '|rank:' + r; });"
                                     "b.send(null, function (r) { document.getElementById('r').textContent += '|ack:' + r; }); };</script></body></html>");
    auto item = KDBEmbeddedWapItem::create();
    item->webView()->loadRequest(net::UrlRequest(net::Url::parse(server->url("/m/h5/embedded.html"))));
    // Waits for the acknowledgement; no other reply is expected to arrive.
    waitFor([&] { return item->webView()->evaluateScript("document.getElementById('r').textContent").find("ack") != std::string::npos; });
    // Only the nameless `send` gets an answer: the `toast` and `user_rank` handlers never call
    // back, so nothing follows "none" but the acknowledgement.
    EXPECT_EQ(item->webView()->evaluateScript("document.getElementById('r').textContent"), std::string("none|ack:") + KDBEmbeddedWapItem::acknowledgement);
}

} // namespace
