#include "platform/ui/Motion.h"

#include "platform/base/RunLoop.h"

#include <atomic>

namespace ui {

namespace {
// Tokens are dropped with their tasks, which may happen on another thread's loop.
std::atomic<int> s_motions = 0;
} // namespace

std::shared_ptr<void const> motion()
{
    ++s_motions;
    return std::shared_ptr<void const>(nullptr, [](void const*) { --s_motions; });
}

bool isInMotion()
{
    return s_motions > 0;
}

std::uint64_t postMotionEnd(double seconds, std::function<void()> task)
{
    return base::RunLoop::main().postDelayed(seconds, [task = std::move(task), token = motion()] { task(); });
}

} // namespace ui
