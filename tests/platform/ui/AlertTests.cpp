/*
 * Tests that alert views and action sheets number their buttons by kind, and that taps and
 * dismissals reach a shared delegate in order. Answers implements both delegate interfaces and
 * turns each callback into one log string, so a test can compare the exact sequence of calls
 * across several alerts and a sheet. Alerts and sheets that were shown stay in class-wide lists
 * after they are dismissed.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

class AlertTest : public testing_support::MirelleTest { };

// Alert entries are logged as "<title> clicked|dismissed <index>" and sheet entries as "sheet
// clicked|dismissed <index>", so one vector shows the order of calls from every alert and sheet
// that shares this delegate.
class Answers : public base::Object
    , public AlertViewDelegate
    , public ActionSheetDelegate {
public:
    std::vector<std::string> log;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override { log.push_back(alert.title() + " clicked " + std::to_string(index)); }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override { log.push_back(alert.title() + " dismissed " + std::to_string(index)); }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { log.push_back("sheet clicked " + std::to_string(index)); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet&, int index) override { log.push_back("sheet dismissed " + std::to_string(index)); }
};

TEST_F(AlertTest, ButtonsAreNumberedByKind)
{
    auto answers = std::make_shared<Answers>();
    auto withCancel = AlertView::create("提示", "", answers, "取消", { "确定", "重试" });
    // An alert puts the cancel title first and the other titles after it in the order given, so
    // cancel is 0 and the first other button is 1.
    EXPECT_EQ(withCancel->buttonTitles(), (std::vector<std::string> { "取消", "确定", "重试" }));
    EXPECT_EQ(withCancel->cancelButtonIndex(), 0);
    EXPECT_EQ(withCancel->firstOtherButtonIndex(), 1);
    auto onlyOther = AlertView::create("", "网络错误", answers, std::nullopt, { "好" });
    // When there is no cancel title, the cancel index is -1 and the other buttons start at 0.
    EXPECT_EQ(onlyOther->cancelButtonIndex(), -1);
    EXPECT_EQ(onlyOther->firstOtherButtonIndex(), 0);

    auto sheet = ActionSheet::create(std::nullopt, answers, "取消", "删除", { "在浏览器中查看" });
    // An action sheet orders its buttons differently: the destructive one first, then the others,
    // and cancel last. With three buttons here, cancel is index 2.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "删除", "在浏览器中查看", "取消" }));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
}

TEST_F(AlertTest, TappingAButtonClicksThenDismissesAndEveryShownAlertIsKept)
{
    auto answers = std::make_shared<Answers>();
    auto first = AlertView::create("first", "a", answers, "取消", { "确定" });
    auto second = AlertView::create("second", "b", answers, std::nullopt, { "好" });
    second->setTag(7);
    first->show();
    second->show();
    EXPECT_EQ(AlertView::shownAlerts(), (std::vector<std::shared_ptr<AlertView>> { first, second }));

    // A tap logs "clicked" and then "dismissed". A programmatic dismiss logs only "dismissed".
    // Tapping first after it is dismissed adds nothing to the log.
    second->tapButton(0);
    first->dismissWithClickedButtonIndex(0, true);
    first->tapButton(1);
    EXPECT_EQ(answers->log, (std::vector<std::string> { "second clicked 0", "second dismissed 0", "first dismissed 0" }));
    // Nothing is visible now, but shownAlerts still holds both alerts in show order, so index 1 is
    // second with its tag.
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(AlertView::shownAlerts()[1]->tag(), 7);

    auto sheet = ActionSheet::create(std::nullopt, answers, "取消", std::nullopt, { "在浏览器中查看" });
    sheet->showFromBarButtonItem(nullptr, true);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->shownFrom(), "barItem");
    // The -1 index reaches the delegate unchanged, and the dismissed sheet stays in shownSheets.
    sheet->dismissWithClickedButtonIndex(-1, true);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(answers->log.back(), "sheet dismissed -1");
    EXPECT_EQ(ActionSheet::shownSheets().size(), 1u);
}

} // namespace
