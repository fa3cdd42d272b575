#include "tools/standin/certificates/Certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace standin {
namespace certificates {

namespace {

// Builds the extension from OpenSSL's text form within the given context and appends it after any
// already present (-1). X509_add_ext keeps its own copy, so the one made here is freed.
void addExtension(X509* certificate, X509V3_CTX* context, int nid, char const* value)
{
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    if (!extension)
        throw std::runtime_error("bad certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Copies the whole contents of the memory BIO into a string, then frees the BIO, so callers pass
// ownership of it in.
std::string fromBio(BIO* bio)
{
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

} // namespace

// The key is an EC key on the P-256 curve, released by EVP_PKEY_free through the unique_ptr. A
// null result throws instead of being returned.
Key makeKey()
{
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("key generation failed");
    return key;
}

Certificate makeCertificate(EVP_PKEY* key, char const* name, Role role, X509* issuer, EVP_PKEY* issuerKey)
{
    // Numbers the certificates in the order they are made in this process: the first is 1, the
    // next 2, and so on.
    static long serial = 1;
    Certificate certificate(X509_new(), X509_free);
    X509* x = certificate.get();
    // Version field 2 is X.509 v3, since the field counts from zero; v3 is needed for the
    // extensions below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Valid from one hour before now, so a client whose clock runs a little behind still accepts
    // it, until 2 × 86400 s, two days after now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 2 * 86400);
    X509_set_pubkey(x, key);
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<unsigned char const*>("Mirelle Stand-in"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(name), -1, -1, 0);
    // With no issuer the issuer name is the certificate's own subject, which makes it self-signed.
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : subject);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer in the context is the CA, or the certificate itself. "keyid:always" reads the
    // issuer's subject key identifier, which the CA carries because of the line below.
    X509V3_set_ctx(&context, issuer ? issuer : x, x, nullptr, nullptr, 0);
    addExtension(x, &context, NID_subject_key_identifier, "hash");
    if (issuer)
        addExtension(x, &context, NID_authority_key_identifier, "keyid:always");
    switch (role) {
    case Role::Authority:
        addExtension(x, &context, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, &context, NID_key_usage, "critical,keyCertSign,cRLSign");
        break;
    case Role::Server:
        addExtension(x, &context, NID_basic_constraints, "CA:FALSE");
        addExtension(x, &context, NID_key_usage, "critical,digitalSignature");
        addExtension(x, &context, NID_ext_key_usage, "serverAuth");
        addExtension(x, &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        break;
    case Role::Client:
        addExtension(x, &context, NID_basic_constraints, "CA:FALSE");
        addExtension(x, &context, NID_key_usage, "critical,digitalSignature");
        addExtension(x, &context, NID_ext_key_usage, "clientAuth");
        break;
    }
    // Signs with SHA-256 using the issuer's key, or with the subject's own key for a self-signed
    // authority.
    if (!X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()))
        throw std::runtime_error("signing failed");
    return certificate;
}

std::string certificatePem(X509* certificate)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    return fromBio(bio);
}

std::string keyPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return fromBio(bio);
}

std::vector<unsigned char> certificateDer(X509* certificate)
{
    // The first call, with a null output, only returns the DER length. The second call writes into
    // the sized buffer and moves `cursor` past the bytes it wrote.
    int length = i2d_X509(certificate, nullptr);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    unsigned char* cursor = bytes.data();
    i2d_X509(certificate, &cursor);
    return bytes;
}

} // namespace certificates

// Order matters: the CA must exist before the server certificate, which is signed with its key.
// Only the server key leaves as PEM; the CA key is dropped here.
ServerCertificates ServerCertificates::generate(char const* authorityName)
{
    using namespace certificates;
    ServerCertificates made;
    auto caKey = makeKey();
    auto ca = makeCertificate(caKey.get(), authorityName, Role::Authority, nullptr, nullptr);
    auto serverKey = makeKey();
    auto server = makeCertificate(serverKey.get(), "127.0.0.1", Role::Server, ca.get(), caKey.get());
    made.caPem = certificates::certificatePem(ca.get());
    made.certificatePem = certificates::certificatePem(server.get());
    made.keyPem = certificates::keyPem(serverKey.get());
    return made;
}

} // namespace standin
