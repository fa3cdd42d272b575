/*
 * Holds shared test helpers for slide pages: a page controller that logs each call its pager
 * makes, in order, and a helper that turns C strings into an array of text values.
 */
#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDSlidePage.h"
#include "platform/base/ClassRegistry.h"

#include <string>
#include <vector>

namespace testing_support {

// A page controller that records what its pager told it, in order ("setObject a", "loadData",
// "prepareForReuse", "hParent"), beside the platform's life-cycle log.
class RecordingSlidePage : public kd::KDBaseViewCTL
    , public kd::KDSlidePage
    , public kd::KDSlidePageObjectHook
    , public kd::KDSlidePageParentHook {
    BASE_CLASS(RecordingSlidePage)
public:
    static void registerClass()
    {
        // The class is registered under KDBaseViewCTL, so code that makes pages by class can
        // create it.
        base::registerClass<RecordingSlidePage, kd::KDBaseViewCTL>();
    }

    int index() const override { return m_index; }
    void setIndex(int index) override { m_index = index; }
    void setObject(base::Value const& object) override
    {
        m_object = object;
        // The object's text is logged, so a test can see which item went to which page.
        calls.push_back("setObject " + object.toText());
    }
    void loadData() override { calls.push_back("loadData"); }
    void prepareForReuse() override { calls.push_back("prepareForReuse"); }
    base::Value getObject() const override { return m_object; }
    void setHParentController(std::weak_ptr<ui::ViewController>) override { calls.push_back("hParent"); }

    // Counts how often one entry appears in the platform's life-cycle log; this log is separate
    // from calls.
    int count(std::string const& entry) const
    {
        int n = 0;
        for (auto const& logged : lifeCycleLog())
            n += logged == entry;
        return n;
    }

    std::vector<std::string> calls;

private:
    int m_index = -1;
    base::Value m_object;
};

// Each text becomes a string value, in order; an empty list gives an empty array.
inline base::Array textItems(std::initializer_list<char const*> texts)
{
    base::Array items;
    for (auto const* text : texts)
        items.emplace_back(std::string(text));
    return items;
}

} // namespace testing_support
