/*
 * Keeps distinct indexes in a std::set, so an index added twice is kept once and iteration always
 * runs in ascending order.
 */
#pragma once

#include "platform/base/Range.h"

#include <cstddef>
#include <initializer_list>
#include <set>

namespace base {

// Sorted, unique indexes (rows to delete, pages to reload).
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(std::initializer_list<std::size_t> indexes)
        : m_indexes(indexes)
    {
    }
    explicit IndexSet(Range range) { add(range); }

    void add(std::size_t index) { m_indexes.insert(index); }
    // Adds location through location + length - 1: Range{3, 2} adds 3 and 4, and a zero length
    // adds nothing.
    void add(Range range)
    {
        for (std::size_t i = 0; i < range.length; ++i)
            m_indexes.insert(range.location + i);
    }
    // True only when the index was present before it was removed.
    bool remove(std::size_t index) { return m_indexes.erase(index) > 0; }
    bool contains(std::size_t index) const { return m_indexes.count(index) > 0; }
    void clear() { m_indexes.clear(); }

    std::size_t count() const { return m_indexes.size(); }
    bool empty() const { return m_indexes.empty(); }
    // The smallest and largest index; Range::notFound when the set is empty.
    std::size_t first() const { return empty() ? Range::notFound : *m_indexes.begin(); }
    std::size_t last() const { return empty() ? Range::notFound : *m_indexes.rbegin(); }

    auto begin() const { return m_indexes.begin(); }
    auto end() const { return m_indexes.end(); }

    // Two sets are equal when they hold exactly the same indexes.
    friend bool operator==(IndexSet const&, IndexSet const&) = default;

private:
    std::set<std::size_t> m_indexes;
};

} // namespace base
