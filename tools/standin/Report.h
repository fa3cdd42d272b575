#pragma once

#include <functional>
#include <string_view>

namespace standin {

// The stand-in's lines for the person running it (a request served, with verbose on; an SMS code
// sent; a push token registered; a crash report or feedback taken; sample data missing): on
// stderr, or wherever the program running the servers sends them instead. A call writes one line,
// whose format ends with its "\n", at once and whole. Safe from any thread.
void report(char const* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go from now on (each whole, its "\n" included), called on the thread that
// reports; none: stderr again.
void setReportSink(std::function<void(std::string_view)> sink);

} // namespace standin
