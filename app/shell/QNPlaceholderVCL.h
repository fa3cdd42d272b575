#pragma once

#include "app/navigation/QNBaseVCL.h"

namespace app {

// Stands in for a screen the app doesn't have yet: the back button and the scene's name as title.
class QNPlaceholderVCL : public QNBaseVCL {
    BASE_CLASS(QNPlaceholderVCL)
public:
    void viewDidLoad() override;
    std::string sceneName() const;
};

} // namespace app
