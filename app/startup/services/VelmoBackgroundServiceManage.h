#pragma once

#include "platform/base/Dispatch.h"
#include "platform/base/Object.h"
#include "platform/base/OperationQueue.h"
#include "platform/net/Request.h"

#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <string>

namespace app {

class VelmoDealService;

// One housekeeping task of the background queue. main() starts the task on the main thread
// (where its request and the app state live) and then waits, polling once a second, until the
// request has answered; the operation leaves its queue then.
class VelmoBackServiceOperation : public base::Operation {
    BASE_CLASS(VelmoBackServiceOperation)
public:
    enum Flag {
        LoadFavoriteDealIds = 1,
        LoadFavoriteShopIds = 2,
        LoadTagsOfRecommend = 3,
        LoadCid = 4,
        AddLocalFavoriteDeals = 5,
        AddLocalFavoriteShops = 6,
        LoadTagList = 7,
        LoadOperationModel = 8,
    };
    static constexpr double pollInterval = 1.0;
    static constexpr double operationRefreshDelay = 0.2;
    static constexpr char const* operationModelDidChangeNotification = "VelmoOperationModelDidChangeNotification";

    explicit VelmoBackServiceOperation(int flag = 0);

    void main() override;
    // Starts the task of the flag; a flag without a task finishes at once. Main thread.
    void startTask();

    bool operationFinish() const { return m_operationFinish; }
    void setOperationFinish(bool finished) { m_operationFinish = finished; }
    std::int32_t operationFlag() const { return flag(); }
    std::shared_ptr<VelmoDealService> const& dealService() const { return m_dealService; }

    void loadFavoriteDealIds();
    void loadFavoriteShopIds();
    void loadCid();
    void loadTagsOfRecommend();
    void addLocalFavoriteDeals();
    void addLocalFavoriteShops();
    void loadOperationModel();
    void operationModelRefresh();
    void dealError() { m_operationFinish = true; }

private:
    std::atomic<bool> m_operationFinish { false };
    std::shared_ptr<VelmoDealService> m_dealService;
};

// Runs the housekeeping tasks one at a time off the main thread and prefetches pictures into
// the URL cache, at most three at once. One instance for the process, made only by
// sharedInstance() and never copied.
class VelmoBackgroundServiceManage : public base::Object
    , public net::RequestDelegate {
    BASE_CLASS(VelmoBackgroundServiceManage)
public:
    static constexpr int maxImageDownloads = 3;
    static constexpr char const* downImageFinishNotification = "VelmoBackgroundServiceDownImageFinish";

    VelmoBackgroundServiceManage(VelmoBackgroundServiceManage const&) = delete;
    VelmoBackgroundServiceManage& operator=(VelmoBackgroundServiceManage const&) = delete;

    static std::shared_ptr<VelmoBackgroundServiceManage> sharedInstance();
    static void resetForTesting();

    // Whether a task with the flag waits or runs.
    bool isContainOperationFlag(int flag) const;
    // Queues a task unless one with the flag is there already.
    void addOperation(int flag);
    void autoLogin() { }
    void addLocalFavoriteDeals() { addOperation(VelmoBackServiceOperation::AddLocalFavoriteDeals); }
    void addLocalFavoriteShops() { addOperation(VelmoBackServiceOperation::AddLocalFavoriteShops); }
    void loadFavoriteDealIds() { addOperation(VelmoBackServiceOperation::LoadFavoriteDealIds); }
    void loadFavoriteShopIds() { addOperation(VelmoBackServiceOperation::LoadFavoriteShopIds); }
    void loadTagsOfRecommend() { addOperation(VelmoBackServiceOperation::LoadTagsOfRecommend); }
    void loadTagList() { addOperation(VelmoBackServiceOperation::LoadTagList); }
    void loadCid() { addOperation(VelmoBackServiceOperation::LoadCid); }
    void loadOperationModel() { addOperation(VelmoBackServiceOperation::LoadOperationModel); }

    // Fetches the picture into the URL cache unless it is already on its way or the cache holds
    // it (in memory; "bundle://" and "documents://" pictures also on disk). Any thread.
    void downloadImage(std::string const& url);
    void requestFinished(std::shared_ptr<net::Request> const& request) override;
    void requestFailed(std::shared_ptr<net::Request> const& request) override;

    // The pictures on their way (waiting or downloading).
    std::set<std::string> imageDict() const;
    std::size_t taskCount() const { return m_queue.operationCount(); }

private:
    VelmoBackgroundServiceManage();
    void startDownloads();
    void downloadEnded(std::string const& url);

    base::OperationQueue m_queue { 1 };
    mutable base::Mutex m_lock;
    std::set<std::string> m_imageDict;
    // Main thread: pictures waiting for a free download, and the downloads running.
    std::deque<std::string> m_waitingImages;
    int m_runningImages = 0;
};

} // namespace app
