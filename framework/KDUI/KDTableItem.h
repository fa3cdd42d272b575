#pragma once

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

namespace kd {

// The toolkit's small row objects. A KDTableItem carries any userInfo of its owner; archiving it
// keeps nothing (not even userInfo). A KDTableViewItem is a view with a caption, shown by a
// flush view cell; it archives both under "caption" and "view", each only when set. A
// KDLoadingItem is the row of a loading cell. Main thread only.
class KDTableItem : public base::Object
    , public base::Coding {
    BASE_CLASS(KDTableItem)
public:
    base::Value const& userInfo() const { return m_userInfo; }
    void setUserInfo(base::Value userInfo) { m_userInfo = std::move(userInfo); }

    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

private:
    base::Value m_userInfo;
};

class KDTableViewItem : public KDTableItem {
    BASE_CLASS(KDTableViewItem)
public:
    static std::shared_ptr<KDTableViewItem> itemWithCaption(std::optional<std::string> caption, std::shared_ptr<ui::View> view);

    std::optional<std::string> const& caption() const { return m_caption; }
    void setCaption(std::optional<std::string> caption) { m_caption = std::move(caption); }
    std::shared_ptr<ui::View> const& view() const { return m_view; }
    void setView(std::shared_ptr<ui::View> view) { m_view = std::move(view); }

    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

private:
    std::optional<std::string> m_caption;
    std::shared_ptr<ui::View> m_view;
};

struct KDLoadingItem : base::Object {
    BASE_CLASS(KDLoadingItem)
public:
    std::optional<std::string> text;
    // The row sits in a grouped table.
    bool isGroupTable = false;
};

} // namespace kd
