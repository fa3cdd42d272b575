#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"

#include <memory>
#include <string>
#include <string_view>

struct x509_st;

namespace net {

// An X.509 certificate (OpenSSL). Attached to a request without a key, it is an extra trust
// anchor for that request's server. Immutable; safe to share between threads.
class Certificate final : public base::Object {
    BASE_CLASS(Certificate)
public:
    // Null for bytes that are not one DER certificate.
    static std::shared_ptr<Certificate> fromDer(base::Data const& bytes);
    // The first certificate of PEM text; null when there is none.
    static std::shared_ptr<Certificate> fromPem(std::string_view text);

    explicit Certificate(x509_st* certificate); // takes ownership
    ~Certificate() override;

    base::Data der() const;
    // The subject in OpenSSL's one-line form ("CN=pass, O=...").
    std::string subject() const;
    x509_st* x509() const { return m_x509; }

private:
    x509_st* m_x509;
};

} // namespace net
