/*
 * Keeps the queue in its archived array: objects go in at the back and come out at the front.
 */
#include "framework/Core/Utilities/KDQueue.h"

namespace kd {

void KDQueue::addObject(base::Value object)
{
    m_array.values.push_back(std::move(object));
}

base::Value KDQueue::takeObject()
{
    if (m_array.values.empty())
        return {};
    auto head = std::move(m_array.values.front());
    // Erasing the first element moves every remaining element down one place.
    m_array.values.erase(m_array.values.begin());
    return head;
}

std::vector<base::Value> KDQueue::objectEnumerator() const
{
    // Reverse iterators give the newest object first.
    return { m_array.values.rbegin(), m_array.values.rend() };
}

std::shared_ptr<KDQueue> KDQueue::copy() const
{
    auto other = std::make_shared<KDQueue>();
    other->m_array = m_array;
    return other;
}

} // namespace kd
