#include "framework/Core/Utilities/KDQueue.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/KeyedArchiver.h"

namespace kd {

namespace {
base::ClassRegistration<KDQueue> registration("Object");
constexpr std::size_t initialCapacity = 300;
}

KDQueue::KDQueue()
{
    m_array.reserve(initialCapacity);
}

void KDQueue::addObject(base::Value object)
{
    m_array.push_back(std::move(object));
}

base::Value KDQueue::takeObject()
{
    if (m_array.empty())
        return {};
    auto head = std::move(m_array.front());
    m_array.erase(m_array.begin());
    return head;
}

std::vector<base::Value> KDQueue::objectEnumerator() const
{
    return { m_array.rbegin(), m_array.rend() };
}

std::shared_ptr<KDQueue> KDQueue::copy() const
{
    auto other = std::make_shared<KDQueue>();
    other->m_array = m_array;
    return other;
}

void KDQueue::encode(base::KeyedArchiver& archiver) const
{
    archiver.encodeObject(base::Array(m_array.begin(), m_array.end()), "_array");
}

void KDQueue::decode(base::KeyedUnarchiver& unarchiver)
{
    m_array.clear();
    auto array = unarchiver.decodeObject("_array");
    if (!array.isArray())
        return;
    for (auto const& value : array.array())
        m_array.push_back(value);
}

} // namespace kd
