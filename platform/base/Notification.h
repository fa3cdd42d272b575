/*
 * A Notification holds its sender strongly during delivery, while a PostRecord holds it weakly, so
 * the post log keeps no sender alive.
 */
#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace base {

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    Value userInfo;
};

struct NotificationCenter::PostRecord {
    std::string name;
    std::weak_ptr<Object> object;
    Value userInfo;
};

} // namespace base
