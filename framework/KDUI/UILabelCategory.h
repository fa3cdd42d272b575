#pragma once

#include "platform/base/Range.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Label;
}

// A small markup of font tags turned into a label's styled text:
//   <font color='#RRGGBB' face='Name' size='14' line='u'>content</font>...
// Values need single quotes; the names are read in lower case only; a font needs both face and
// size. Only the contents of the tags reach the label, and the markup must start with a tag.
// Main thread only, like every label.
namespace kd {

// One styled run while the text is built: its attributes and where it lies in the final text
// (UTF-16 units).
struct UILabelAddtionsComponent {
    struct Attributes {
        std::optional<ui::Color> color;
        std::optional<ui::Font> font;
        int underlineStyle = 0;
        friend bool operator==(Attributes const&, Attributes const&) = default;
    };
    Attributes attributeDict;
    base::Range range;
};

struct LabelMarkup {
    std::string text;
    std::vector<UILabelAddtionsComponent> components;
};

// The plain text and the runs of the markup.
LabelMarkup parseLabelMarkup(std::string_view markup);

// Sets the label's attributed text from the markup; ranges without attributes show in the
// label's own font and colour.
void styleAttributedText(ui::Label& label, std::string_view markup);

} // namespace kd
