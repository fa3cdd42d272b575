/*
 * Holds the process-wide Transport behind a mutex. It is made lazily as a CurlTransport unless
 * install has set another.
 */
#include "platform/net/Transport.h"

#include "platform/net/CurlTransport.h"

#include <mutex>

namespace net {

namespace {

std::mutex g_mutex;
std::shared_ptr<Transport> g_current;

} // namespace

std::shared_ptr<Transport> Transport::current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = std::make_shared<CurlTransport>();
    return g_current;
}

void Transport::install(std::shared_ptr<Transport> transport)
{
    std::lock_guard lock(g_mutex);
    // Requests already running keep the transport they started with; only later calls to current()
    // see the change.
    g_current = std::move(transport);
}

} // namespace net
