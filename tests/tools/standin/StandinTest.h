#pragma once

#include "app/account/services/KDPassportApi.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"
#include "tools/standin/Standin.h"

#include <cstdlib>
#include <memory>
#include <optional>

// The app's code against the stand-in servers on loopback, in real time: the shipped bundle, the
// servers' host file as MIRELLE_HOSTS, and libcurl trusting the servers' CA. A subclass sets the
// servers' seed in seed before SetUp, and with keeps the folder they keep records in across starts
// (keptFolder()).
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
        if (keeps)
            options.keptFolder = keptFolder();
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

    // Signs the sample user in through the stand-in's passport: whether the login ended (within
    // 10 s), with the passport's reply in `reply` when it succeeded.
    static bool passportSignIn(std::optional<base::Dictionary>& reply)
    {
        struct Listener : app::KDPassportApiDelegate {
            std::optional<base::Dictionary> reply;
            bool failed = false;
            void loginSuccessFinish(base::Dictionary const& answer) override { reply = answer; }
            void didNetworkError(base::Dictionary const&) override { failed = true; }
        };
        auto api = app::KDPassportApi::create();
        auto listener = std::make_shared<Listener>();
        api->setDelegate(listener);
        api->login({ { "phone", "13800138000" }, { "password", "hongbao88" } });
        bool ended = base::RunLoop::main().runUntil([&] { return listener->reply || listener->failed; }, 10.0);
        reply = listener->reply;
        return ended;
    }

    std::filesystem::path keptFolder() { return tempRoot() / "kept"; }
    // A GET of `url`, answered before this returns.
    static std::shared_ptr<net::FormRequest> get(std::string const& url)
    {
        auto request = net::FormRequest::create(net::Url::parse(url));
        request->setMethod("GET");
        request->startSynchronous();
        return request;
    }

    std::uint64_t seed = 1;
    bool keeps = false;
    std::unique_ptr<standin::Standin> servers;
    std::shared_ptr<net::CurlTransport> curl;
};
