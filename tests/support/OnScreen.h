#pragma once

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <initializer_list>
#include <memory>

namespace testing_support {

// Shows views made alone (a control, a bar, a popup) where a person can touch them: a key window
// the size of the screen holds them at their frames. The window is up while the caller keeps it.
inline std::shared_ptr<ui::Window> showOnScreen(std::initializer_list<std::shared_ptr<ui::View>> views)
{
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    for (auto const& view : views)
        window->addSubview(view);
    return window;
}

} // namespace testing_support
