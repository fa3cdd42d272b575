#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <string>

namespace app {

// Told the result of an update check: {"flag": 0 none, 1 required, 2 offered, "description":
// the release notes, "updateUrl": where the update is}; the dictionary ends at the first value
// the reply lacks.
class KDAppUpdateApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getUpdateVersionFinish(base::Dictionary const&) { }
};

// Asks an update URL for the latest version ({"version", "min_version", "description",
// "url"}) and compares it with the running one. Made with create(); main thread only; the
// delegate is held weakly.
class KDAppUpdateApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDAppUpdateApi)
public:
    static constexpr int getUpdateVersionMethod = 10002;
    enum Flag {
        NoUpdate = 0,
        UpdateRequired = 1,
        UpdateOffered = 2,
    };

    static std::shared_ptr<KDAppUpdateApi> create(std::string updateUrl);

    std::string const& urlStr() const { return m_urlStr; }
    void setUrlStr(std::string url) { m_urlStr = std::move(url); }

    // GET of the update URL as it is; `values` holds "currentVer", the running version.
    bool getUpdateVersion(base::Dictionary const& values);
    // 0 when the versions are the same text; 1 when "min_version" is newer than the running
    // one; else 2 when "version" is newer; else 0. Only the first three numbers count; missing
    // ones read as 0.
    static int neeUpdate(base::Value const& reply, std::string const& currentVersion);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    KDAppUpdateApi() = default;

    std::string m_urlStr;
};

} // namespace app
