#pragma once

#include "platform/ui/CellBackgrounds.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// An item of a collection view. The collection makes cells of the class registered for a reuse
// identifier (through the class registry, then initWithFrame), keeps cells of items that left
// the screen in a pool and runs prepareForReuse() before handing one out again.
class CollectionViewCell : public View {
    BASE_CLASS(CollectionViewCell)
public:
    void initWithFrame(Rect frame) override;

    std::string const& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    virtual void prepareForReuse() { }

    std::shared_ptr<View> const& contentView() const { return m_contentView; }
    std::shared_ptr<View> const& backgroundView() const { return m_backgrounds.backgroundView(); }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> const& selectedBackgroundView() const { return m_backgrounds.selectedBackgroundView(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    void layoutSubviews() override;
    // A finger lifted on the cell selects its item in the collection that shows it.
    void touchesEnded(Touches const& touches, Event const& event) override;

private:
    void showSelection();

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    CellBackgrounds m_backgrounds;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
