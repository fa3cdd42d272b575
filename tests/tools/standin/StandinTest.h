#pragma once

#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/net/CurlTransport.h"
#include "tests/support/TestFixture.h"
#include "tools/standin/Standin.h"

#include <cstdlib>
#include <memory>

// The app's code against the stand-in servers on loopback, in real time: the shipped bundle, the
// servers' host file as MIRELLE_HOSTS, and libcurl trusting the servers' CA. A subclass sets the
// servers' seed in seed before SetUp.
class StandinTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Clock::install(nullptr);
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        standin::Standin::Options options;
        options.seed = seed;
        options.workFolder = tempRoot() / "standin";
        servers = std::make_unique<standin::Standin>(options);
        servers->start();
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, servers->hostsFile()));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        kd::HostTable::resetForTesting();
        curl = std::make_shared<net::CurlTransport>();
        curl->setCaFile(kd::HostTable::shared().trustedCaFile());
        net::Transport::install(curl);
    }
    void TearDown() override
    {
        net::Transport::install(nullptr);
        curl.reset();
        servers.reset();
        ::unsetenv("MIRELLE_HOSTS");
        kd::HostTable::resetForTesting();
        MirelleTest::TearDown();
    }

    std::uint64_t seed = 1;
    std::unique_ptr<standin::Standin> servers;
    std::shared_ptr<net::CurlTransport> curl;
};
