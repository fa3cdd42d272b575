/*
 * Keeps the category list for the category home screen: getCategory builds it once, from the
 * cached file when that can be read, and setCategoryByString replaces both the file and the list.
 * convertJsonToCategory is the one place a list is built, so every list starts with the same two
 * fixed entries. The list stays in the shared instance until setCategoryByString, setCategory or a
 * test reset changes it.
 */
#include "app/home/categories/VelmoCategorySingleton.h"

#include "app/records/catalogue/VelmoCategoryVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/FileManager.h"
#include "platform/base/Singleton.h"

#include <mutex>

namespace app {

namespace {

// Builds one fixed entry with no url name. A new pair of fixed entries is made for each list that
// is built.
std::shared_ptr<VelmoCategoryVo> fixedEntry(std::int32_t id, char const* name)
{
    auto entry = std::make_shared<VelmoCategoryVo>();
    entry->categoryId = id;
    entry->categoryName = name;
    entry->urlName = "";
    return entry;
}

} // namespace

std::shared_ptr<VelmoCategorySingleton> VelmoCategorySingleton::sharedInstance()
{
    return base::Singleton<VelmoCategorySingleton>::get([] { return std::shared_ptr<VelmoCategorySingleton>(new VelmoCategorySingleton); });
}

void VelmoCategorySingleton::resetForTesting()
{
    base::Singleton<VelmoCategorySingleton>::reset();
}

VelmoCategorySingleton::CategoryList VelmoCategorySingleton::convertJsonToCategory(base::Value const& json)
{
    // The fixed entries come first even when json is not an array, so a built list never has fewer
    // than two entries.
    CategoryList list { fixedEntry(0, "全部"), fixedEntry(20, "热门活动") };
    if (!json.isArray())
        return list;
    for (auto const& element : json.array()) {
        // Only objects describe a category.
        if (!element.isDictionary())
            continue;
        auto entry = std::make_shared<VelmoCategoryVo>();
        // The id is narrowed from 64 to 32 bits.
        entry->categoryId = static_cast<std::int32_t>(element.get("id").toInt64());
        entry->categoryName = kd::optionalText(element.get("category_name"));
        entry->urlName = kd::optionalText(element.get("url_name"));
        list.push_back(std::move(entry));
    }
    return list;
}

VelmoCategorySingleton::CategoryList const& VelmoCategorySingleton::getCategory()
{
    // A built list always holds the fixed entries, so the file is read at most once unless
    // setCategory empties the list.
    if (!m_category.empty())
        return m_category;
    base::Value json;
    if (auto path = kd::KDFileUtil::getDbFilePath(fileName)) {
        if (auto text = base::FileManager::readText(*path))
            json = kd::JSONValue(*text);
    }
    m_category = convertJsonToCategory(json);
    return m_category;
}

void VelmoCategorySingleton::setCategoryByString(std::string const& text)
{
    auto json = kd::JSONValue(text);
    if (!json.isArray() || json.array().empty())
        return;
    // The file is made on the first list taken, and replaced by each later one.
    auto path = base::FileManager::join(kd::KDFileUtil::getBaseDir(), fileName);
    base::FileManager::writeAtomically(path, text);
    m_category = convertJsonToCategory(json);
}

} // namespace app
