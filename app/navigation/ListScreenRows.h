#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kd {
class KDModel;
class KDTableViewCTL;
class RefreshTableHeaderView;
struct KDErrorDescription;
} // namespace kd

namespace ui {
class ScrollView;
class TableCell;
class TableView;
class View;
class ViewController;
struct IndexPath;
} // namespace ui

namespace app {

struct VelmoLoadMoreItem;

// The load-more row and refresh rules the app's list and grid screens share. Main thread only.
namespace listrows {

std::shared_ptr<VelmoLoadMoreItem> loadMoreItemOf(base::Value const& row);

// The item of the list cell that holds `view` (nil when no cell holds it): a tile or a button
// finds the row it is shown in.
base::Value cellItemOf(ui::View const& view);

// Puts a load-more row into its failed state: the model's page back by one (not below 1), the
// row waiting for a tap with `text`. NO for any other row.
bool failLoadMoreItem(kd::KDModel* model, base::Value const& row, char const* text);

// Offers the rows to `reset` in order until it takes one; nested rows (sections) are offered
// section by section, each until it takes one.
void resetFirstLoadMoreRows(base::Array const& rows, std::function<bool(base::Value const&)> const& reset);

enum class RowShown {
    Idle, // nothing more to load
    Waiting, // the row loads or waits for a tap
    LoadNext, // the next page was marked: the screen asks for it
};

// A load-more row coming into view: while the model loads the row says so; a row neither
// loading nor waiting, with a next page, starts loading, and the model moves to the next page
// unless it already loads or `mayAsk` (when given) says not now.
RowShown loadMoreRowShown(kd::KDModel& model, std::shared_ptr<VelmoLoadMoreItem> const& item,
    std::function<bool(std::shared_ptr<VelmoLoadMoreItem> const&)> const& mayAsk = {});

// A tap on a load-more row: it says it loads (`reload` shows that) and stops waiting; YES when
// the screen asks for the next page (the row was not loading already).
bool loadMoreRowTapped(kd::KDModel* model, VelmoLoadMoreItem& item, std::function<void()> const& reload);

// The header's messages at the end of a refresh, and how long each stays before the header
// closes. Every list screen ends its refreshes with these.
constexpr double successCloseDelay = 1.2;
constexpr double failureCloseDelay = 0.2;
constexpr char const* refreshSucceededText = "刷新成功!";
constexpr char const* refreshFailedText = "刷新失败!";

// Ends a refresh in the header: refreshSucceededText closing after successCloseDelay, or
// refreshFailedText after failureCloseDelay.
void finishHeaderRefresh(std::shared_ptr<kd::RefreshTableHeaderView> const& header, std::shared_ptr<ui::ScrollView> const& list, bool failed);

// How a list screen tells a failed load: the text to show (none while offline), the page tip's
// type and a 401. Offline with rows on screen, the no-network banner shows.
struct Failure {
    std::optional<std::string> message;
    int tipType = 0;
    bool unauthorised = false;
};
Failure classify(kd::KDErrorDescription const& error, bool hasRows);

// The table screens' end of a load: a screen on top of its navigation ends a running refresh of
// page 1 whose header is open (`doneRefresh`); other screens put the header back at once. Then
// nothing loads any more.
void endTableLoad(kd::KDTableViewCTL& screen, std::function<void()> const& doneRefresh);
// The same end for a screen that tells itself whether it is the one in front (`inFront`).
void endTableLoad(kd::KDTableViewCTL& screen, bool inFront, std::function<void()> const& doneRefresh);

// What a table screen shows after a failed load: on an empty list the page tip (`pageTip` with
// the tip type, or the text when it is absent); on a list with rows the failed load-more row
// after page 1 (or always with `failedRowOnFirstPage`), else the text; then the failure tip for
// the server's own codes (10001 and up).
void showTableFailure(kd::KDTableViewCTL& screen, Failure const& failure, kd::KDErrorDescription const& error,
    std::function<void(int tipType)> const& pageTip, bool failedRowOnFirstPage, std::function<void()> const& resetLoadMore);

// The table screens' pull-down header, made once (the app's look), then its last-update line.
void addTableRefreshHeader(kd::KDTableViewCTL& screen);

class PagedScreen;

// A table screen's load-more cell coming into view: the next page is asked for (loadItems) when
// the row and the screen's gate say so.
void tableLoadMoreRowShown(kd::KDTableViewCTL& screen, PagedScreen& paged, ui::TableCell& cell);

// A tap on a table screen's load-more row: it says it loads and asks for the next page.
void tableLoadMoreRowTapped(kd::KDTableViewCTL& screen, PagedScreen& paged, ui::TableView& table, ui::IndexPath path);

// The navigation controller's top screen, else what is presented, else the screen itself.
std::shared_ptr<ui::ViewController> topScreen(ui::ViewController& screen);

// The entries a list shows: its rows less the load-more rows, rows that are lists (sections)
// counted by their elements.
std::size_t shownRowCount(base::Array const& rows);

// How a list screen asks for its later pages on its own (its load-more row coming into view, its
// prefetch near the end) without asking again and again when pages bring nothing: a later page
// that failed or added nothing a person can see (no rows, or only rows the list leaves out) is
// followed at once the first time, then after pauses that grow from `firstPause` up to
// `pauseCap`, and after `fruitlessBeforeTap` such loads in a row the load-more row waits for a
// tap, which asks once more. A page that adds entries ends the count, as does a pull of page 1
// or another model. A tap is a person's: it always asks. While a pause runs the row says it
// loads. Owned by its screen; main thread only.
class NextPageGate {
public:
    static constexpr double firstPause = 2;
    static constexpr double pauseCap = 30;
    static constexpr int fruitlessBeforeTap = 4;
    // The pause after `fruitless` loads in a row: none after the first, then growing.
    static double pauseAfter(int fruitless);

