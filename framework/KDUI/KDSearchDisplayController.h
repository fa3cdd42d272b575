#pragma once

#include "framework/KDUI/KDSearchBarDelegate.h"
#include "platform/base/Object.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <string>

namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class TapGesture;
class View;
class ViewController;
}

namespace kd {

class KDSearchDisplayController;

class KDSearchDisplayDelegate {
public:
    virtual ~KDSearchDisplayDelegate() = default;
    // Whether the results table reloads for the new text (it does when not implemented).
    virtual bool kdSearchDisplayControllerShouldReloadTableForSearchString(KDSearchDisplayController&, std::string const&) { return true; }
};

// Puts a dimmed background under a KDSearchBar while the user edits, and a results table on it
// (with the screen's data source and delegate) while there is text; a tap on the bare background
// cancels the search. It is the bar's searchDisplayDelegate. The screen that holds the bar owns
// this controller; the controller holds the screen weakly, the bar, background and table
// strongly. Main thread only.
class KDSearchDisplayController : public base::Object
    , public KDSearchBarDelegate
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(KDSearchDisplayController)
public:
    static constexpr int emptyResultsLabelTag = 22233;
    static constexpr double fadeDuration = 0.3;

    static std::shared_ptr<KDSearchDisplayController> create(std::shared_ptr<KDSearchBar> const& searchBar,
        std::shared_ptr<ui::ViewController> const& contentsController);
    void initWithSearchBar(std::shared_ptr<KDSearchBar> const& searchBar, std::shared_ptr<ui::ViewController> const& contentsController);

    void handleTapBackground();
    void addTapGesture();
    // Builds, refits or removes the results table by the bar's text.
    void showTable(KDSearchBar& searchBar);

    void kdSearchBarTextDidBeginEditing(KDSearchBar& searchBar) override;
    void kdSearchBarCancelButtonClicked(KDSearchBar& searchBar) override;
    void kdSearchBarTextDidChange(KDSearchBar& searchBar, std::string const& text) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch&) override { return true; }

    std::shared_ptr<ui::TableView> const& searchResultsTableView() const { return m_searchResultsTableView; }
    std::shared_ptr<KDSearchBar> const& searchBar() const { return m_searchBar; }
    std::shared_ptr<ui::View> const& backgroundView() const { return m_backgroundView; }
    std::shared_ptr<ui::ViewController> searchContentsController() const { return m_searchContentsController.lock(); }
    std::shared_ptr<ui::TapGesture> const& hidingKeyboardGesture() const { return m_hidingKeyboardGesture; }
    void setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource> source) { m_searchResultsDataSource = std::move(source); }
    void setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate> delegate) { m_searchResultsDelegate = std::move(delegate); }
    std::shared_ptr<KDSearchDisplayDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDSearchDisplayDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    void fitBackground();
    void dropTable();

    std::shared_ptr<ui::TableView> m_searchResultsTableView;
    std::shared_ptr<KDSearchBar> m_searchBar;
    std::shared_ptr<ui::View> m_backgroundView;
    std::weak_ptr<ui::ViewController> m_searchContentsController;
    std::weak_ptr<ui::TableViewDataSource> m_searchResultsDataSource;
    std::weak_ptr<ui::TableViewDelegate> m_searchResultsDelegate;
    std::weak_ptr<KDSearchDisplayDelegate> m_delegate;
    std::shared_ptr<ui::TapGesture> m_hidingKeyboardGesture;
};

} // namespace kd
