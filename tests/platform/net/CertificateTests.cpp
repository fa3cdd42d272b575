/*
 * Tests reading certificates from DER and PEM, and client identities from PKCS#12, using the
 * shared generated test certificates. A PEM read must give the same DER bytes as the direct read.
 * DER that is one byte short, or has one byte extra, is refused, and a PKCS#12 blob opens only
 * with its passphrase.
 */
#include "platform/net/Certificate.h"
#include "platform/net/Identity.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestCertificates;

TEST(Certificate, ReadsDerAndPemAndRefusesAnythingElse)
{
    auto const& generated = TestCertificates::shared();
    auto fromDer = net::Certificate::fromDer(generated.caDer);
    ASSERT_TRUE(fromDer);
    EXPECT_EQ(fromDer->der(), generated.caDer);
    EXPECT_NE(fromDer->subject().find("CN = Mirelle Test CA"), std::string::npos);
    auto fromPem = net::Certificate::fromPem(generated.caPem);
    ASSERT_TRUE(fromPem);
    EXPECT_EQ(fromPem->der(), generated.caDer);

    auto truncated = generated.caDer;
    truncated.pop_back();
    auto trailing = generated.caDer;
    trailing.push_back(0);
    for (auto const& bad : { base::Data {}, base::Data { 1, 2, 3 }, truncated, trailing })
        EXPECT_FALSE(net::Certificate::fromDer(bad));
    // Well-formed armor around base64 that does not hold a certificate is refused.
    EXPECT_FALSE(net::Certificate::fromPem("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"));
}

TEST(Identity, ReadsPkcs12OnlyWithItsPassphrase)
{
    auto const& generated = TestCertificates::shared();
    auto identity = net::Identity::fromPkcs12(generated.clientPkcs12, generated.clientPassphrase);
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->privateKey());
    EXPECT_NE(identity->certificate()->subject().find(generated.clientCommonName), std::string::npos);
    EXPECT_FALSE(net::Identity::fromPkcs12(generated.clientPkcs12, "wrong"));
    // Certificate DER is not PKCS#12, so even an empty passphrase gives nothing.
    EXPECT_FALSE(net::Identity::fromPkcs12(generated.caDer, ""));
}

} // namespace
