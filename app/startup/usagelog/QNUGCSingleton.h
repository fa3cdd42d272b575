#pragma once

#include "app/startup/usagelog/UsageLogFront.h"

#include <memory>

namespace app {

// The app's usage log, the one whose commits upload: the application delegate records "r"
// {"n": "launch"} and commits at once each time the app becomes active, and the push manager
// records and commits each pushed message. Uploads go to the older API host (role "olderApi"). One
// object for the process, made on first use under a lock on the class; main thread.
class QNUGCSingleton final : public UsageLogFront {
    BASE_CLASS(QNUGCSingleton)
public:
    QNUGCSingleton(QNUGCSingleton const&) = delete;
    QNUGCSingleton& operator=(QNUGCSingleton const&) = delete;

    static constexpr char const* hostRole = "olderApi";

    static std::shared_ptr<QNUGCSingleton> sharedInstance();
    // A new log while none is shared (sharedInstance() makes it through this); null after.
    static std::shared_ptr<QNUGCSingleton> allocWithZone();
    // Forgets the shared log, its timer stopped.
    static void resetForTesting();

    // The log itself: there is only one.
    std::shared_ptr<QNUGCSingleton> copy() { return base::sharedFrom(this); }

private:
    QNUGCSingleton();
};

} // namespace app
