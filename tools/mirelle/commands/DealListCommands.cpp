#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "app/catalogue/services/QNDealService.h"
#include "app/deallists/VelmoDealListDataSource.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/deallists/VelmoDealListVCL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <ostream>

namespace mirelle {

namespace {

using Line = Console::Line;

// The deals bought with red envelopes, page by page, in the base deal-list model's rows.
class ConsoleDealListModel : public app::VelmoDealListModel {
    BASE_CLASS(ConsoleDealListModel)
public:
    void loadItems(base::Value const&, Completion completion, Failure failure) override
    {
        std::weak_ptr<ConsoleDealListModel> weak = std::static_pointer_cast<ConsoleDealListModel>(shared_from_this());
        m_service->getFendraDeals(
            base::Dictionary { { "page", pageNumber() }, { "per_page", pageSize() } },
            [weak, completion](base::Value const& reply) {
                auto self = weak.lock();
                if (!self)
                    return;
                // A first page starts the list afresh (a first load or a pull).
                if (self->pageNumber() == 1) {
                    self->items().clear();
                    self->setDeals({});
                }
                self->wrapperItems(reply);
                if (completion)
                    completion(reply);
            },
            failure);
    }

private:
    std::shared_ptr<app::QNDealService> m_service = std::make_shared<app::QNDealService>();
};

// The base deal-list page on that model: loads page 1 when it shows, again on a pull, the next
// page when its load-more row comes into view; a tapped deal opens through the router.
class ConsoleDealListVCL : public app::VelmoDealListVCL {
    BASE_CLASS(ConsoleDealListVCL)
public:
    void initWithParams(base::Value const& params) override
    {
        VelmoDealListVCL::initWithParams(params);
        auto model = kd::KDModel::make<ConsoleDealListModel>();
        model->setDisplayAsGrid(params["grid"].toBool());
        setModel(model);
    }
    void viewDidLoad() override
    {
        VelmoDealListVCL::viewDidLoad();
        qnAddBackButton();
        qnNaviTitleTextLabel("红包专区");
        // The list starts below the bars.
        auto const barBottom = kdNavigatorView()->frame().maxY();
        tableView()->setFrame({ 0, barBottom, view()->frame().width(), view()->frame().height() - barBottom });
        addHeaderRefreshView();
        loadItems();
    }
    // The page tip (a failed first load, no deals) and the loading view cover the list, inside
    // the screen, as on the area tab's list.
    ui::Rect getLoadingRect() override { return tableFrame(); }
    void loadItems() override
    {
        std::weak_ptr<ConsoleDealListVCL> weak = std::static_pointer_cast<ConsoleDealListVCL>(shared_from_this());
        loadModel(base::Value::emptyDictionary(), [weak] {
            if (auto self = weak.lock())
                self->reloadTableData();
        });
    }
    void reloadTableData() override
    {
        finishModelLoad();
        for (auto const& row : model()->items()) {
            if (auto loadMore = row.objectAs<app::VelmoLoadMoreItem>())
                loadMore->loading = false;
        }
        setDataSource(app::VelmoDealListDataSource::create(model()->items()));
    }
    void openDealPage(std::shared_ptr<app::VelmoDealVo> const& deal, int sortId) override
    {
        if (!deal)
            return;
        app::QNForwardSingleton::sharedInstance()->openDealDetailPage(
            base::Dictionary { { "deal", deal }, { "pageFrom", dealDetailFrom() }, { "sortId", sortId } });
    }
};

// The navigation controller of what the phone shows: the front-most presented page, then its
// shown children.
std::shared_ptr<ui::NavigationController> shownNavigation(std::shared_ptr<ui::ViewController> const& page)
{
    if (!page)
        return nullptr;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(page))
        return navigation;
    auto const& children = page->childViewControllers();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isViewLoaded() || !(*child)->view()->window() || (*child)->view()->isHidden())
            continue;
        if (auto navigation = shownNavigation(*child))
            return navigation;
    }
    return nullptr;
}

