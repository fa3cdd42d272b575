#pragma once

#include "platform/base/Value.h"

#include <string>
#include <vector>

namespace orders_testing {

// A client's delegate that notes each operation it hears, with its argument, and the info of a
// network error. A test's delegate calls note from each of its operations.
template<class Delegate>
class NotingDelegate : public Delegate {
public:
    std::vector<std::string> heard;
    base::Value argument;
    base::Dictionary error;

    void note(char const* name, base::Value const& value)
    {
        heard.push_back(name);
        argument = value;
    }
    void didNetworkError(base::Dictionary const& info) override
    {
        heard.push_back("didNetworkError");
        error = info;
    }
};

} // namespace orders_testing
