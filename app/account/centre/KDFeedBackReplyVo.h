#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// One answer of the service to the user's feedback, as the feedback reply list gives it.
struct KDFeedBackReplyVo : base::Object {
    BASE_CLASS(KDFeedBackReplyVo)
public:
    // NOTE: "relpyId" is the name the reply list has always been read into.
    std::optional<std::string> relpyId;
    std::optional<std::string> msg;
    std::optional<std::string> content;
    // "yyyy-MM-dd HH:mm:ss": the server's "T" between day and time becomes a space.
    std::optional<std::string> createTime;

    // From one reply object ("id", "msg", "content", "createtime"); JSON null and missing
    // members give nil, a numeric id its decimal text.
    static std::shared_ptr<KDFeedBackReplyVo> fromJson(base::Value const& object);
};

} // namespace app
