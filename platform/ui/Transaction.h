#pragma once

#include <vector>

namespace ui {

// Groups layer changes. Layers never animate implicitly, so a transaction only records what it
// was asked (tests read the commits).
class Transaction {
public:
    struct Record {
        bool disableActions = false;
        double animationDuration = 0;
    };

    static void begin();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setAnimationDuration(double seconds);
    static void commit();

    static std::vector<Record> const& commits();
    static void resetForTesting();
};

} // namespace ui
