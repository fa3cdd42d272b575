#pragma once

#include <string>

namespace ui {

// Why a web view's page (or one of its resources) did not load. The codes are the ones pages and
// the app compare against.
struct WebError {
    enum Code : int {
        Cancelled = -999,
        BadUrl = -1000,
        TimedOut = -1001,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        NotConnectedToInternet = -1009,
        ResourceTooLarge = -1103,
    };

    int code = 0;
    // A sentence a person can read; pages show it after their own words.
    std::string description;

    // The error of that code with its standard description.
    static WebError make(int code);
};

} // namespace ui
