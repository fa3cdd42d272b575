#pragma once

#include <functional>

namespace app {

// After a sign-out the first-order entry shows again. The first-order check lives in the orders
// feature, which builds on this one: installApp() hands over how to reset it. Without one, a
// sign-out leaves the entry as it is. Main thread only.
void setFirstOrderEntryReset(std::function<void()> reset);
void resetFirstOrderEntry();

} // namespace app
