#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace standin {

// Making certificates with OpenSSL for servers on loopback: a CA, server certificates it signs
// for 127.0.0.1 and localhost, client certificates. Keys are P-256, certificates last two days.
namespace certificates {

using Key = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using Certificate = std::unique_ptr<X509, void (*)(X509*)>;

enum class Role {
    Authority,
    Server,
    Client,
};

Key makeKey();
// A certificate for `key` with the common name `name`, signed by the issuer (itself when the
// issuer is null). Throws std::runtime_error when OpenSSL fails.
Certificate makeCertificate(EVP_PKEY* key, char const* name, Role role, X509* issuer, EVP_PKEY* issuerKey);

std::string certificatePem(X509* certificate);
std::string keyPem(EVP_PKEY* key);
std::vector<unsigned char> certificateDer(X509* certificate);

} // namespace certificates

// A CA and a server certificate it signed, made at once, in PEM.
struct ServerCertificates {
    std::string caPem;
    std::string certificatePem;
    std::string keyPem;

    static ServerCertificates generate(char const* authorityName);
};

} // namespace standin
