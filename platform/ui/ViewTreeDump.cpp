/*
 * Builds a text picture of a view tree by a depth-first walk. dump writes one line per view into
 * one shared string and then recurses into that view's subviews one level deeper, so a view's line
 * comes before the lines of its whole subtree. quotedText escapes the displayed text for that
 * line.
 */
#include "platform/ui/ViewTreeDump.h"

#include "platform/base/Text.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

void dump(View& view, int depth, std::string& out)
{
    // Two spaces per level: a grandchild of the root gets four.
    out.append(2 * depth, ' ');
    out += view.className();
    if (view.tag())
        out += " tag=" + std::to_string(view.tag());
    Rect f = view.frame();
    out += " frame=(" + base::formatDouble(f.x()) + "," + base::formatDouble(f.y()) + "," + base::formatDouble(f.width()) + ","
        + base::formatDouble(f.height()) + ")";
    if (auto text = view.displayedText())
        out += " text=" + quotedText(*text);
    if (view.isHidden())
        out += " hidden";
    out += '\n';
    for (auto const& subview : view.subviewsForDump())
        dump(*subview, depth + 1, out);
}

} // namespace

std::string dumpViewTree(View& root)
{
    std::string out;
    dump(root, 0, out);
    return out;
}

std::string quotedText(std::string const& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A new line becomes a backslash and n, not a raw line break. For example, the text a"b
        // followed by a new line and c comes out as "a\"b\nc".
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

} // namespace ui
