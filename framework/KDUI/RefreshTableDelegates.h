#pragma once

#include "platform/base/Date.h"

namespace kd {

class RefreshTableFooterView;
class RefreshTableHeaderView;

// The header's owner: it starts the refresh the header asks for and says whether one runs.
class RefreshTableHeaderDelegate {
public:
    virtual ~RefreshTableHeaderDelegate() = default;
    virtual void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView& header) = 0;
    virtual bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView& header) = 0;
};

// Optional for a header's delegate: the date of the last update. Without it the header shows
// no last-update line and stores nothing.
class RefreshTableHeaderLastUpdatedSource {
public:
    virtual ~RefreshTableHeaderLastUpdatedSource() = default;
    virtual base::Date refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView& header) = 0;
};

// The footer's owner: it loads the next page the footer asks for and says whether one loads.
class RefreshTableFooterDelegate {
public:
    virtual ~RefreshTableFooterDelegate() = default;
    virtual void RefreshTableFooterDidTriggerRefresh(RefreshTableFooterView& footer) = 0;
    virtual bool RefreshTableFooterDataSourceIsLoading(RefreshTableFooterView& footer) = 0;
};

// Optional for a footer's delegate: the date of the last update.
class RefreshTableFooterLastUpdatedSource {
public:
    virtual ~RefreshTableFooterLastUpdatedSource() = default;
    virtual base::Date RefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView& footer) = 0;
};

} // namespace kd
