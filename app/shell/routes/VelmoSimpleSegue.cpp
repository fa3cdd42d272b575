/*
 * Carries a storyboard segue's forward parameters to its destination and shows it, either pushed
 * on the source's navigation stack or presented modally from the source when the parameters ask
 * for that. perform() checks the cancel flag before doing anything. performPlain() is also what
 * the forward segue falls back to.
 */
#include "app/shell/routes/VelmoSimpleSegue.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/ui/NavigationController.h"

namespace app {

std::shared_ptr<VelmoSimpleSegue> VelmoSimpleSegue::create(std::string identifier, std::shared_ptr<ui::ViewController> source,
    std::shared_ptr<ui::ViewController> destination)
{
    return makeSegue<VelmoSimpleSegue>(std::move(identifier), std::move(source), std::move(destination));
}

void VelmoSimpleSegue::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller,
    std::shared_ptr<ui::ViewController> const& current)
{
    // A missing controller or presenter makes this do nothing.
    if (!controller || !current)
        return;
    if (kd::isSystemVersionAtLeast("6.0"))
        current->presentViewController(controller, /*animated=*/true, [] { });
    else
        current->presentViewController(controller, /*animated=*/true);
}

void VelmoSimpleSegue::perform()
{
    // A cancelled segue does nothing at all, not even handing over the parameters.
    if (m_cancel)
        return;
    performPlain();
}

void VelmoSimpleSegue::performPlain()
{
    auto source = this->source();
    auto const& destination = this->destination();
    if (!destination)
        return;
    // Parameters go only to destinations of the base screen class, but the push or presentation
    // happens for any destination.
    auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(destination);
    if (page)
        page->setParameters(m_forwardParams);
    bool const modal = m_forwardParams.contains(kd::KDBaseViewCTL::isModelKey)
        && m_forwardParams[kd::KDBaseViewCTL::isModelKey].toBool();
    if (modal) {
        if (page)
            page->setIsModelViewCTL(true);
        std::shared_ptr<ui::ViewController> navigation = destination->navigationController();
        if (!navigation)
            navigation = kd::KDUINavigationController::create(destination);
        presentModelViewCTL(navigation, source);
        return;
    }
    // Pushes are always animated; with no navigation controller above the source, the destination
    // is not shown.
    if (auto navigation = source ? source->navigationController() : nullptr)
        navigation->pushViewController(destination, /*animated=*/true);
}

} // namespace app
