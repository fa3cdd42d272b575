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

struct KDLogVo;

// The usage log's table "ulog" in the app's SQLite database: one row per recorded event, read
// back oldest first (records of the same time in the order they were stored). Made on the
// database path for one operation on one thread; creating it creates the table when the file
// lacks it, and brings a table of the older shape (one row per time) to the current one (once
// per kept connection, until the file's tables change).
class KDLogDao : public kd::KDBaseDao {
    BASE_CLASS(KDLogDao)
public:
    // No path: a private in-memory log that leaves nothing on disk.
    explicit KDLogDao(std::optional<std::string> const& path);

    bool createTable();
    static std::shared_ptr<KDLogVo> getLogVo(store::ResultSet const& row);

    bool saveUlog(KDLogVo const& log);
    // The oldest records, at most `limit` of them.
    std::vector<std::shared_ptr<KDLogVo>> getUlogs(int limit);
    // The oldest record; null when the log is empty.
    std::shared_ptr<KDLogVo> getLastUlog();
    bool deleteUlog(KDLogVo const& log);
    // Deletes the record and every record read back before it: those of an earlier time, and
    // those of the same time stored before it.
    bool deleteUlogsWhereTimeLessThan(KDLogVo const& last);
    // Deletes every record whose time is not later than the date.
    bool deleteUlogsWhereTimeLessThan(base::Date date);

private:
    bool hasOlderShape();
    bool upgradeOlderShape();
};

} // namespace app
