#include "framework/Core/Utilities/KDStack.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/KeyedArchiver.h"

namespace kd {

namespace {
base::ClassRegistration<KDStack> registration("Object");
constexpr std::size_t initialCapacity = 300;
}

KDStack::KDStack()
{
    m_array.reserve(initialCapacity);
}

void KDStack::push(base::Value object)
{
    m_array.push_back(std::move(object));
}

base::Value KDStack::pop()
{
    if (m_array.empty())
        return {};
    auto top = std::move(m_array.back());
    m_array.pop_back();
    return top;
}

std::shared_ptr<KDStack> KDStack::copy() const
{
    auto other = std::make_shared<KDStack>();
    other->m_array = m_array;
    return other;
}

void KDStack::encode(base::KeyedArchiver& archiver) const
{
    archiver.encodeObject(base::Array(m_array.begin(), m_array.end()), "_array");
}

void KDStack::decode(base::KeyedUnarchiver& unarchiver)
{
    m_array.clear();
    auto array = unarchiver.decodeObject("_array");
    if (!array.isArray())
        return;
    for (auto const& value : array.array())
        m_array.push_back(value);
}

} // namespace kd
