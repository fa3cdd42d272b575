#pragma once

#include "platform/base/ThreadCheck.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// While it lives, a broken main-thread rule is recorded (by the entry point's name) instead of
// stopping the program. Make it on the main thread; read it once the other threads are joined.
class ThreadRuleWatch {
public:
    ThreadRuleWatch()
    {
        m_previous = base::setThreadRuleHandler([this](char const* where) {
            std::lock_guard lock(m_mutex);
            m_broken.emplace_back(where);
        });
    }
    ~ThreadRuleWatch() { base::setThreadRuleHandler(std::move(m_previous)); }
    ThreadRuleWatch(ThreadRuleWatch const&) = delete;
    ThreadRuleWatch& operator=(ThreadRuleWatch const&) = delete;

    std::vector<std::string> broken() const
    {
        std::lock_guard lock(m_mutex);
        return m_broken;
    }
    bool saw(std::string const& where) const
    {
        auto const seen = broken();
        return std::find(seen.begin(), seen.end(), where) != seen.end();
    }

private:
    base::ThreadRuleHandler m_previous;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_broken;
};

// A test of the main-thread rule: skipped in builds that leave the checks out; a watch is on
// from SetUp to TearDown.
class ThreadRuleTest : public MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
#ifdef MIRELLE_NO_THREAD_CHECKS
        GTEST_SKIP() << "release builds leave the checks out";
#endif
        m_watch.emplace();
    }
    void TearDown() override
    {
        m_watch.reset();
        MirelleTest::TearDown();
    }
    ThreadRuleWatch const& watch() const { return *m_watch; }

private:
    std::optional<ThreadRuleWatch> m_watch;
};

} // namespace testing_support
