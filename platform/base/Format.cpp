#include "platform/base/Format.h"

#include "platform/base/Object.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace base {

namespace {

enum class Length { None,
    Char,
    Short,
    Long };

struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    char conversion = 0;
};

class Arguments {
public:
    explicit Arguments(std::span<FormatArg const> args)
        : m_args(args)
    {
    }
    FormatArg const* next() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

private:
    std::span<FormatArg const> m_args;
    std::size_t m_next = 0;
};

std::int64_t clampToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The argument as an integer, and whether it is wider than an int.
std::pair<std::int64_t, bool> integerOf(FormatArg const* arg)
{
    if (!arg)
        return { 0, false };
    switch (arg->kind()) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        return { arg->integer(), arg->isWide() };
    case FormatArg::Kind::Double:
    case FormatArg::Kind::Float:
        return { clampToInt64(arg->floating()), true };
    case FormatArg::Kind::Text:
    case FormatArg::Kind::CText:
        return { toInt64(arg->text()), true };
    case FormatArg::Kind::Value:
        return { arg->value()->toInt64(), true };
    case FormatArg::Kind::Object:
        return { 0, false };
    }
    return { 0, false };
}

double floatingOf(FormatArg const* arg)
{
    if (!arg)
        return 0;
    switch (arg->kind()) {
    case FormatArg::Kind::Signed:
        return static_cast<double>(arg->integer());
    case FormatArg::Kind::Unsigned:
        return static_cast<double>(static_cast<std::uint64_t>(arg->integer()));
    case FormatArg::Kind::Double:
    case FormatArg::Kind::Float:
        return arg->floating();
    case FormatArg::Kind::Text:
    case FormatArg::Kind::CText:
        return toDouble(arg->text());
    case FormatArg::Kind::Value:
        return arg->value()->toDouble();
    case FormatArg::Kind::Object:
        return 0;
    }
    return 0;
}

// What "%@" (and "%s") prints for the argument.
std::string textOf(FormatArg const* arg)
{
    if (!arg)
        return "(null)";
    switch (arg->kind()) {
    case FormatArg::Kind::Signed:
        return std::to_string(arg->integer());
    case FormatArg::Kind::Unsigned:
        return std::to_string(static_cast<std::uint64_t>(arg->integer()));
    case FormatArg::Kind::Double:
        return formatDouble(arg->floating());
    case FormatArg::Kind::Float: {
        // Shortest text of the float itself: 19.9f prints "19.9", not its double expansion.
        auto f = static_cast<float>(arg->floating());
        if (!std::isfinite(f))
            return formatDouble(f);
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
        return ec == std::errc() ? std::string(buffer, end) : formatDouble(f);
    }
    case FormatArg::Kind::Text:
        return std::string(arg->text());
    case FormatArg::Kind::CText:
        return arg->isNullText() ? "(null)" : std::string(arg->text());
    case FormatArg::Kind::Value:
        return arg->value()->description();
    case FormatArg::Kind::Object:
        return Value(arg->object()).description();
    }
    return {};
}

std::string printfDirective(Directive const& directive, char const* length, char conversion)
{
    std::string out = "%" + directive.flags;
    if (directive.width >= 0)
        out += std::to_string(directive.width);
    if (directive.precision >= 0)
        out += "." + std::to_string(directive.precision);
    out += length;
    out += conversion;
    return out;
}

template<typename T>
void appendPrintf(std::string& out, std::string const& directive, T value)
{
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

void appendText(std::string& out, Directive const& directive, std::string text)
{
    if (directive.precision >= 0 && text.size() > static_cast<std::size_t>(directive.precision))
        text.resize(static_cast<std::size_t>(directive.precision));
    std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
    std::size_t padding = width > text.size() ? width - text.size() : 0;
    if (directive.flags.find('-') != std::string::npos) {
        out += text;
        out.append(padding, ' ');
        return;
    }
    out.append(padding, ' ');
    out += text;
}

void appendSigned(std::string& out, Directive const& directive, FormatArg const* arg)
{
    auto [value, wide] = integerOf(arg);
    long long v = value;
    if (directive.length == Length::Char)
        v = static_cast<signed char>(value);
    else if (directive.length == Length::Short)
        v = static_cast<short>(value);
    else if (directive.length == Length::None && !wide)
        v = static_cast<std::int32_t>(value);
    appendPrintf(out, printfDirective(directive, "ll", 'd'), v);
}

void appendUnsigned(std::string& out, Directive const& directive, FormatArg const* arg)
{
    auto [value, wide] = integerOf(arg);
    auto v = static_cast<unsigned long long>(value);
    if (directive.length == Length::Char)
        v = static_cast<unsigned char>(value);
    else if (directive.length == Length::Short)
        v = static_cast<unsigned short>(value);
    else if (directive.length == Length::None && !wide)
        v = static_cast<std::uint32_t>(value);
    appendPrintf(out, printfDirective(directive, "ll", directive.conversion), v);
}

// Reads flags, width, precision and length after a "%"; false when the text ends first.
bool parseDirective(std::string_view format, std::size_t& i, Directive& directive, Arguments& args)
{
    while (i < format.size() && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos)
        directive.flags += format[i++];
    if (i < format.size() && format[i] == '*') {
        ++i;
        directive.width = static_cast<int>(integerOf(args.next()).first);
        if (directive.width < 0) {
            directive.flags += '-';
            directive.width = -directive.width;
        }
    }
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
        directive.width = std::max(directive.width, 0) * 10 + (format[i] - '0');
    if (i < format.size() && format[i] == '.') {
        ++i;
        directive.precision = 0;
        if (i < format.size() && format[i] == '*') {
            ++i;
            directive.precision = static_cast<int>(integerOf(args.next()).first);
        }
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            directive.precision = directive.precision * 10 + (format[i] - '0');
    }
    while (i < format.size() && std::string_view("hlqLjzt").find(format[i]) != std::string_view::npos) {
        char c = format[i++];
        if (c == 'h')
            directive.length = directive.length == Length::Short ? Length::Char : Length::Short;
        else if (c != 'L')
            directive.length = Length::Long;
    }
    if (i >= format.size())
        return false;
    directive.conversion = format[i++];
    return true;
}

} // namespace

std::string formatList(std::string_view format, std::span<FormatArg const> list)
{
    std::string out;
    out.reserve(format.size() + 16 * list.size());
    Arguments args(list);
    for (std::size_t i = 0; i < format.size();) {
        std::size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
        i = percent + 1;
        Directive directive;
        if (!parseDirective(format, i, directive, args)) {
            out.append(format.substr(percent));
            break;
        }
        switch (directive.conversion) {
        case '%':
            out += '%';
            break;
        case 'd':
        case 'i':
            appendSigned(out, directive, args.next());
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            appendUnsigned(out, directive, args.next());
            break;
        case 'c':
            appendPrintf(out, printfDirective(directive, "", 'c'), static_cast<int>(static_cast<unsigned char>(integerOf(args.next()).first)));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            appendPrintf(out, printfDirective(directive, "", directive.conversion), floatingOf(args.next()));
            break;
        case 's':
        case '@':
            appendText(out, directive, textOf(args.next()));
            break;
        default:
            // Not a conversion we know: the text stays as written.
            out.append(format.substr(percent, i - percent));
            break;
        }
    }
    return out;
}

} // namespace base
