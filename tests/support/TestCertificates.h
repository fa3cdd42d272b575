#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <string>

namespace testing_support {

// Certificates made for the tests of this process with OpenSSL, on first use: a CA, a server
// certificate it signed for 127.0.0.1 and localhost, a client identity it signed (PKCS#12), and
// a second CA that nothing trusts with a server certificate of its own. Nothing is read from
// or written to the source tree.
struct TestCertificates {
    std::string caPem;
    base::Data caDer;
    std::string serverCertificatePem;
    std::string serverKeyPem;
    std::string untrustedServerCertificatePem;
    std::string untrustedServerKeyPem;
    base::Data clientPkcs12;
    std::string clientPassphrase;
    std::string clientCommonName;

    static TestCertificates const& shared();
    // Writes the CA as a PEM file in `folder`; returns its path.
    std::filesystem::path writeCaFile(std::filesystem::path const& folder) const;
};

} // namespace testing_support
