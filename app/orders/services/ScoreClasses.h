#pragma once

namespace app {

// Registers the points clients with the class registry (see base::ClassRegistry).
void registerScoreClasses();

} // namespace app
