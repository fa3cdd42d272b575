#pragma once

#include "platform/base/Value.h"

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
class ViewController;
struct IndexPath;
} // namespace ui

namespace app {

struct VelmoLoadMoreItem;

// The load-more row and refresh rules the app's list and grid screens share. Main thread only.
namespace listrows {

std::shared_ptr<VelmoLoadMoreItem> loadMoreItemOf(base::Value const& row);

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
// unless it already loads.
RowShown loadMoreRowShown(kd::KDModel& model, VelmoLoadMoreItem& item);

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

// What a table screen shows after a failed load: on an empty list the page tip (`pageTip` with
// the tip type, or the text when it is absent); on a list with rows the failed load-more row
// after page 1 (or always with `failedRowOnFirstPage`), else the text; then the failure tip for
// the server's own codes (10001 and up).
void showTableFailure(kd::KDTableViewCTL& screen, Failure const& failure, kd::KDErrorDescription const& error,
    std::function<void(int tipType)> const& pageTip, bool failedRowOnFirstPage, std::function<void()> const& resetLoadMore);

// The table screens' pull-down header, made once (the app's look), then its last-update line.
void addTableRefreshHeader(kd::KDTableViewCTL& screen);

// A table screen's load-more cell coming into view: the next page is asked for (loadItems) when
// the row says so.
void tableLoadMoreRowShown(kd::KDTableViewCTL& screen, ui::TableCell& cell);

// A tap on a table screen's load-more row: it says it loads and asks for the next page.
void tableLoadMoreRowTapped(kd::KDTableViewCTL& screen, ui::TableView& table, ui::IndexPath path);

// The navigation controller's top screen, else what is presented, else the screen itself.
std::shared_ptr<ui::ViewController> topScreen(ui::ViewController& screen);

} // namespace listrows

} // namespace app
