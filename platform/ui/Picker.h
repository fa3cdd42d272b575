#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Picker;

// Where a picker's rows come from. Held weakly.
class PickerDataSource {
public:
    virtual ~PickerDataSource() = default;
    virtual int numberOfComponentsInPickerView(Picker&) = 0;
    virtual int pickerViewNumberOfRowsInComponent(Picker&, int component) = 0;
};

// Row titles and the person's choices. Held weakly.
class PickerDelegate {
public:
    virtual ~PickerDelegate() = default;
    virtual std::string pickerViewTitleForRowForComponent(Picker&, int /*row*/, int /*component*/) { return {}; }
    virtual void pickerViewDidSelectRowInComponent(Picker&, int /*row*/, int /*component*/) { }
};

// Spinning wheels of rows, one per component. Counts are asked of the data source when the
// picker first needs them and again on reload; selections made in code never call the delegate,
// a person's pick (pick()) does. Every select call is recorded.
class Picker : public View {
    BASE_CLASS(Picker)
public:
    static std::shared_ptr<Picker> create(Rect frame = {}) { return make<Picker>(frame); }

    std::shared_ptr<PickerDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<PickerDataSource> source);
    std::shared_ptr<PickerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PickerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool on) { m_showsSelectionIndicator = on; }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    std::string titleForRow(int row, int component);
    // -1 when the component has no rows.
    int selectedRowInComponent(int component);
    void selectRow(int row, int component, bool animated);
    void reloadAllComponents();
    void reloadComponent(int component);

    // A person turns a wheel to `row`: selects it and tells the delegate.
    void pick(int row, int component);

    struct SelectCall {
        int row = 0;
        int component = 0;
        bool animated = false;
        friend bool operator==(SelectCall const&, SelectCall const&) = default;
    };
    std::vector<SelectCall> const& selectCalls() const { return m_selectCalls; }

    Size sizeThatFits(Size size) const override { return { size.width > 0 ? size.width : 320, 216 }; }

private:
    void loadIfNeeded();
    void clampSelection(int component);

    std::weak_ptr<PickerDataSource> m_dataSource;
    std::weak_ptr<PickerDelegate> m_delegate;
    bool m_loaded = false;
    std::vector<int> m_rows;
    std::vector<int> m_selected;
    std::vector<SelectCall> m_selectCalls;
    bool m_showsSelectionIndicator = false;
};

} // namespace ui
