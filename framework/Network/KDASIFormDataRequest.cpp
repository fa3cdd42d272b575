/*
 * Builds the form request; its operation code starts at 0 and its service data unset.
 */
#include "framework/Network/KDASIFormDataRequest.h"

namespace kd {

std::shared_ptr<KDASIFormDataRequest> KDASIFormDataRequest::create(std::shared_ptr<net::Url> url)
{
    return std::make_shared<KDASIFormDataRequest>(std::move(url));
}

} // namespace kd
