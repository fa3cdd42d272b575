#pragma once

#include "framework/KDUI/KDModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The rows of the personal centre: a fixed table of eight rows in two sections (the user's
// pages, then feedback, the update check, clearing the cache and the about page). The rows are
// the same whoever is signed in; only the cache row's right-hand text follows cacheSize.
//
// getCacheSize reads the file system only and may run on any thread; everything else belongs
// to the main thread.
class QNPersonalCenterModel : public kd::KDModel {
    BASE_CLASS(QNPersonalCenterModel)
public:
    // Action codes of the rows. They are not in row order: the cache row carries 7 and the
    // about row 6.
    enum Flag : std::int32_t {
        myFendraFlag = 0,
        myCouponsFlag = 1,
        myOrdersFlag = 2,
        myAddressFlag = 3,
        feedbackFlag = 4,
        checkVersionFlag = 5,
        aboutAppFlag = 6,
        clearCacheFlag = 7,
        flagCount = 8,
    };

    static std::shared_ptr<QNPersonalCenterModel> create() { return make<QNPersonalCenterModel>(); }

    // Builds both sections afresh: items becomes [section 0, section 1], each an array of
    // QNPersonalCenterItem. Sends no request.
    void loadItems();
    // The list model's entry point; loads the rows and calls the completion with nil.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;

    // The size text of the URL cache's folder, one level deep (a sub-folder counts its own size
    // attribute): "" when the folder is missing, empty or holds 0 bytes.
    std::string getCacheSize() const;
    // The same for any folder; safe from any thread.
    static std::string cacheSizeOfFolder(std::string const& folder);
    // "%.2fM" from 1024 KiB on, "%.2fK" below, "" for 0 bytes.
    static std::string cacheSizeText(std::uint64_t bytes);

    std::optional<std::string> const& cacheSize() const { return m_cacheSize; }
    void setCacheSize(std::optional<std::string> size) { m_cacheSize = std::move(size); }

private:
    std::optional<std::string> m_cacheSize;
};

} // namespace app
