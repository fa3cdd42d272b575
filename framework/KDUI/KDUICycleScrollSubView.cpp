/*
 * Builds carousel pages. initWithFrame calls the virtual initContent, which sets the default reuse
 * identifier; a subclass override runs there too. The create overload that takes an identifier
 * replaces the default afterwards.
 */
#include "framework/KDUI/KDUICycleScrollSubView.h"

namespace kd {

std::shared_ptr<KDUICycleScrollSubView> KDUICycleScrollSubView::create(ui::Rect frame, std::string reuseIdentifier)
{
    auto view = make<KDUICycleScrollSubView>(frame);
    view->setReuseIdentifier(std::move(reuseIdentifier));
    return view;
}

void KDUICycleScrollSubView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    initContent();
}

void KDUICycleScrollSubView::initContent()
{
    m_reuseIdentifier = defaultReuseIdentifier;
}

} // namespace kd
