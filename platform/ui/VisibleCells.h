#pragma once

#include "platform/ui/IndexPath.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

// The cells a table or collection view shows, by index path, and the two steps that bring them in
// line with the paths whose frames meet the bounds: keepOnly() drops the cells that left, then
// bringIn() makes cells for the paths that entered. Held by value by its view; main thread only.
template<typename Cell>
class VisibleCells {
public:
    using CellPointer = std::shared_ptr<Cell>;

    CellPointer cellAt(IndexPath path) const
    {
        auto it = m_cells.find(path);
        return it == m_cells.end() ? nullptr : it->second;
    }

    // In index path order.
    std::vector<CellPointer> cells() const
    {
        std::vector<CellPointer> cells;
        for (auto const& [path, cell] : m_cells)
            cells.push_back(cell);
        return cells;
    }

    std::vector<IndexPath> paths() const
    {
        std::vector<IndexPath> paths;
        for (auto const& [path, cell] : m_cells)
            paths.push_back(path);
        return paths;
    }

    std::optional<IndexPath> pathOf(Cell const* cell) const
    {
        for (auto const& [path, visible] : m_cells) {
            if (visible.get() == cell)
                return path;
        }
        return std::nullopt;
    }

    // Empties the set and hands over the cells it held.
    std::map<IndexPath, CellPointer> takeAll() { return std::exchange(m_cells, {}); }

    // Keeps the cells whose paths are in `wanted` (sorted), passing each to `keep(path, cell)`,
    // and drops the others, passing each to `leave(path, cell)` once it is out of the set.
    // Answers the paths of `wanted` that have no cell, in order.
    template<typename Keep, typename Leave>
    std::vector<IndexPath> keepOnly(std::vector<IndexPath> const& wanted, Keep keep, Leave leave)
    {
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                keep(it->first, it->second);
                ++it;
                continue;
            }
            auto cell = it->second;
            auto path = it->first;
            it = m_cells.erase(it);
            leave(path, cell);
        }
        std::vector<IndexPath> entering;
        for (auto const& path : wanted) {
            if (!m_cells.count(path))
                entering.push_back(path);
        }
        return entering;
    }

    // Adds the cell `make(path)` answers for each entering path and passes it to
    // `display(path, cell)`: right after it is made, or, for a reload, once all are made.
    // `offset` is the vertical content offset now: scrolling back towards the top brings paths
    // in from the top edge, nearest first.
    template<typename Make, typename Display>
    void bringIn(std::vector<IndexPath> entering, bool reload, double offset, Make make, Display display)
    {
        if (!reload && offset < m_lastOffset)
            std::reverse(entering.begin(), entering.end());
        m_lastOffset = offset;

        std::vector<std::pair<IndexPath, CellPointer>> made;
        for (auto const& path : entering) {
            CellPointer cell = make(path);
            m_cells[path] = cell;
            if (reload) {
                made.emplace_back(path, cell);
                continue;
            }
            display(path, *cell);
        }
        for (auto const& [path, cell] : made)
            display(path, *cell);
    }

private:
    std::map<IndexPath, CellPointer> m_cells;
    double m_lastOffset = 0;
};

// Taps the index path of `cell` in the nearest `Container` above it that shows it, through `tap`
// (a test hook such as TableView::tapRow); false when no view above shows the cell.
template<typename Container, typename Cell>
bool tapInContainer(Cell const& cell, void (Container::*tap)(IndexPath))
{
    for (auto view = cell.superview(); view; view = view->superview()) {
        auto container = std::dynamic_pointer_cast<Container>(view);
        if (!container)
            continue;
        if (auto path = container->indexPathForCell(&cell)) {
            ((*container).*tap)(*path);
            return true;
        }
    }
    return false;
}

} // namespace ui
