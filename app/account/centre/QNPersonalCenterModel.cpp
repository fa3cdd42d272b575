/*
 * Builds the personal centre's two fixed sections of rows and turns a folder's byte count into the
 * short size text shown on the cache row. loadItems replaces the model's items with two arrays of
 * QNPersonalCenterItem. The size text is not measured there but taken from cacheSize, which the
 * screen sets after measuring. cacheSizeOfFolder sums the sizes of the entries listed in a folder
 * and hands the total to cacheSizeText.
 */
#include "app/account/centre/QNPersonalCenterModel.h"

#include "app/account/centre/QNPersonalCenterItem.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/FileManager.h"
#include "platform/base/Format.h"

namespace app {

namespace {

// One fixed row: its title, the bundle URL of its icon and its action code.
struct Row {
    char const* title;
    char const* icon;
    QNPersonalCenterModel::Flag flag;
};

// Makes one item per row, in order. Each icon comes through the shared URL cache, and only the row
// flagged clearCacheFlag receives cacheText as its right-hand text.
base::Array section(std::initializer_list<Row> rows, std::string const& cacheText)
{
    auto cache = kd::KDURLCache::sharedCache();
    base::Array items;
    for (auto const& row : rows) {
        auto item = std::make_shared<QNPersonalCenterItem>();
        item->itemTitle = row.title;
        item->itemImage = cache->imageForURL(row.icon);
        item->itemFlag = row.flag;
        if (row.flag == QNPersonalCenterModel::clearCacheFlag)
            item->itemSubText = cacheText;
        items.push_back(base::Value(std::static_pointer_cast<base::Object>(item)));
    }
    return items;
}

} // namespace

void QNPersonalCenterModel::loadItems()
{
    // An unset cacheSize and an empty one both give an empty right-hand text.
    auto const cacheText = m_cacheSize && !m_cacheSize->empty() ? *m_cacheSize : std::string();
    auto mine = section(
        {
            { "我的红包", "bundle://personal_item_icon_for_my_fendra.png", myFendraFlag },
            { "我的优惠券", "bundle://personal_item_icon_for_my_coupons.png", myCouponsFlag },
            { "我的订单", "bundle://personal_item_icon_for_my_orders.png", myOrdersFlag },
            { "我的地址", "bundle://personal_item_icon_for_my_address.png", myAddressFlag },
        },
        cacheText);
    auto app = section(
        {
            { "意见反馈", "bundle://personal_item_icon_for_my_feedbacks.png", feedbackFlag },
            { "检查更新", "bundle://personal_item_icon_for_my_check_version.png", checkVersionFlag },
            { "清除缓存", "bundle://personal_item_icon_for_clean_cache.png", clearCacheFlag },
            { "关于我们", "bundle://personal_item_icon_for_my_check_about_app.png", aboutAppFlag },
        },
        cacheText);
    // Cleared before the pushes so that repeated loads don't append further sections; items always
    // ends with exactly two entries.
    items().clear();
    items().push_back(base::Value(std::move(mine)));
    items().push_back(base::Value(std::move(app)));
}

void QNPersonalCenterModel::loadItems(base::Value const&, Completion completion, Failure)
{
    // Ignores params and the failure callback. The rows are built synchronously, before the
    // completion runs.
    loadItems();
    if (completion)
        completion({});
}

std::string QNPersonalCenterModel::getCacheSize() const
{
    auto cache = kd::KDURLCache::sharedCache();
    // Without a shared cache the text is empty, the same as for an empty folder.
    return cache ? cacheSizeOfFolder(cache->cachePath()) : std::string();
}

std::string QNPersonalCenterModel::cacheSizeOfFolder(std::string const& folder)
{
    std::uint64_t bytes = 0;
    for (auto const& entry : base::FileManager::list(folder))
        bytes += entry.size;
    return cacheSizeText(bytes);
}

std::string QNPersonalCenterModel::cacheSizeText(std::uint64_t bytes)
{
    // NOTE: single precision, as the row has always shown it: 1,048,575 bytes stay below
    // 1024 KiB and read "1024.00K".
    float const kibibytes = static_cast<float>(bytes) * 0.0009765625f;
    // 0.0009765625 is 1/1024, so kibibytes is the size in KiB. For example, 3,145,728 bytes gives
    // 3072 KiB, which reaches 1024 and prints "3.00M".
    if (kibibytes >= 1024.0f)
        return base::format("%.2fM", static_cast<double>(kibibytes) / 1024.0);
    // Only an exact zero gives the empty text. One byte is about 0.00098 KiB and prints "0.00K".
    if (kibibytes == 0.0f)
        return {};
    return base::format("%.2fK", static_cast<double>(kibibytes));
}

} // namespace app
