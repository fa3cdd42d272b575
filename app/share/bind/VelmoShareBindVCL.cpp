/*
 * Runs the account binding page: a grouped table of the Sina and QQ rows over a
 * VelmoShareBindModel. Tapping a row signs in to an unbound account. For a bound account it opens
 * a confirmation sheet whose OK signs the account out. Every sign-in, sign-out or user-info
 * success rebuilds the rows through loadItems. Failures are ignored. All callbacks hold the page
 * weakly and do nothing once it is gone.
 */
#include "app/share/bind/VelmoShareBindVCL.h"

#include "app/navigation/VelmoForwardSegue.h"
#include "app/share/bind/VelmoShareBindAlertVCL.h"
#include "app/share/bind/VelmoShareBindDataSource.h"
#include "app/share/bind/VelmoShareBindItem.h"
#include "app/share/bind/VelmoShareBindModel.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareSinaModel.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/TableView.h"

namespace app {

std::shared_ptr<VelmoShareBindModel> VelmoShareBindVCL::bindModel() const
{
    // This is null when the model is unset or is not a binding model; the callers below then do
    // nothing.
    return std::dynamic_pointer_cast<VelmoShareBindModel>(model());
}

void VelmoShareBindVCL::buildSceneViews()
{
    // A table that already exists means the view is built, so nothing is added twice.
    if (tableView())
        return;
    auto root = view();
    auto const bounds = root->bounds();
    // Below the custom bar.
    constexpr double top = 64;
    auto table = ui::TableView::create({ 0, top, bounds.width(), bounds.height() - top }, ui::TableViewStyle::Grouped);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(table);
    setTableView(table);
    // The page is the table's delegate and receives row taps and header heights.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(std::static_pointer_cast<VelmoShareBindVCL>(shared_from_this())));
}

void VelmoShareBindVCL::viewDidLoad()
{
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    if (auto table = tableView()) {
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
        table->setBackgroundColor(ui::Color::clear());
    }
    qnAddBackButtonToNavigator();
    auto accounts = VelmoShareBindModel::create();
    setModel(accounts);
    // The rows are built before the user-info requests, so the page shows the stored state at once
    // and refreshes when the answers arrive.
    loadItems();
    reloadUserInfo(accounts->qqModel());
    reloadUserInfo(accounts->sinaModel());
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Before iOS 7 the table is stretched to the page's full width at its current y.
    if (!kd::isIOS7OrLater()) {
        if (auto table = tableView()) {
            auto frame = table->frame();
            table->setFrame({ 0, frame.y(), view()->frame().width(), frame.height() });
        }
    }
}

void VelmoShareBindVCL::loadItems()
{
    auto accounts = bindModel();
    if (!accounts)
        return;
    accounts->loadItems();
    // All rows go into one section with an empty title.
    base::Array sections { base::Value(accounts->items()) };
    setDataSource(VelmoShareBindDataSource::create(std::move(sections), { "" }));
    if (auto table = tableView())
        table->reloadData();
}

void VelmoShareBindVCL::reloadUserInfo(std::shared_ptr<kd::KDShareBaseModel> const& channel)
{
    // Channels that are not signed in are skipped, since they have no user info to fetch.
    if (channel && channel->authorized())
        getUserInfo(channel);
}

void VelmoShareBindVCL::getUserInfo(std::shared_ptr<kd::KDShareBaseModel> const& channel)
{
    if (!channel)
        return;
    auto weak = base::weakFrom(this);
    // On success only the rows are rebuilt; the answer itself is not read here.
    channel->getUserInfo(
        {},
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->loadItems();
        }),
        [](base::Value const&) {});
}

void VelmoShareBindVCL::verifySina()
{
    if (auto accounts = bindModel())
        verify(accounts->sinaModel(), VelmoShareBindAccount::sina);
}

void VelmoShareBindVCL::verifyQQ()
{
    if (auto accounts = bindModel())
        verify(accounts->qqModel(), VelmoShareBindAccount::qq);
}

void VelmoShareBindVCL::verify(std::shared_ptr<kd::KDShareBaseModel> const& channel, std::int32_t tag)
{
    if (!channel)
        return;
    // A bound account asks for confirmation to unbind instead of signing in again.
    if (channel->authorized()) {
        alertAuthorize(tag);
        return;
    }
    auto weak = base::weakFrom(this);
    // The callback holds the channel weakly. If the channel is gone, getUserInfo receives null and
    // returns.
    std::weak_ptr<kd::KDShareBaseModel> weakChannel = channel;
    channel->login(
        {},
        base::bindWeak(weak, [weakChannel](auto const& self, base::Value const&) {
            self->loadItems();
            self->getUserInfo(weakChannel.lock());
        }),
        [](base::Value const&) {});
}

void VelmoShareBindVCL::alertAuthorize(std::int32_t tag)
{
    auto sheet = std::dynamic_pointer_cast<VelmoShareBindAlertVCL>(
        VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", "VelmoShareBindAlertVCL"));
    // If the storyboard does not give this sheet class, the tap does nothing.
    if (!sheet)
        return;
    sheet->setParameters(base::Dictionary { { "tag", tag } });
    auto sheetView = sheet->view();
    auto frame = sheetView->frame();
    // The sheet view starts just below the page; show() then sets its frames.
    frame.origin.y = view()->frame().height();
    sheetView->setFrame(frame);
    addChildViewController(sheet);
    view()->addSubview(sheetView);
    auto weak = base::weakFrom(this);
    // The finish block signs out only while the page still exists, but it always dismisses the
    // sheet at once.
    sheet->setFinishBlock([weak](int accountTag, std::shared_ptr<VelmoShareBindAlertVCL> const& shown) {
        if (auto self = weak.lock())
            self->logout(accountTag);
        if (shown)
            shown->dismissView();
    });
    sheet->show();
}

void VelmoShareBindVCL::logout(std::int32_t tag)
{
    auto accounts = bindModel();
    if (!accounts)
        return;
    std::shared_ptr<kd::KDShareBaseModel> channel;
    if (tag == VelmoShareBindAccount::sina)
        channel = accounts->sinaModel();
    else if (tag == VelmoShareBindAccount::qq)
        channel = accounts->qqModel();
    // A tag that is neither Sina nor QQ, or a channel that is missing, signs nothing out.
    if (!channel)
        return;
    auto weak = base::weakFrom(this);
    channel->logout(
        {},
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->loadItems();
        }),
        [](base::Value const&) {});
}

std::optional<double> VelmoShareBindVCL::tableViewHeightForHeaderInSection(ui::TableView&, int)
{
    return headerHeight;
}

void VelmoShareBindVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, /*animated=*/true);
    // Only the first section holds account rows; taps elsewhere just deselect.
    if (path.section != 0)
        return;
    auto const row = dataSource() ? dataSource()->tableViewObjectForRowAtIndexPath(table, path) : base::Value();
    auto item = row.objectAs<VelmoShareBindBaseItem>();
    if (!item)
        return;
    // The row's tag picks which channel to verify; any other tag does nothing.
    if (item->tag == VelmoShareBindAccount::qq)
        verifyQQ();
    else if (item->tag == VelmoShareBindAccount::sina)
        verifySina();
}

} // namespace app
