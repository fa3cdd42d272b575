#pragma once

#include <functional>
#include <string>

namespace kd {
class KDModel;
}

// The list screens' rule for their load-more row (a VelmoLoadMoreItem at the end of the rows),
// shared by the table and grid screens: the next page is asked for when the row comes into view,
// only while the model has one and no load runs; after a failure the row waits for a tap. The
// screen passes its own page request (loadItems) and list reload. Main thread only.
namespace app {

struct VelmoLoadMoreItem;

// What the row says while its page loads.
constexpr char const* loadMoreLoadingText = "努力加载中...";

// The row is about to be shown. While the model loads, the row says so and spins. A row neither
// loading nor waiting for a tap, under a model that has a next page, starts loading; unless the
// model loads already, the model loads the next page (pageNumber + 1, then loadItems).
void loadMoreRowWillDisplay(kd::KDModel& model, VelmoLoadMoreItem& item, std::function<void()> const& loadItems);
// The row was tapped: it says it loads, the list reloads, it no longer waits; unless it loads
// already, the model loads the next page. Neither hasNext nor the model's loading is asked: the
// tap retries the page that failed.
void loadMoreRowTapped(kd::KDModel& model, VelmoLoadMoreItem& item, std::function<void()> const& reloadList,
    std::function<void()> const& loadItems);
// The next page failed: the model goes back one page (to 1 at least), the row stops, shows
// `failureText` and waits for a tap, and the list reloads.
void loadMoreRowFailed(kd::KDModel& model, VelmoLoadMoreItem& item, std::string const& failureText,
    std::function<void()> const& reloadList);

} // namespace app
