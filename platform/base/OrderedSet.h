#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace base {

// A set that remembers the order in which its elements were added. The first element is the
// earliest one still present. Lookups are linear: the app keeps only short sets in these
// (queued downloads, pending ids), and elements need nothing more than operator==, so Value works.
template<typename T>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items)
    {
        for (auto const& item : items)
            add(item);
    }

    // Adds at the end; false (and no change of order) when the element is already present.
    bool add(T item)
    {
        if (contains(item))
            return false;
        m_items.push_back(std::move(item));
        return true;
    }

    bool remove(T const& item)
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        return true;
    }

    bool contains(T const& item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }

    std::optional<std::size_t> indexOf(T const& item) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return std::nullopt;
        return static_cast<std::size_t>(it - m_items.begin());
    }

    // The earliest and latest elements still present; null when the set is empty.
    T const* first() const { return m_items.empty() ? nullptr : &m_items.front(); }
    T const* last() const { return m_items.empty() ? nullptr : &m_items.back(); }

    T const& operator[](std::size_t index) const { return m_items[index]; }
    std::size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    std::vector<T> const& items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(OrderedSet const&, OrderedSet const&) = default;

private:
    std::vector<T> m_items;
};

} // namespace base