    // Where the gate speaks to its list: the name the log gives it, the list's reload (when a
    // pause ends) and the text of a row waiting for a tap.
    struct List {
        std::string name;
        std::function<void()> reload;
        std::string waitText;

        // A list view the gate reloads while it lives.
        template<class ListView>
        static List reloading(std::string name, std::shared_ptr<ListView> const& view, std::string waitText)
        {
            return { std::move(name), [list = std::weak_ptr<ListView>(view)] {
                        if (auto shown = list.lock())
                            shown->reloadData();
                    },
                std::move(waitText) };
        }
    };

    NextPageGate() = default;
    ~NextPageGate();
    NextPageGate(NextPageGate const&) = delete;
    NextPageGate& operator=(NextPageGate const&) = delete;

    // The list would ask for the next page on its own now; `row` is its load-more row (may be
    // null, for a prefetch), `shown` counts the entries it shows and `list` tells how to speak
    // to it (both asked only when needed). Judges the last later page once it has ended;
    // YES when the page may be asked for now. Otherwise the row says it loads until the pause
    // is over (then the list reloads, so a shown row asks) or waits for a tap; the caller shows
    // the row's new state (the gate reloads nothing here, as this runs while the list lays out).
    bool mayAskNext(kd::KDModel const& model, std::shared_ptr<VelmoLoadMoreItem> const& row, std::function<std::size_t()> const& shown,
        std::function<List()> const& list);
    // A tap on the load-more row `row`: the last later page is judged, and a pause ends with the
    // row free again, so the tap asks.
    void tapped(kd::KDModel const& model, std::size_t shown, VelmoLoadMoreItem& row);
    // A later page is being asked for with `shown` entries on screen.
    void asking(kd::KDModel const& model, std::size_t shown);
    // The page being asked for failed (the log says "failed" rather than "added no rows").
    void failed() { m_lastFailed = m_pending.has_value() || m_lastFailed; }
    // Page 1 again: the count starts afresh and a pause ends.
    void reset();

    // Later loads in a row that failed or added nothing, as judged when the list last wanted a
    // next page; 0 after one that added entries.
    int fruitless() const { return m_fruitless; }
    bool waitingForTap() const { return m_waitingForTap; }

private:
    struct Pending {
        int page = 0;
        std::size_t shown = 0;
    };
    void follow(kd::KDModel const& model);
    // Judges the later page asked for, once it has ended; YES when it added nothing a person sees.
    bool judge(kd::KDModel const& model, std::size_t shown);
    void endPause();

    // The model the gate follows; a model gone (or another one at its place) is another model.
    kd::KDModel const* m_model = nullptr;
    std::weak_ptr<base::Object const> m_modelAlive;
    bool m_modelShared = false;
    std::optional<Pending> m_pending;
    int m_judgedPage = 0;
    bool m_lastFailed = false;
    int m_fruitless = 0;
    bool m_waitingForTap = false;
    std::string m_waitText;
    std::uint64_t m_pauseToken = 0;
};

// A list screen that pages through a NextPageGate: it holds the gate and tells it the entries it
// shows and how to speak to it.
class PagedScreen {
public:
    virtual ~PagedScreen() = default;

    NextPageGate& nextPageGate() { return m_nextPageGate; }
    NextPageGate const& nextPageGate() const { return m_nextPageGate; }
    // The entries the list of `model` shows: shownRowCount of the model's rows unless the screen
    // counts otherwise.
    virtual std::size_t shownEntryCount(kd::KDModel const& model) const;
    // The list's name in the log (its class name unless said otherwise), its reload and the text
    // of its row waiting for a tap.
    virtual NextPageGate::List nextPageList() = 0;

    // The gate's mayAskNext, asking and tapped with this screen's count.
    bool mayAskNextPage(kd::KDModel const& model, std::shared_ptr<VelmoLoadMoreItem> const& row);
    void askingNextPage(kd::KDModel const& model) { m_nextPageGate.asking(model, shownEntryCount(model)); }
    void nextPageRowTapped(kd::KDModel const& model, VelmoLoadMoreItem& row) { m_nextPageGate.tapped(model, shownEntryCount(model), row); }

private:
    NextPageGate m_nextPageGate;
};

} // namespace listrows

} // namespace app
