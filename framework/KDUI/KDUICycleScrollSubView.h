#pragma once

#include "platform/ui/View.h"

#include <string>

namespace kd {

// A page of the banner carousel, with the identifier under which the carousel keeps it for
// reuse. Owned by the carousel's scroll view while shown and by its reuse cache. Main thread only.
class KDUICycleScrollSubView : public ui::View {
    BASE_CLASS(KDUICycleScrollSubView)
public:
    static constexpr char const* defaultReuseIdentifier = "circleScrollView";

    static std::shared_ptr<KDUICycleScrollSubView> create(ui::Rect frame = {}) { return make<KDUICycleScrollSubView>(frame); }
    static std::shared_ptr<KDUICycleScrollSubView> create(ui::Rect frame, std::string reuseIdentifier);
    void initWithFrame(ui::Rect frame) override;

    std::string const& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }

protected:
    // Sets the default identifier; subclasses add their content here.
    virtual void initContent();

private:
    std::string m_reuseIdentifier;
};

} // namespace kd
