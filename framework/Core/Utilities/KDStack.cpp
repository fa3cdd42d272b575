/*
 * Pushes and pops both work at the array's end, so neither moves other elements. An empty stack
 * pops a default Value.
 */
#include "framework/Core/Utilities/KDStack.h"

namespace kd {

void KDStack::push(base::Value object)
{
    m_array.values.push_back(std::move(object));
}

base::Value KDStack::pop()
{
    if (m_array.values.empty())
        return {};
    auto top = std::move(m_array.values.back());
    m_array.values.pop_back();
    return top;
}

std::shared_ptr<KDStack> KDStack::copy() const
{
    auto other = std::make_shared<KDStack>();
    other->m_array = m_array;
    return other;
}

} // namespace kd
