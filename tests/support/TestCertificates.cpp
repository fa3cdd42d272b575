/*
 * Builds, on first use, an in-memory set of throwaway certificates with the standin certificates
 * helpers. A CA signs a server certificate and key, and signs a client certificate that is packed
 * with its key into a passphrase-protected PKCS#12 blob. A second CA, unrelated to the first,
 * signs another server certificate. shared() keeps the result in a function-local static, so every
 * test in the process reads the same set. writeCaFile copies the trusted CA's PEM to disk for code
 * that wants a file.
 */
#include "tests/support/TestCertificates.h"

#include "tools/standin/certificates/Certificates.h"

#include <fstream>
#include <memory>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <stdexcept>

namespace testing_support {

namespace {

using namespace standin::certificates;

TestCertificates generate()
{
    TestCertificates made;
    auto caKey = makeKey();
    // The CA gets no issuer certificate or key; the server and client below pass it and caKey as
    // theirs.
    auto ca = makeCertificate(caKey.get(), "Mirelle Test CA", Role::Authority, nullptr, nullptr);
    made.caPem = certificatePem(ca.get());
    auto der = certificateDer(ca.get());
    made.caDer = base::Data(der.begin(), der.end());

    auto serverKey = makeKey();
    auto server = makeCertificate(serverKey.get(), "127.0.0.1", Role::Server, ca.get(), caKey.get());
    made.serverCertificatePem = certificatePem(server.get());
    made.serverKeyPem = keyPem(serverKey.get());

    auto otherCaKey = makeKey();
    // This chain shares nothing with caPem, so a client that trusts only caPem rejects the
    // untrusted server's certificate.
    auto otherCa = makeCertificate(otherCaKey.get(), "Untrusted Test CA", Role::Authority, nullptr, nullptr);
    auto untrustedKey = makeKey();
    auto untrusted = makeCertificate(untrustedKey.get(), "127.0.0.1", Role::Server, otherCa.get(), otherCaKey.get());
    made.untrustedServerCertificatePem = certificatePem(untrusted.get());
    made.untrustedServerKeyPem = keyPem(untrustedKey.get());

    made.clientCommonName = "Mirelle Test Client";
    made.clientPassphrase = "client-pass";
    auto clientKey = makeKey();
    auto client = makeCertificate(clientKey.get(), made.clientCommonName.c_str(), Role::Client, ca.get(), caKey.get());
    // No extra CA certificates are bundled; the zeros select OpenSSL's default algorithms and
    // iteration counts.
    PKCS12* container = PKCS12_create(made.clientPassphrase.c_str(), "client", clientKey.get(), client.get(), nullptr, 0, 0, 0, 0, 0);
    if (!container)
        throw std::runtime_error("PKCS#12 failed");
    // Two-pass encoding: a null output pointer returns only the size, then the second call writes
    // the bytes and advances cursor.
    int length = i2d_PKCS12(container, nullptr);
    made.clientPkcs12.resize(static_cast<std::size_t>(length));
    unsigned char* cursor = made.clientPkcs12.data();
    i2d_PKCS12(container, &cursor);
    PKCS12_free(container);
    return made;
}

} // namespace

TestCertificates const& TestCertificates::shared()
{
    // Initialised once, thread-safely; if generate() throws, the next call tries again.
    static TestCertificates const certificates = generate();
    return certificates;
}

std::filesystem::path TestCertificates::writeCaFile(std::filesystem::path const& folder) const
{
    auto path = folder / "test-ca.pem";
    // Binary mode writes the PEM bytes unchanged; an existing file of that name is overwritten.
    std::ofstream(path, std::ios::binary) << caPem;
    return path;
}

} // namespace testing_support
