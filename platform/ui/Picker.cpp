/*
 * Caches each component's row count and selection, asking the weakly held data source on first use
 * and again on reload; accessors load first, so m_rows and m_selected have one entry per component
 * before they are indexed. Selections made in code are clamped and recorded; pick() is the one
 * that reports a selection to the delegate.
 */
#include "platform/ui/Picker.h"

#include <algorithm>

namespace ui {

void Picker::setDataSource(std::weak_ptr<PickerDataSource> source)
{
    m_dataSource = std::move(source);
    // The new source is asked on next use; counts from the old one are not read before then.
    m_loaded = false;
}

void Picker::loadIfNeeded()
{
    if (m_loaded)
        return;
    reloadAllComponents();
}

void Picker::reloadAllComponents()
{
    // Marked loaded first, so a data source that calls back into the picker during reload doesn't
    // start another reload.
    m_loaded = true;
    auto source = m_dataSource.lock();
    int components = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    m_rows.assign(components, 0);
    // Rows are recounted from scratch but selections are resized, keeping those of components that
    // remain; new components start at row 0.
    m_selected.resize(components, 0);
    for (int c = 0; c < components; ++c) {
        m_rows[c] = std::max(0, source->pickerViewNumberOfRowsInComponent(*this, c));
        clampSelection(c);
    }
    setNeedsDisplay();
}

void Picker::reloadComponent(int component)
{
    loadIfNeeded();
    auto source = m_dataSource.lock();
    if (!source || component < 0 || component >= static_cast<int>(m_rows.size()))
        return;
    m_rows[component] = std::max(0, source->pickerViewNumberOfRowsInComponent(*this, component));
    clampSelection(component);
    setNeedsDisplay();
}

void Picker::clampSelection(int component)
{
    // A selection of 7 in a component now holding 5 rows becomes 4; with no rows it becomes 0.
    m_selected[component] = std::clamp(m_selected[component], 0, std::max(0, m_rows[component] - 1));
}

int Picker::numberOfComponents()
{
    loadIfNeeded();
    return static_cast<int>(m_rows.size());
}

int Picker::numberOfRowsInComponent(int component)
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_rows.size()))
        return 0;
    return m_rows[component];
}

std::string Picker::titleForRow(int row, int component)
{
    auto delegate = m_delegate.lock();
    if (!delegate || row < 0 || row >= numberOfRowsInComponent(component))
        return {};
    return delegate->pickerViewTitleForRowForComponent(*this, row, component);
}

int Picker::selectedRowInComponent(int component)
{
    // Also guards the index below: a component out of range counts 0 rows.
    if (numberOfRowsInComponent(component) == 0)
        return -1;
    return m_selected[component];
}

void Picker::selectRow(int row, int component, bool animated)
{
    // Recorded before any check, so out-of-range calls appear too.
    m_selectCalls.push_back({ row, component, animated });
    int rows = numberOfRowsInComponent(component);
    if (rows == 0)
        return;
    // Out-of-range rows are clamped, e.g. row 9 of 5 selects 4, and the delegate is not told.
    m_selected[component] = std::clamp(row, 0, rows - 1);
    setNeedsDisplay();
}

void Picker::pick(int row, int component)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    // Keeps the picker alive while the delegate runs, should it drop the last reference.
    auto protector = base::sharedFrom(this);
    m_selected[component] = row;
    if (auto delegate = m_delegate.lock())
        delegate->pickerViewDidSelectRowInComponent(*this, row, component);
}

} // namespace ui
