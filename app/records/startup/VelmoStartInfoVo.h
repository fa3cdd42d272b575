#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// One start advert (start image or start banner) of the start-information reply. Archived and
// copied with every field; the archive keys are those the stored advert lists already use. A
// plain value, used on the main thread.
struct VelmoStartInfoVo : base::Object {
    BASE_CLASS(VelmoStartInfoVo)
public:
    // Set by nothing the app reads from a reply.
    base::Value startInfoId;
    // As the server sent it (a number).
    base::Value type;
    std::optional<std::string> title;
    std::optional<std::string> dealUrl;
    std::optional<std::string> wapUrl;
    std::optional<std::string> value;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> normalImageUrl;
    std::optional<std::string> smallImageUrl;
    std::optional<std::string> updateTime;
    std::optional<std::string> detail;
    bool show_model = false;
    // As the server sent it (a number).
    base::Value bannerId;
    std::optional<std::string> beginTime;
    std::optional<std::string> expireTime;

    // A new record with every field of this one.
    std::shared_ptr<VelmoStartInfoVo> copy() const;
    // Whether the advert may show at `now`: not before its begin time, not after its expiry
    // ("yyyy-MM-dd HH:mm:ss" in the device's zone). A time that is missing or unreadable sets no
    // limit on its side.
    bool isCurrent(base::Date now) const;
};
BASE_PROPERTIES(VelmoStartInfoVo, base::Object, startInfoId, type, title, dealUrl, wapUrl, value, bigImageUrl,
    normalImageUrl, smallImageUrl, updateTime, detail, show_model, bannerId, beginTime, expireTime);
BASE_PROPERTY_RULES(VelmoStartInfoVo,
    { .archiveKeys = { { "startInfoId", "_startInfoId" }, { "type", "self.type" }, { "title", "self.title" },
          { "dealUrl", "self.dealUrl" }, { "wapUrl", "self.wapUrl" }, { "value", "self.value" },
          { "bigImageUrl", "self.bigImageUrl" }, { "normalImageUrl", "self.normalImageUrl" },
          { "smallImageUrl", "self.smallImageUrl" }, { "updateTime", "self.updateTime" }, { "detail", "self.detail" },
          { "show_model", "self.show_model" }, { "bannerId", "self.bannerId" }, { "beginTime", "self.beginTime" },
          { "expireTime", "self.expireTime" } } });

} // namespace app
