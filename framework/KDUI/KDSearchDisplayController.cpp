/*
 * Runs the dimming and results layer for a search bar. The controller registers as the bar's
 * search display delegate and places a hidden background under the bar in the contents
 * controller's view. When editing begins the background fades to translucent black, then showTable
 * builds or refits the results table if the field has text. Each text change repeats this, reloads
 * the table and sets the empty-results label. A tap on the bare background, or a cancel, fades the
 * background clear, hides it and drops the table. The tap gesture stays on the background only
 * while there is no table, so once results show, taps reach them.
 */
#include "framework/KDUI/KDSearchDisplayController.h"

#include "framework/KDUI/KDSearchBar.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ViewController.h"

namespace kd {

namespace {
constexpr double emptyLabelTop = 88;
constexpr double emptyLabelHeight = 44;
constexpr double dimAlpha = 0.6;
}

std::shared_ptr<KDSearchDisplayController> KDSearchDisplayController::create(std::shared_ptr<KDSearchBar> const& searchBar,
    std::shared_ptr<ui::ViewController> const& contentsController)
{
    auto controller = std::make_shared<KDSearchDisplayController>();
    controller->initWithSearchBar(searchBar, contentsController);
    return controller;
}

void KDSearchDisplayController::initWithSearchBar(std::shared_ptr<KDSearchBar> const& searchBar, std::shared_ptr<ui::ViewController> const& contentsController)
{
    m_searchContentsController = contentsController;
    m_searchBar = searchBar;
    m_searchBar->setSearchDisplayDelegate(std::static_pointer_cast<KDSearchDisplayController>(shared_from_this()));

    m_backgroundView = ui::View::create();
    // fitBackground needs m_backgroundView already set, and it places the view below the bar
    // before the view joins the contents.
    fitBackground();
    contentsController->view()->addSubview(m_backgroundView);
    m_backgroundView->setBackgroundColor(ui::Color::clear());
    m_backgroundView->setHidden(true);

    m_hidingKeyboardGesture = ui::TapGesture::create();
    addTapGesture();
}

void KDSearchDisplayController::fitBackground()
{
    auto contents = searchContentsController();
    if (!contents)
        return;
    auto const bar = m_searchBar->frame();
    // The background runs from the bar's bottom edge to the bottom of the contents view. A bar at
    // y 64, 44 high, in a view 568 high gives y 108 and height 568 − 44 − 64 = 460.
    m_backgroundView->setFrame({ bar.x(), bar.y() + bar.height(), bar.width(), contents->view()->bounds().height() - bar.height() - bar.y() });
}

void KDSearchDisplayController::addTapGesture()
{
    m_backgroundView->addGestureRecognizer(m_hidingKeyboardGesture);
    // Added again each time the table goes: once is enough for one tap to cancel once.
    auto self = std::static_pointer_cast<KDSearchDisplayController>(shared_from_this());
    m_hidingKeyboardGesture->actions().remove(this);
    m_hidingKeyboardGesture->addTarget(self, &KDSearchDisplayController::handleTapBackground);
    m_hidingKeyboardGesture->setDelegate(self);
}

void KDSearchDisplayController::handleTapBackground()
{
    if (auto field = m_searchBar->searchTextField())
        field->resignFirstResponder();
    // Called directly, so only this controller fades out. The bar's cancel handling and the
    // screen's delegate are not told.
    kdSearchBarCancelButtonClicked(*m_searchBar);
}

void KDSearchDisplayController::kdSearchBarTextDidBeginEditing(KDSearchBar&)
{
    // The background is refitted and brought to the front each time editing begins. This way it
    // matches the bar's current frame and covers the contents' other subviews.
    fitBackground();
    if (auto contents = searchContentsController())
        contents->view()->bringSubviewToFront(m_backgroundView);
    m_backgroundView->setHidden(false);
    auto background = m_backgroundView;
    auto dim = [background] { background->setBackgroundColor(ui::Color::black().withAlpha(dimAlpha)); };
    // After the 0.3 s fade, showTable runs if the controller still exists, whether or not the
    // animation finished.
    auto done = base::bindWeak(this, [](auto const& self, bool) {
        self->showTable(*self->m_searchBar);
    });
    ui::View::animate(fadeDuration, dim, done);
}

void KDSearchDisplayController::showTable(KDSearchBar& searchBar)
{
    auto field = searchBar.searchTextField();
    // With no field or with empty text there is no table. It is removed and the tap gesture is
    // restored, so a tap on the dimmed area cancels.
    if (!field || field->text().empty()) {
        dropTable();
        addTapGesture();
        return;
    }
    // An existing table is only refitted. A new one gets a centred grey label 88 points down and
    // 44 high, tagged so kdSearchBarTextDidChange can find it.
    if (m_searchResultsTableView) {
        m_searchResultsTableView->setFrame(m_backgroundView->bounds());
    } else {
        m_searchResultsTableView = ui::TableView::create(m_backgroundView->bounds(), ui::TableViewStyle::Plain);
        m_backgroundView->addSubview(m_searchResultsTableView);
        auto label = ui::Label::create({ 0, emptyLabelTop, m_backgroundView->bounds().width(), emptyLabelHeight });
        m_searchResultsTableView->addSubview(label);
        label->setBackgroundColor(ui::Color::clear());
        label->setFont(ui::Font::systemFont(16));
        label->setTextColor(ui::Color::gray());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTag(emptyResultsLabelTag);
    }
    // Style, delegate and data source are set on every pass, for a new or a kept table.
    m_searchResultsTableView->setSeparatorStyle(ui::TableSeparatorStyle::None);
    m_searchResultsTableView->setDelegate(m_searchResultsDelegate);
    m_searchResultsTableView->setDataSource(m_searchResultsDataSource);
    // Taps now reach the table.
    m_backgroundView->removeGestureRecognizer(m_hidingKeyboardGesture.get());
}

void KDSearchDisplayController::kdSearchBarTextDidChange(KDSearchBar& searchBar, std::string const& text)
{
    // Keeps the controller alive while the display delegate and data source are called.
    auto protector = base::sharedFrom(this);
    // The label of the table as it was before this change.
    std::shared_ptr<ui::View> label = m_searchResultsTableView ? m_searchResultsTableView->viewWithTag(emptyResultsLabelTag) : nullptr;
    showTable(searchBar);
    auto table = m_searchResultsTableView;
    auto observer = delegate();
    // Reloads unless a display delegate exists and answers false. With no table, nothing reloads.
    if (table && !(observer && !observer->kdSearchDisplayControllerShouldReloadTableForSearchString(*this, text)))
        table->reloadData();
    // Only section 0 is counted. For example, text "ab" with 0 rows shows the label, while 3 rows
    // or empty text hide it.
    int rows = 0;
    if (auto source = m_searchResultsDataSource.lock(); source && table)
        rows = source->tableViewNumberOfRowsInSection(*table, 0);
    if (label)
        label->setHidden(rows >= 1 || text.empty());
}

void KDSearchDisplayController::kdSearchBarCancelButtonClicked(KDSearchBar&)
{
    // The table is hidden at once while the background fades, and it is removed by dropTable when
    // the fade ends.
    if (m_searchResultsTableView)
        m_searchResultsTableView->setHidden(true);
    auto background = m_backgroundView;
    auto fade = [background] { background->setBackgroundColor(ui::Color::clear()); };
    auto done = base::bindWeak(this, [](auto const& self, bool) {
        self->m_backgroundView->setHidden(true);
        self->dropTable();
    });
    ui::View::animate(fadeDuration, fade, done);
}

void KDSearchDisplayController::dropTable()
{
    // Does nothing without a table. Otherwise the table leaves the background and its reference is
    // released, so the next showTable builds a new table and label.
    if (!m_searchResultsTableView)
        return;
    m_searchResultsTableView->removeFromSuperview();
    m_searchResultsTableView.reset();
}

} // namespace kd
