/*
 * Builds category records from JSON, copies them and archives them. jsonToCategoryVo reads only
 * the names, id and picture from a reply. mutableCopy and the coder pair also carry the fields a
 * reply does not set, such as tag, catId, parentId, isHaveNextLevel and another.
 */
#include "app/catalogue/records/VelmoCategoryVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoCategoryVo> VelmoCategoryVo::jsonToCategoryVo(base::Value const& json)
{
    auto category = std::make_shared<VelmoCategoryVo>();
    category->categoryName = kd::optionalText(json.get("category_name"));
    // tag_id wins over id. For example, {"tag_id": 7, "id": 12} gives 7, and {"id": 12} gives 12.
    auto id = json.get("tag_id");
    if (id.isNil())
        id = json.get("id");
    // The id is read as 64 bits and then narrowed to the record's 32-bit field.
    category->categoryId = static_cast<std::int32_t>(id.toInt64());
    category->urlName = kd::optionalText(json.get("url_name"));
    category->parentUrlName = kd::optionalText(json.get("parent_url_name"));
    category->pic = kd::optionalText(json.get("pic"));
    // An empty parent URL name is treated like a missing one, so later code need only test whether
    // it is present.
    if (category->parentUrlName && category->parentUrlName->empty())
        category->parentUrlName.reset();
    return category;
}

// Copies into a fresh record field by field. Any field not assigned here keeps the new record's
// default.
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

void VelmoCategoryVo::encode(base::KeyedArchiver& coder) const
{
    using kd::optionalValue;
    coder.encodeInt32(categoryId, "categoryId");
    coder.encodeObject(optionalValue(categoryName), "categoryName");
    coder.encodeObject(optionalValue(urlName), "urlName");
    coder.encodeObject(optionalValue(catId), "catId");
    coder.encodeObject(optionalValue(parentId), "parentId");
    coder.encodeObject(optionalValue(parentUrlName), "parentUrlName");
    coder.encodeBool(isHaveNextLevel, "isHaveNextLevel");
    coder.encodeObject(optionalValue(another), "another");
    coder.encodeInt32(tag, "tag");
}

void VelmoCategoryVo::decode(base::KeyedUnarchiver& coder)
{
    // Decode reads the keys in a different order from encode. That does not matter, because each
    // value is found by its key.
    categoryId = coder.decodeInt32("categoryId");
    categoryName = kd::decodeOptionalText(coder, "categoryName");
    urlName = kd::decodeOptionalText(coder, "urlName");
    parentUrlName = kd::decodeOptionalText(coder, "parentUrlName");
    catId = kd::decodeOptionalText(coder, "catId");
    parentId = kd::decodeOptionalText(coder, "parentId");
    isHaveNextLevel = coder.decodeBool("isHaveNextLevel");
    another = kd::decodeOptionalText(coder, "another");
    tag = coder.decodeInt32("tag");
}

} // namespace app
