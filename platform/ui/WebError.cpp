/*
 * Maps a web error code to an error carrying a fixed, readable sentence for that code. The code is
 * kept unchanged in the result, and any code outside the named ones, 0 or positive numbers
 * included, gets the general sentence.
 */
#include "platform/ui/WebError.h"

namespace ui {

WebError WebError::make(int code)
{
    switch (code) {
    case Cancelled:
        return { code, "The page load was cancelled." };
    case BadUrl:
        return { code, "The address is not valid." };
    case TimedOut:
        return { code, "The server took too long to answer." };
    case CannotFindHost:
        return { code, "No server with that name could be found." };
    case CannotConnectToHost:
        return { code, "The server could not be reached." };
    case NetworkConnectionLost:
        return { code, "The connection to the server broke off." };
    case NotConnectedToInternet:
        return { code, "The device is not connected to the internet." };
    case ResourceTooLarge:
        return { code, "The page is too large to load." };
    default:
        return { code, "The page could not be loaded." };
    }
}

} // namespace ui
