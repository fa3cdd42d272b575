#pragma once

#include "framework/KDUI/KDTableViewBaseCell.h"
#include "platform/base/Value.h"

namespace kd {

// A cell that keeps its row object as `item`. Subclasses override setObject (calling this one
// first) to fill themselves from the item, and hide the class operations to give their height,
// nib and identifier.
class KDTableViewCell : public KDTableViewBaseCell {
    BASE_CLASS(KDTableViewCell)
public:
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return 44; }

    base::Value const& item() const { return m_item; }
    void setItem(base::Value item) { m_item = std::move(item); }

    base::Value object() const override { return m_item; }
    // Stores the object only when it is not the current item.
    void setObject(base::Value const& object) override;

private:
    base::Value m_item;
};

} // namespace kd
