#pragma once

#include "framework/Core/KDBaseDao.h"
#include "platform/base/Date.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store {
class ResultSet;
}

namespace app {

struct VelmoStartLogVo;

// The start log in the app's SQLite database: one row per day on which the app started
// ("start_log": the day as "yyyyMMdd", a count, the time of that day's first start), read to
// tell whether the user is established. Made on a database path for a short series of
// statements on one thread; creating it creates the table when the file lacks it.
class VelmoStartLogDao : public kd::KDBaseDao {
    BASE_CLASS(VelmoStartLogDao)
public:
    // No path: a private in-memory log that leaves nothing on disk.
    explicit VelmoStartLogDao(std::optional<std::string> const& path);

    bool createTable();
    // The record of the current row of a start-log query.
    static std::shared_ptr<VelmoStartLogVo> getTBLogVo(store::ResultSet const& row);
    // Stores the record under its day, replacing what that day held.
    bool saveUlog(VelmoStartLogVo const& log);
    // The days whose first start is not later than the date, in the order the table gives them.
    std::vector<std::shared_ptr<VelmoStartLogVo>> getLogsBefore(base::Date date);
    // The day's record; null when the day has none.
    std::shared_ptr<VelmoStartLogVo> getLogById(std::string const& startId);
    bool deleteUlogsWhereTimeLessThan(base::Date date);
};

} // namespace app
