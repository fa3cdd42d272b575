#pragma once

#include <string>

namespace ui {

class View;

// A text picture of a view tree, one view a line, indented two spaces per level:
//   Window frame=(0,0,320,568)
//     Label tag=3 frame=(10,20,30,18) text="返回" hidden
// Frames are in the superview's coordinates; a tag shows when not 0, text when the view shows
// some. Used by tests and by the program's console.
std::string dumpViewTree(View& root);

// The text in double quotes, with quotes and backslashes escaped and new lines as \n.
std::string quotedText(std::string const& text);

} // namespace ui
