#pragma once

#include "framework/KDUI/KDBaseViewCTL.h"

namespace app {

// Stands in for a storyboard scene whose screen isn't built yet: a plain base screen titled with
// its scene's name, so routes to it open something a person can recognise. The storyboard table
// uses the real class as soon as one is registered under the scene's class name. Main thread only.
class PlaceholderScreen : public kd::KDBaseViewCTL {
    BASE_CLASS(PlaceholderScreen)
public:
    void initWithCoder(ui::SceneCoder const& coder) override;
};

} // namespace app
