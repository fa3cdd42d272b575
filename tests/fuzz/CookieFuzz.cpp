// Set-Cookie headers come from any server: reading one must not crash, and a cookie taken must
// be safe to echo into a request header.
#include "platform/net/Cookie.h"
#include "platform/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static auto const url = net::Url::parse("https://www.shop.example.com/deals/list?page=2");
    std::string_view text(reinterpret_cast<char const*>(data), size);
    auto cookie = net::Cookie::parse(text, *url, 1400000000);
    if (cookie) {
        for (auto const& part : { cookie->name, cookie->value }) {
            for (char c : part) {
                if (c == '\r' || c == '\n' || c == '\0')
                    std::abort();
            }
        }
    }
    net::Cookie::parseDate(text);
    return 0;
}
