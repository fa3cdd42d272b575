#pragma once

#include "platform/base/Object.h"

namespace app {

// What the app-URL test of one URL filter site found: whether the URL is one of the site's app
// URLs, whether the site lets the app open it, and whether the app did open it.
class VelmoSchemeResult : public base::Object {
    BASE_CLASS(VelmoSchemeResult)
public:
    bool isScheme = false;
    bool enableOpen = false;
    bool opened = false;
};

} // namespace app
