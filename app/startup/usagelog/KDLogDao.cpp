#include "app/startup/usagelog/KDLogDao.h"

#include "app/records/startup/KDLogVo.h"
#include "platform/base/Log.h"
#include "platform/store/Database.h"

namespace app {

namespace {

// NOTE: the row id breaks ties between records of the same time, so no record is refused for
// its time; the statements read and delete in (time, row id) order.
constexpr char const* createStatement = "CREATE TABLE if not exists \"ulog\" (\"log_id\" INTEGER PRIMARY KEY NOT NULL, "
                                        "\"log_time\" DATETIME NOT NULL, \"log_content\" TEXT, \"log_size\" INTEGER)";
constexpr char const* createIndexStatement = "CREATE INDEX if not exists \"ulog_order\" ON \"ulog\" (\"log_time\", \"log_id\")";

} // namespace

KDLogDao::KDLogDao(std::optional<std::string> const& path)
    : KDBaseDao(path)
{
    prepareTablesOnce("ulog", [this] { return createTable(); });
}

bool KDLogDao::createTable()
{
    if (!db())
        return false;
    if (hasOlderShape() && !upgradeOlderShape())
        return false;
    return KDCoreDao::createTable(createStatement) && KDCoreDao::createTable(createIndexStatement);
}

// A table made before records of the same time were kept: "log_time" was its primary key.
bool KDLogDao::hasOlderShape()
{
    auto columns = db()->query("select name from pragma_table_info('ulog')");
    bool any = false;
    while (columns.next()) {
        if (columns.columnText("name") == "log_id")
            return false;
        any = true;
    }
    return any;
}

// Moves the records of an older table into one of the current shape, oldest first, at once or
// not at all.
bool KDLogDao::upgradeOlderShape()
{
    auto const& database = db();
    if (!database->beginTransaction())
        return false;
    bool moved = database->executeUpdate("ALTER TABLE \"ulog\" RENAME TO \"ulog_older\"")
        && database->executeUpdate(createStatement)
        && database->executeUpdate("insert into ulog(log_time, log_content, log_size) "
                                   "select log_time, log_content, log_size from ulog_older order by log_time")
        && database->executeUpdate("DROP TABLE \"ulog_older\"");
    if (moved && database->commit())
        return true;
    base::logLine("KDLogDao: could not upgrade the usage log table");
    database->rollback();
    return false;
}

std::shared_ptr<KDLogVo> KDLogDao::getLogVo(store::ResultSet const& row)
{
    auto log = std::make_shared<KDLogVo>();
    log->logId = row.columnInt64("log_id");
    log->logtime = row.columnDate("log_time");
    log->content = row.columnText("log_content");
    log->contentSize = row.columnInt("log_size");
    return log;
}

bool KDLogDao::saveUlog(KDLogVo const& log)
{
    if (!db())
        return false;
    return db()->executeUpdate("insert into ulog(log_time, log_content, log_size) values(?, ?, ?);",
        log.logtime, log.content, log.contentSize);
}

std::vector<std::shared_ptr<KDLogVo>> KDLogDao::getUlogs(int limit)
{
    std::vector<std::shared_ptr<KDLogVo>> logs;
    if (!db())
        return logs;
    auto rows = db()->query("select * from ulog order by log_time, log_id limit ?", limit);
    while (rows.next())
        logs.push_back(getLogVo(rows));
    return logs;
}

std::shared_ptr<KDLogVo> KDLogDao::getLastUlog()
{
    auto logs = getUlogs(1);
    return logs.empty() ? nullptr : logs.front();
}

bool KDLogDao::deleteUlog(KDLogVo const& log)
{
    if (!db())
        return false;
    return db()->executeUpdate("delete from ulog where log_id=?", log.logId);
}

bool KDLogDao::deleteUlogsWhereTimeLessThan(KDLogVo const& last)
{
    if (!db())
        return false;
    return db()->executeUpdate("delete from ulog where log_time<? or (log_time=? and log_id<=?)",
        last.logtime, last.logtime, last.logId);
}

bool KDLogDao::deleteUlogsWhereTimeLessThan(base::Date date)
{
    if (!db())
        return false;
    return db()->executeUpdate("delete from ulog where log_time<=?", date);
}

} // namespace app
