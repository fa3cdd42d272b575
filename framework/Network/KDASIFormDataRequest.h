#pragma once

#include "platform/net/FormRequest.h"

namespace kd {

// A form request that also carries the caller's operation code and the parameters it was built
// from, so that one delegate can tell the replies of several requests apart.
class KDASIFormDataRequest : public net::FormRequest {
    BASE_CLASS(KDASIFormDataRequest)
public:
    using net::FormRequest::FormRequest;
    static std::shared_ptr<KDASIFormDataRequest> create(std::shared_ptr<net::Url> url);

    // 0 when the caller sets none.
    int serviceMethodFlag() const { return m_serviceMethodFlag; }
    void setServiceMethodFlag(int flag) { m_serviceMethodFlag = flag; }
    base::Value const& serviceData() const { return m_serviceData; }
    void setServiceData(base::Value data) { m_serviceData = std::move(data); }

private:
    int m_serviceMethodFlag = 0;
    base::Value m_serviceData;
};

} // namespace kd
