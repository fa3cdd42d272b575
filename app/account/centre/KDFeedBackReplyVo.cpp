/*
 * Turns one object from the feedback reply list into a KDFeedBackReplyVo and keeps each member
 * optional.
 */
#include "app/account/centre/KDFeedBackReplyVo.h"

#include "platform/base/Text.h"

namespace app {

namespace {

std::optional<std::string> textOf(base::Value const& value)
{
    if (value.isNil() || value.isNull())
        return std::nullopt;
    return value.toText();
}

} // namespace

std::shared_ptr<KDFeedBackReplyVo> KDFeedBackReplyVo::fromJson(base::Value const& object)
{
    auto reply = std::make_shared<KDFeedBackReplyVo>();
    // A non-dictionary element still yields a reply, with every member nil.
    if (!object.isDictionary())
        return reply;
    reply->relpyId = textOf(object["id"]);
    reply->msg = textOf(object["msg"]);
    reply->content = textOf(object["content"]);
    reply->createTime = textOf(object["createtime"]);
    // Replaces every "T" in the text, not only the first one.
    if (reply->createTime)
        reply->createTime = base::replaceAll(*reply->createTime, "T", " ");
    return reply;
}

} // namespace app
