#include "platform/ui/Motion.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/ViewAnimator.h"

namespace ui {

void const* motionOwner()
{
    static char const owner = 0;
    return &owner;
}

bool isInMotion()
{
    auto const& loop = base::RunLoop::main();
    return loop.hasPending(motionOwner()) || loop.hasPending(&ViewAnimator::shared());
}

} // namespace ui
