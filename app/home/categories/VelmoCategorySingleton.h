#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

struct VelmoCategoryVo;

// The deal categories of a category home screen: "全部" (id 0) and "热门活动" (id 20), followed by
// the categories of the last JSON list taken, which is kept in the file "category.txt" of the
// app's cache folder and read back from there when the list is first asked for. One instance,
// made only by sharedInstance() and never copied; sharedInstance() is safe from any thread, the
// rest runs on the caller's thread.
class VelmoCategorySingleton : public base::Object {
    BASE_CLASS(VelmoCategorySingleton)
public:
    VelmoCategorySingleton(VelmoCategorySingleton const&) = delete;
    VelmoCategorySingleton& operator=(VelmoCategorySingleton const&) = delete;

    using CategoryList = std::vector<std::shared_ptr<VelmoCategoryVo>>;

    static constexpr char const* fileName = "category.txt";

    static std::shared_ptr<VelmoCategorySingleton> sharedInstance();
    static void resetForTesting();

    // The list taken or built before; else the one built from the file (the two fixed entries
    // alone when there is none or it can't be read).
    CategoryList const& getCategory();
    // Takes a JSON array of {"id", "category_name", "url_name"} and saves its text; text that is
    // no JSON array, or an empty one, changes nothing.
    void setCategoryByString(std::string const& text);
    // The two fixed entries followed by one per object of `json`, in order.
    static CategoryList convertJsonToCategory(base::Value const& json);

    CategoryList const& category() const { return m_category; }
    void setCategory(CategoryList category) { m_category = std::move(category); }

private:
    VelmoCategorySingleton() = default;

    CategoryList m_category;
};

} // namespace app
