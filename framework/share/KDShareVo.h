#pragma once

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {

// What is shared: the texts, pictures and link every channel model reads. A fresh record asks
// the channels that can to append the client-download link; the archive keeps everything but
// that flag, so an unarchived record starts with it off, and a copy (always made through the
// receiver's class) starts with it on. A plain value of the main thread.
struct KDShareVo : base::Object
    , base::Coding {
    BASE_CLASS(KDShareVo)
public:
    std::optional<std::string> title;
    std::optional<std::string> appTitle;
    std::optional<std::string> message;
    base::Value data;
    base::Value order;
    std::optional<std::string> imageNormal;
    std::optional<std::string> imageSmall;
    std::optional<std::string> shareUrl;
    std::optional<std::string> previewText;
    bool needAppendDostraDownload = true;

    // A new record of the receiver's class carrying only these base fields.
    std::shared_ptr<KDShareVo> copy() const;

    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;
};

BASE_PROPERTIES(KDShareVo, base::Object, title, appTitle, message, data, order, imageNormal, imageSmall, shareUrl,
    previewText, needAppendDostraDownload);
BASE_PROPERTY_RULES(KDShareVo, { .notArchived = { "needAppendDostraDownload" }, .notCopied = { "needAppendDostraDownload" } });

} // namespace kd
