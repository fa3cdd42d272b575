#pragma once

#include <string>
#include <vector>

namespace sdk {

// The usage-analytics library: started once with the app key, then told when each screen
// comes into view and leaves it (by page name). Nothing is sent here; every call is recorded in
// order for tests. Main thread only.
class Analytics {
public:
    struct Call {
        // "start", "beginPageView" or "endPageView".
        std::string operation;
        // The app key or the page name.
        std::string argument;
        friend bool operator==(Call const&, Call const&) = default;
    };

    static void start(std::string const& appKey);
    static void beginPageView(std::string const& pageName);
    static void endPageView(std::string const& pageName);

    static std::vector<Call> const& calls();
    static void resetForTesting();
};

} // namespace sdk
