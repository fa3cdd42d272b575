#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// Text made of runs, each with its own optional font, colour and underline style (0 none,
// 1 single). Attributes a run lacks come from whatever shows the text.
struct AttributedText {
    struct Run {
        std::string text;
        std::optional<Font> font;
        std::optional<Color> color;
        int underlineStyle = 0;
        friend bool operator==(Run const&, Run const&) = default;
    };
    std::vector<Run> runs;

    std::string string() const
    {
        std::string all;
        for (auto const& run : runs)
            all += run.text;
        return all;
    }
    bool empty() const { return string().empty(); }
    friend bool operator==(AttributedText const&, AttributedText const&) = default;
};

} // namespace ui
