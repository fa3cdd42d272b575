/*
 * Start-log rows are kept in SQLite through the base data-access object's database. Each method
 * first checks that a database is open and returns false, null or an empty list when it is not.
 * Writes go through one replace-into statement keyed on the day. Reads map each result row to a
 * record through getTBLogVo, and removal deletes by the time of the day's first start.
 */
#include "app/core/VelmoStartLogDao.h"

#include "app/records/startup/VelmoStartLogVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/store/Database.h"

namespace app {

namespace {

// NOTE: the double blanks are part of the statement as existing databases recorded it.
constexpr char const* createStatement = "CREATE TABLE if not exists  \"start_log\" (\"start_id\" CHAR(8) PRIMARY KEY  NOT NULL , "
                                        "\"start_one\" INTEGER, \"start_updated\" DATETIME)";

} // namespace

VelmoStartLogDao::VelmoStartLogDao(std::optional<std::string> const& path)
    : KDBaseDao(path)
{
    // Runs on every construction; the statement's "if not exists" makes it do nothing on a file
    // that already has the table.
    createTable();
}

bool VelmoStartLogDao::createTable()
{
    return KDCoreDao::createTable(createStatement);
}

std::shared_ptr<VelmoStartLogVo> VelmoStartLogDao::getTBLogVo(store::ResultSet const& row)
{
    auto log = std::make_shared<VelmoStartLogVo>();
    // A null column leaves the record's field unset instead of reading an empty value.
    if (!row.columnIsNull("start_id"))
        log->startId = row.columnText("start_id");
    if (!row.columnIsNull("start_updated"))
        log->date = row.columnDate("start_updated");
    log->startCount = row.columnInt("start_one");
    return log;
}

bool VelmoStartLogDao::saveUlog(VelmoStartLogVo const& log)
{
    if (!db())
        return false;
    // The column list differs from the table's order, and the bound values follow the list: id,
    // then time, then count.
    return db()->executeUpdate("replace into start_log(start_id, start_updated, start_one) values(?, ?, ?);",
        kd::optionalValue(log.startId), kd::optionalValue(log.date), log.startCount);
}

std::vector<std::shared_ptr<VelmoStartLogVo>> VelmoStartLogDao::getLogsBefore(base::Date date)
{
    std::vector<std::shared_ptr<VelmoStartLogVo>> logs;
    if (!db())
        return logs;
    logs.reserve(7);
    // Inclusive: a row stamped exactly at the date is returned.
    auto rows = db()->query("select * from start_log where start_updated<=?", date);
    while (rows.next())
        logs.push_back(getTBLogVo(rows));
    return logs;
}

std::shared_ptr<VelmoStartLogVo> VelmoStartLogDao::getLogById(std::string const& startId)
{
    if (!db())
        return nullptr;
    auto rows = db()->query("select * from start_log where start_id = ?", startId);
    if (!rows.next())
        return nullptr;
    return getTBLogVo(rows);
}

bool VelmoStartLogDao::deleteUlogsWhereTimeLessThan(base::Date date)
{
    if (!db())
        return false;
    // Also inclusive, so rows stamped exactly at the date are deleted too, the same rows
    // getLogsBefore returns.
    return db()->executeUpdate("delete from start_log where start_updated <= ?", date);
}

} // namespace app
