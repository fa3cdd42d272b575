/*
 * Builds a segue holding its source weakly and destination strongly, and performs it by pushing on
 * the source's navigation controller or presenting.
 */
#include "platform/ui/Segue.h"

#include "platform/ui/NavigationController.h"

namespace ui {

std::shared_ptr<Segue> Segue::create(std::string identifier, std::shared_ptr<ViewController> source, std::shared_ptr<ViewController> destination)
{
    auto segue = std::make_shared<Segue>();
    segue->m_identifier = std::move(identifier);
    segue->m_source = source;
    segue->m_destination = std::move(destination);
    return segue;
}

void Segue::perform()
{
    auto source = m_source.lock();
    // Does nothing once the source is gone or without a destination.
    if (!source || !m_destination)
        return;
    if (auto navigation = source->navigationController())
        return navigation->pushViewController(m_destination, /*animated=*/true);
    source->presentViewController(m_destination, /*animated=*/true);
}

} // namespace ui
