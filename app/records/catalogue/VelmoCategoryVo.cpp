/*
 * Reads a category record from one JSON category, and copies one field by field, leaving the icon
 * paths, button tag and picture empty.
 */
#include "app/records/catalogue/VelmoCategoryVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoCategoryVo> VelmoCategoryVo::jsonToCategoryVo(base::Value const& json)
{
    auto category = std::make_shared<VelmoCategoryVo>();
    category->categoryName = kd::optionalText(json.get("category_name"));
    // A reply may name the id "tag_id" or "id"; "tag_id" wins when both are present, and a null
    // "tag_id" falls back to "id".
    auto id = json.get("tag_id");
    if (id.isNil())
        id = json.get("id");
    // The 64-bit reading is narrowed to the 32-bit field; with neither key present the id is 0.
    category->categoryId = static_cast<std::int32_t>(id.toInt64());
    category->urlName = kd::optionalText(json.get("url_name"));
    category->parentUrlName = kd::optionalText(json.get("parent_url_name"));
    category->pic = kd::optionalText(json.get("pic"));
    // An empty parent name is dropped to nil, so the field is never "".
    if (category->parentUrlName && category->parentUrlName->empty())
        category->parentUrlName.reset();
    return category;
}

std::shared_ptr<VelmoCategoryVo> VelmoCategoryVo::mutableCopy() const
{
    auto copy = std::make_shared<VelmoCategoryVo>();
    copy->categoryId = categoryId;
    copy->isHaveNextLevel = isHaveNextLevel;
    copy->tag = tag;
    copy->catId = catId;
    copy->categoryName = categoryName;
    copy->parentId = parentId;
    copy->parentUrlName = parentUrlName;
    copy->urlName = urlName;
    copy->another = another;
    return copy;
}

} // namespace app
