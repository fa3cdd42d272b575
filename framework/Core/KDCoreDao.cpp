#include "framework/Core/KDCoreDao.h"

#include "platform/base/Log.h"
#include "platform/store/Database.h"

namespace kd {

KDCoreDao::KDCoreDao(std::optional<std::string> const& path)
    : m_db(store::Database::open(path.value_or(std::string())))
{
}

KDCoreDao::~KDCoreDao()
{
    if (m_db)
        m_db->close();
}

bool KDCoreDao::createTable(std::string const& sql)
{
    if (!m_db) {
        base::logLine("KDCoreDao: no database to create a table in");
        return false;
    }
    return m_db->executeUpdate(sql);
}

} // namespace kd
