/*
 * Loads the two bundled certificates each time an https request is sent and attaches them with
 * server validation turned on. send attaches them and then calls sendWithRequestKey directly,
 * skipping KDBaseNetworkApi::send, so the request key is added but the User-Agent is not.
 */
#include "framework/Network/KDBaseService.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/net/Certificate.h"
#include "platform/net/Url.h"

namespace kd {

namespace {
// Returns null and logs when the file is missing, can't be read or isn't DER.
std::shared_ptr<net::Certificate> bundledCertificate(std::string const& name)
{
    auto path = base::Bundle::main()->pathForResource(name, "cer");
    auto bytes = path ? base::FileManager::readData(*path) : std::nullopt;
    auto certificate = bytes ? net::Certificate::fromDer(*bytes) : nullptr;
    if (!certificate)
        base::logLine("Certificate " + name + ".cer is missing or unreadable");
    return certificate;
}
} // namespace

void KDBaseService::attachCertificates(RequestPtr const& request)
{
    // The rfind at 0 is a prefix test, so only URLs whose text starts with "https" get
    // certificates.
    if (!request || !request->url() || request->url()->absoluteString().rfind("https", 0) != 0)
        return;
    // Read for every request, as the files may be replaced between requests.
    std::vector<std::shared_ptr<net::Certificate>> certificates;
    for (char const* name : { "pass", "sso" }) {
        // A certificate that fails to load is skipped, so the list can hold zero, one or two
        // entries.
        if (auto certificate = bundledCertificate(name))
            certificates.push_back(certificate);
    }
    request->setClientCertificates(std::move(certificates));
    request->setValidatesSecureCertificate(true);
}

void KDBaseService::send(RequestPtr const& request)
{
    attachCertificates(request);
    sendWithRequestKey(request, true);
}

} // namespace kd
