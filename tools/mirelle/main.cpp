#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/SandboxStorage.h"
#include "platform/net/Transport.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// The simulated phone. Until the app shell is in place it only says what it is.
//   --home DIR        the app's sandbox (else MIRELLE_HOME, else $XDG_DATA_HOME/mirelle)
//   --resources DIR   the app's resources (else MIRELLE_RESOURCES, else resources/ beside the program)
int main(int argc, char** argv)
{
    std::optional<std::string> home;
    std::optional<std::string> resources;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("mirelle %s\n", MIRELLE_VERSION);
            return 0;
        }
        if (!std::strcmp(argv[i], "--home") && i + 1 < argc)
            home = argv[++i];
        else if (!std::strcmp(argv[i], "--resources") && i + 1 < argc)
            resources = argv[++i];
    }

    base::Sandbox::setRoot(base::Sandbox::defaultRoot(home));
    if (!base::Sandbox::prepare()) {
        std::fprintf(stderr, "mirelle: can't make the home folder %s\n", base::Sandbox::root().c_str());
        return 1;
    }
    // Run from the build tree, the program finds the source tree's resources.
    std::string resourcePath = resources.value_or(base::Bundle::defaultMainPath());
    if (!resources && !base::FileManager::isDirectory(resourcePath))
        resourcePath = MIRELLE_RESOURCES_DIR;
    base::Bundle::setMainPath(resourcePath);
    // Cookies and cached replies are kept in the sandbox, as the phone keeps them.
    net::useSandboxStorage();

    // Requests go out through curl; besides the system's CAs it trusts the CA the host table
    // names (the stand-in servers' own). Verification is always on.
    auto transport = std::make_shared<net::CurlTransport>();
    transport->setCaFile(kd::HostTable::shared().trustedCaFile());
    net::Transport::install(transport);

    std::printf("mirelle %s\n", MIRELLE_VERSION);
    std::printf("A headless phone running the Mirelle app. The app shell is not in place yet:\n"
                "once it is, this console drives it (shake, tap, type, back, open a URL, push)\n"
                "against the stand-in servers and prints each screen as a tree of views.\n");
    return 0;
}
