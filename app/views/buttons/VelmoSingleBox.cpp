/*
 * Switches the box's background between its normal and selected pictures. Each picture is loaded
 * from the URL cache on a background queue and applied on the main queue.
 */
#include "app/views/buttons/VelmoSingleBox.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Control.h"

#include <string>

namespace app {

std::shared_ptr<VelmoSingleBox> VelmoSingleBox::create(ui::Rect frame)
{
    auto box = make<VelmoSingleBox>(frame);
    box->init();
    return box;
}

void VelmoSingleBox::init()
{
    // The first picture is set at once, on the calling thread.
    setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL(normalPicture), ui::ControlState::Normal);
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clear());
}

void VelmoSingleBox::changeSelectedStyle()
{
    showPicture(selectedPicture);
}

void VelmoSingleBox::normalStyle()
{
    showPicture(normalPicture);
}

void VelmoSingleBox::showPicture(char const* url)
{
    // Each change takes a new number, which the main-queue block compares later.
    auto change = ++m_styleChange;
    base::dispatchGlobal(
        [weak = base::weakFrom(this), url = std::string(url), change] {
            auto image = kd::KDURLCache::sharedCache()->imageForURL(url);
            // A picture that is not found leaves the current background in place.
            if (!image)
                return;
            base::dispatchMain([weak, image, change] {
                // Example: selected then normal in quick succession are numbered 1 and 2. If the
                // selected picture arrives last, its number no longer matches and it is dropped.
                auto self = weak.lock();
                // A later style change owns the picture now.
                if (!self || self->m_styleChange != change)
                    return;
                self->setBackgroundImage(image, ui::ControlState::Normal);
            });
        },
        base::DispatchPriority::High);
}

} // namespace app
