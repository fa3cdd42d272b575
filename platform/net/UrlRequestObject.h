#pragma once

#include "platform/base/Object.h"
#include "platform/net/UrlRequest.h"

#include <memory>

namespace net {

// A URL request where an object is expected: a value of a screen's parameter dictionary. The
// request is a copy, fixed when the object is made.
class UrlRequestObject final : public base::Object {
    BASE_CLASS(UrlRequestObject)
public:
    explicit UrlRequestObject(UrlRequest request)
        : m_request(std::move(request))
    {
    }
    static std::shared_ptr<UrlRequestObject> create(UrlRequest request) { return std::make_shared<UrlRequestObject>(std::move(request)); }

    UrlRequest const& request() const { return m_request; }

private:
    UrlRequest m_request;
};

} // namespace net
