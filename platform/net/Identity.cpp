/*
 * Builds a client identity from PKCS#12 bytes with OpenSSL: the container is decoded, opened with
 * the passphrase, and its private key, leaf certificate and any extra certificates are wrapped in
 * an Identity. The Identity owns the key and frees it when destroyed, while the certificates are
 * shared through Certificate objects. Any decoding or parsing failure gives null.
 */
#include "platform/net/Identity.h"

#include "platform/net/Certificate.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <string>

namespace net {

Identity::Identity(evp_pkey_st* key, std::shared_ptr<Certificate> certificate, std::vector<std::shared_ptr<Certificate>> chain)
    : m_key(key)
    , m_certificate(std::move(certificate))
    , m_chain(std::move(chain))
{
}

Identity::~Identity()
{
    // The key was handed over by fromPkcs12 (or the caller) and belongs to this object alone.
    EVP_PKEY_free(m_key);
}

std::shared_ptr<Identity> Identity::fromPkcs12(base::Data const& bytes, std::string_view passphrase)
{
    if (bytes.empty())
        return nullptr;
    // d2i_PKCS12 advances this cursor, so a copy of the data pointer is passed rather than the
    // buffer itself.
    unsigned char const* cursor = bytes.data();
    PKCS12* container = d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size()));
    if (!container)
        return nullptr;
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* extra = nullptr;
    // Copied so that c_str() gives a NUL-terminated passphrase; an empty view becomes "" rather
    // than null.
    std::string pass(passphrase);
    int parsed = PKCS12_parse(container, pass.c_str(), &key, &certificate, &extra);
    // The parsed key and certificates are separate objects, so the container can be freed before
    // they are checked.
    PKCS12_free(container);
    if (!parsed)
        return nullptr;
    std::vector<std::shared_ptr<Certificate>> chain;
    for (int i = 0; extra && i < sk_X509_num(extra); ++i) {
        X509* member = sk_X509_value(extra, i);
        // Adds the reference the Certificate is given, since sk_X509_pop_free below drops the
        // stack's own reference to each member.
        X509_up_ref(member);
        chain.push_back(std::make_shared<Certificate>(member));
    }
    sk_X509_pop_free(extra, X509_free);
    // A container with certificates but no key (or no leaf) still parses, so this check is what
    // rejects it; the extra chain built above is simply dropped.
    if (!key || !certificate) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        return nullptr;
    }
    return std::make_shared<Identity>(key, std::make_shared<Certificate>(certificate), std::move(chain));
}

} // namespace net
