#pragma once

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

namespace app {

// The base of the app's application delegate, from the shared code: it has no window of its own.
class KarvoAppDelegate : public ui::Responder
    , public ui::ApplicationDelegate {
    BASE_CLASS(KarvoAppDelegate)
public:
    virtual std::shared_ptr<ui::Window> getAppWindow() const { return nullptr; }
};

} // namespace app