// The front-most list the phone shows: the last one met in drawing order, hidden views skipped.
void findFrontTable(std::shared_ptr<ui::View> const& view, std::shared_ptr<ui::TableView>& found)
{
    if (view->isHidden() || view->alpha() <= 0)
        return;
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view))
        found = table;
    for (auto const& subview : view->subviews())
        findFrontTable(subview, found);
}

std::shared_ptr<ui::TableView> shownTable()
{
    std::shared_ptr<ui::TableView> found;
    if (auto window = ui::Application::shared().keyWindow())
        findFrontTable(window, found);
    return found;
}

// Why a finger can't scroll or pull the list `table` ("" when it can): what it would meet first
// where the list shows (an alert, a tip, a guide's mask; outOfReach).
std::string listOutOfReach(ui::TableView& table)
{
    return outOfReach(table, "the list (" + describeTarget(table) + ")", "the list");
}

bool openDeals(Console& console, Line const& line)
{
    bool const grid = !line.arguments.empty() && line.arguments[0] == "grid";
    if (!line.arguments.empty() && !grid && line.arguments[0] != "list")
        return console.fail("deals: say list or grid");
    if (auto why = openingRefusal(); !why.empty())
        return console.fail(why);
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    if (!top)
        return console.fail("deals: the app shows nothing yet");
    // Where no page could open it (a new install's intro), the list would show over it with no way
    // back.
    if (!pageToOpenFrom())
        return console.fail("deals: no page to open it from");
    while (top->presentedViewController())
        top = top->presentedViewController();
    auto page = kd::KDBaseViewCTL::makeWithParams<ConsoleDealListVCL>(base::Dictionary { { "grid", grid } });
    if (auto navigation = shownNavigation(top))
        navigation->pushViewController(page, true);
    else
        top->presentViewController(app::QNHomeNavigationViewCTL::create(page), true);
    console.out() << "opened the envelope deals as a " << (grid ? "grid" : "list") << '\n';
    return true;
}

// Scrolls the shown list to its end (what comes into view loads as it would under a finger) or
// back to its top.
bool scroll(Console& console, Line const& line)
{
    if (line.rest != "end" && line.rest != "top")
        return console.fail("scroll: say end or top");
    auto table = shownTable();
    if (!table)
        return console.fail("scroll: no list on the screen");
    if (auto why = listOutOfReach(*table); !why.empty())
        return console.fail(why);
    table->layoutIfNeeded();
    double const end = std::max(0.0, table->contentSize().height - table->frame().height());
    table->setContentOffset({ 0, line.rest == "end" ? end : 0 });
    table->layoutIfNeeded();
    // The rows of every section, as the list holds them once what came into view has loaded.
    int rows = 0;
    int const sections = table->numberOfSections();
    for (int section = 0; section < sections; ++section)
        rows += table->numberOfRowsInSection(section);
    console.out() << "scrolled to the " << line.rest << " (" << rows << (rows == 1 ? " row" : " rows");
    if (sections > 1)
        console.out() << " in " << sections << " sections";
    console.out() << ")\n";
    return true;
}

// Pulls the shown list down past its refresh header and lets go.
bool refresh(Console& console, Line const&)
{
    auto table = shownTable();
    if (!table)
        return console.fail("refresh: no list on the screen");
    if (auto why = listOutOfReach(*table); !why.empty())
        return console.fail(why);
    table->setContentOffset({ 0, 0 });
    table->beginDrag();
    table->dragTo({ 0, -80 });
    table->endDrag();
    console.out() << "pulled the list down\n";
    return true;
}

} // namespace

void addDealListCommands(Console& console)
{
    console.addCommand(Console::touching({ "deals", "deals [list|grid]", "open the envelope deal list (refused under an alert, as every command that opens a screen is)", openDeals }));
    console.addCommand(Console::touching({ "scroll", "scroll end|top", "scroll the list on the screen to its end or its top; refused where a finger can't reach it (an alert, a tip, a guide over it)", scroll }));
    console.addCommand(Console::touching({ "refresh", "refresh", "pull the list on the screen down to refresh it; refused as scroll is", refresh }));
}

} // namespace mirelle
