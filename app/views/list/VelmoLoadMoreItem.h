#pragma once

#include "platform/base/Object.h"

#include <optional>
#include <string>

namespace app {

// The last row of a list while another page exists. The list screen writes into it and the
// load-more cell shows it: `text` (none keeps the cell's current text), `loading` (a next page
// is loading; the cell's spinner runs) and `waitForLoading` (the last load failed; the row waits
// for a tap). Shared between the model's rows and the cell showing it. Main thread only.
struct VelmoLoadMoreItem : base::Object {
    BASE_CLASS(VelmoLoadMoreItem)
public:
    std::optional<std::string> text;
    bool loading = false;
    bool waitForLoading = false;
};

} // namespace app
