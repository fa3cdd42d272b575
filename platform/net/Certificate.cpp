/*
 * Wraps one OpenSSL X509 object that the instance owns and frees on destruction. fromDer and
 * fromPem build one from bytes or text and return null on failure; der and subject read it back.
 */
#include "platform/net/Certificate.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace net {

Certificate::Certificate(x509_st* certificate)
    : m_x509(certificate)
{
}

Certificate::~Certificate()
{
    X509_free(m_x509);
}

std::shared_ptr<Certificate> Certificate::fromDer(base::Data const& bytes)
{
    if (bytes.empty())
        return nullptr;
    unsigned char const* cursor = bytes.data();
    // d2i_X509 moves the cursor past the bytes it consumed, and the check below relies on that.
    X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(bytes.size()));
    if (!certificate)
        return nullptr;
    // Bytes left over after the certificate mean the input is not exactly one DER certificate, so
    // the parsed object is freed and null is returned.
    if (cursor != bytes.data() + bytes.size()) {
        X509_free(certificate);
        return nullptr;
    }
    return std::make_shared<Certificate>(certificate);
}

std::shared_ptr<Certificate> Certificate::fromPem(std::string_view text)
{
    BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    if (!bio)
        return nullptr;
    // Reads only the first certificate block; any later blocks in the text are ignored.
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!certificate)
        return nullptr;
    return std::make_shared<Certificate>(certificate);
}

base::Data Certificate::der() const
{
    // The first call, with a null output, only measures the encoding; the second call writes that
    // many bytes and advances the cursor.
    int length = i2d_X509(m_x509, nullptr);
    if (length <= 0)
        return {};
    base::Data bytes(static_cast<std::size_t>(length));
    unsigned char* cursor = bytes.data();
    i2d_X509(m_x509, &cursor);
    return bytes;
}

std::string Certificate::subject() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    // Clearing ASN1_STRFLGS_ESC_MSB writes bytes with the high bit set as they are rather than as
    // escapes.
    X509_NAME_print_ex(bio, X509_get_subject_name(m_x509), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer, so the text is copied before the BIO is freed.
    long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

} // namespace net
