#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"

#include <memory>
#include <string_view>
#include <vector>

struct evp_pkey_st;

namespace net {

class Certificate;

// A client identity: a certificate with its private key (and any intermediate certificates),
// read from PKCS#12 bytes. A request that carries one presents it to the server. Immutable.
class Identity final : public base::Object {
    BASE_CLASS(Identity)
public:
    // Null when the bytes are not PKCS#12, the passphrase is wrong, or there is no key.
    static std::shared_ptr<Identity> fromPkcs12(base::Data const& bytes, std::string_view passphrase);

    Identity(evp_pkey_st* key, std::shared_ptr<Certificate> certificate, std::vector<std::shared_ptr<Certificate>> chain);
    ~Identity() override;

    evp_pkey_st* privateKey() const { return m_key; }
    std::shared_ptr<Certificate> const& certificate() const { return m_certificate; }
    std::vector<std::shared_ptr<Certificate>> const& chain() const { return m_chain; }

private:
    evp_pkey_st* m_key;
    std::shared_ptr<Certificate> m_certificate;
    std::vector<std::shared_ptr<Certificate>> m_chain;
};

} // namespace net
