#pragma once

namespace mirelle {

class AppLog;
class Console;

// screen, tree, shake, tap, type, back, wait, until, open, push, log, help (BasicCommands.cpp).
void addBasicCommands(Console& console, AppLog& log);

// The commands of features, one function per file of commands/, called in the order of the
// table in Commands.cpp.
void addFeatureCommands(Console& console);

// pagepush, remind, notifications, crash (commands/DeviceCommands.cpp).
void addDeviceCommands(Console& console);

} // namespace mirelle
