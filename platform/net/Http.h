#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Header fields in the order they were set or received. Names keep the case they were given;
// lookups ignore case, as HTTP does.
using Headers = std::vector<std::pair<std::string, std::string>>;

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The first value of a header, or null when there is none.
std::string const* findHeader(Headers const& headers, std::string_view name);
// Replaces the first header of that name (dropping later ones) or appends it. CR and LF in the
// name or value become spaces, so a value can never start a header of its own.
void setHeader(Headers& headers, std::string_view name, std::string_view value);
void removeHeader(Headers& headers, std::string_view name);

// Why a request ended without a reply. The numbers are what error().code reports:
//   1 the connection could not be made or broke off
//   2 the request timed out
//   3 the secure connection failed (certificate not trusted, wrong host, handshake refused)
//   4 the request was cancelled
//   5 the URL can't be requested (missing, not http or https)
//   6 too many redirects
//   7 any other failure
//   8 the reply was larger than the request may receive
enum class ErrorCode : int {
    None = 0,
    ConnectionFailure = 1,
    TimedOut = 2,
    SecureConnectionFailure = 3,
    Cancelled = 4,
    BadUrl = 5,
    TooManyRedirects = 6,
    Other = 7,
    ReplyTooLarge = 8,
};

// What a request fetches, which sets how large its reply may be once inflated. A reply past its
// limit ends the request with ReplyTooLarge as soon as the limit is passed (before any body is
// read when its declared length is already over), and what had come is let go.
enum class ReplyKind {
    // JSON and other replies of the app's services.
    Data,
    Picture,
    // Web pages and their scripts and style sheets.
    Page,
};

// The limit of each kind, in bytes.
std::size_t replyLimit(ReplyKind kind);

struct Error {
    int code = 0;
    std::string description;
    // What the transport said, for logs; may be empty.
    std::string detail;

    static Error make(ErrorCode code, std::string detail = {});
};

// How a form request uses its download cache (when it has one).
enum class CachePolicy {
    // Use the stored reply while it is fresh; once stale, ask the server whether it changed.
    UseStoredWhileFresh,
    // Always ask the server whether the stored reply changed; when the request fails, complete
    // with the stored reply instead.
    AskServerFallBackToStored,
};

// Where a stored reply lives: for this process only, or on disk across launches.
enum class CacheStorage {
    ProcessOnly,
    Permanent,
};

} // namespace net
