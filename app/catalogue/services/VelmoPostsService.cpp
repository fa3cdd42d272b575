/*
 * Sends a multipart form post to a topic URL the caller gives and routes the reply to a
 * VelmoPostsServiceDelegate. publishPosts tags the request with publishPostsFlag. requestFinished
 * reads that flag back, checks that the reply is a dictionary and calls publishPostsFinish, then
 * hands the request to KDNetworkWrapper::requestFinished.
 */
#include "app/catalogue/services/VelmoPostsService.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// The attachment keys, read in this order; each one also names its form part.
constexpr char const* attachmentKeys[] = { "attachment_1", "attachment_2", "attachment_3", "attachment_4" };

} // namespace

void VelmoPostsService::publishPosts(base::Value const& params)
{
    auto const& topicUrl = params["topicUrl"];
    auto request = kd::KDASIFormDataRequest::create(topicUrl.isText() ? net::Url::parse(topicUrl.text()) : nullptr);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(publishPostsFlag);
    request->setAllowsCompressedResponse(true);
    for (auto const* key : { "subject", "content", "order_id" })
        request->setField(key, params.get(key));
    for (auto const* key : attachmentKeys) {
        auto const& picture = params[key];
        // Values that are not data are skipped without notice.
        if (picture.isData())
            request->addData(picture.data(), "topic.jpg", "image/jpeg", key);
    }
    send(request);
}

void VelmoPostsService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto delegate = this->delegate();
    // With no delegate, or with a nil reply below, the method returns before
    // KDNetworkWrapper::requestFinished.
    if (!delegate)
        return;
    auto reply = getResponseJsonResult(request);
    if (reply.isNil())
        return;
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // A request of another class gives flag 0, which matches no operation.
    auto const flag = formRequest ? formRequest->serviceMethodFlag() : 0;
    // Any other flag leads to no delegate operation.
    if (flag == publishPostsFlag) {
        if (!reply.isDictionary())
            reportUnreadableReply(request, flag);
        else if (auto* listener = dynamic_cast<VelmoPostsServiceDelegate*>(delegate.get()))
            listener->publishPostsFinish(reply.dictionary());
    }
    KDNetworkWrapper::requestFinished(request);
}

} // namespace app
