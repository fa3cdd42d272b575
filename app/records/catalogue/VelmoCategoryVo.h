#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// One deal category or tag: the tag lists of the deal service, the category list and the
// filter bar. Archived (without its icon paths, button tag and picture) and copied the same
// way. Main thread only.
struct VelmoCategoryVo : base::Object {
    BASE_CLASS(VelmoCategoryVo)
public:
    // The server's id of the category or tag.
    std::int32_t categoryId = 0;
    std::optional<std::string> categoryName;
    std::optional<std::string> urlName;
    std::optional<std::string> catId;
    std::optional<std::string> parentId;
    bool isHaveNextLevel = false;
    std::optional<std::string> another;
    // Never "": an empty name is kept as nil.
    std::optional<std::string> parentUrlName;
    // Not archived nor copied, from here to pic.
    std::int32_t buttonTag = 0;
    std::optional<std::string> imagePath;
    // Set by the filter bar.
    std::optional<std::string> imagePathWhite;
    std::optional<std::string> imagePathLeftSmallForIpad;
    std::optional<std::string> imagePathLeftBigForIpad;
    std::optional<std::string> imagePathHomeForIpad;
    std::optional<std::string> pic;
    std::int32_t tag = 0;

    // A record from one JSON category: "tag_id" (else "id"), "category_name", "url_name",
    // "parent_url_name" and "pic"; JSON null counts as missing.
    static std::shared_ptr<VelmoCategoryVo> jsonToCategoryVo(base::Value const& json);

    // A new record with the archived fields; the icon paths, button tag and picture stay empty.
    std::shared_ptr<VelmoCategoryVo> mutableCopy() const;
};
BASE_PROPERTIES(VelmoCategoryVo, base::Object, categoryId, categoryName, urlName, catId, parentId, isHaveNextLevel,
    another, parentUrlName, buttonTag, imagePath, imagePathWhite, imagePathLeftSmallForIpad, imagePathLeftBigForIpad,
    imagePathHomeForIpad, pic, tag);
BASE_PROPERTY_RULES(VelmoCategoryVo, { .notArchived = { "buttonTag", "imagePath", "imagePathWhite", "imagePathLeftSmallForIpad", "imagePathLeftBigForIpad", "imagePathHomeForIpad", "pic" } });

} // namespace app
