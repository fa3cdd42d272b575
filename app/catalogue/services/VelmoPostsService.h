#pragma once

#include "app/core/VelmoBaseService.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>

namespace app {

// What a delegate of VelmoPostsService implements to hear a published post; a delegate that is
// only a KDBaseNetworkDelegate hears failures only.
class VelmoPostsServiceDelegate : public kd::KDBaseNetworkDelegate {
public:
    // The parsed reply (an empty dictionary when the body was not JSON).
    virtual void publishPostsFinish(base::Dictionary const& reply) = 0;
};

// Publishes a post (subject, text, order number and up to four pictures) to a topic URL the
// caller gives, in the delegate style of VelmoService. The owner keeps the service and sets the
// delegate (held weakly); releasing the service cancels its requests. Main thread only.
class VelmoPostsService : public VelmoBaseService {
    BASE_CLASS(VelmoPostsService)
public:
    static constexpr int publishPostsFlag = 135;

    // POST to "topicUrl" with the fields "subject", "content" and "order_id"; each of
    // "attachment_1" to "attachment_4" given as data goes as a JPEG file part "topic.jpg" under
    // its own key (the form is then multipart). A missing or unusable "topicUrl" fails the
    // request: the delegate hears didNetworkError.
    void publishPosts(base::Value const& params);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;
};

} // namespace app
