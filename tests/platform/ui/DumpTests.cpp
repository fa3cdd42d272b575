/*
 * Checks the text dump of a view tree. A window holds a tagged bar, which holds a label and a
 * hidden button, and the expected string has one line per view. Each line is indented two spaces
 * per level of depth and gives the class, then tag, frame, quoted text and a hidden marker when
 * they apply.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

class DumpTest : public testing_support::MirelleTest { };

TEST_F(DumpTest, ListsClassTagFrameTextAndHiddenPerLine)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    auto bar = View::create({ 0, 20, 320, 44 });
    bar->setTag(7);
    window->addSubview(bar);
    auto title = Label::create({ 145, 13, 30, 18 });
    title->setText("返回 \"home\"\nnow");
    bar->addSubview(title);
    auto button = Button::create(ButtonType::Custom, { 0, 0, 44.5, 44 });
    button->setTitle("Go", ControlState::Normal);
    button->setHidden(true);
    bar->addSubview(button);

    // The label's quote and line break come out escaped as \" and \n while its Chinese text stays
    // as it is, a width of 44.5 prints without trailing zeros, and the window's line has no tag
    // because none was set.
    EXPECT_EQ(dumpViewTree(*window), "Window frame=(0,0,320,568)\n"
                                     "  View tag=7 frame=(0,20,320,44)\n"
                                     "    Label frame=(145,13,30,18) text=\"返回 \\\"home\\\"\\nnow\"\n"
                                     "    Button frame=(0,0,44.5,44) text=\"Go\" hidden\n");
}

} // namespace
