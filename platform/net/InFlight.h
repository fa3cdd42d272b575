#pragma once

#include <memory>
#include <unordered_map>

namespace net::detail {

// Requests that have started but not yet delivered their end are held here, so that a caller
// may drop its reference right after starting one. Main thread only.
template<typename T>
class InFlight {
public:
    static void hold(std::shared_ptr<T> request) { requests()[request.get()] = std::move(request); }

    // The request may be destroyed on return, unless the caller holds it.
    static void release(T const* request)
    {
        auto found = requests().find(request);
        if (found == requests().end())
            return;
        auto last = std::move(found->second);
        requests().erase(found);
    }

    // Tests: lets go of requests that never ended, without a word to anyone.
    static void clear()
    {
        auto all = std::move(requests());
        requests().clear();
    }

private:
    static std::unordered_map<T const*, std::shared_ptr<T>>& requests()
    {
        static std::unordered_map<T const*, std::shared_ptr<T>> held;
        return held;
    }
};

} // namespace net::detail
