#pragma once

#include "platform/base/Forward.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

class Object;

// One argument of format(). It remembers the C type it came from, so that each conversion reads
// it the way printf reads an argument of that type: "%x" of the int -1 is "ffffffff", "%g" of
// the float 19.9f is "19.9". Texts and values are referred to, not copied: a FormatArg lives
// only for the length of one format() call.
class FormatArg {
public:
    enum class Kind {
        Signed,
        Unsigned,
        Double,
        Float,
        Text,
        CText,
        Value,
        Object,
    };

    template<std::signed_integral I>
    FormatArg(I i)
        : m_kind(Kind::Signed)
        , m_int(i)
        , m_wide(sizeof(I) > 4)
    {
    }
    template<std::unsigned_integral U>
    FormatArg(U u)
        : m_kind(Kind::Unsigned)
        , m_int(static_cast<std::int64_t>(u))
        , m_wide(sizeof(U) > 4)
    {
    }
    template<typename E>
    requires std::is_enum_v<E>
    FormatArg(E e)
        : FormatArg(static_cast<std::underlying_type_t<E>>(e))
    {
    }
    FormatArg(double d)
        : m_kind(Kind::Double)
        , m_double(d)
    {
    }
    FormatArg(float f)
        : m_kind(Kind::Float)
        , m_double(f)
    {
    }
    FormatArg(char const* s)
        : m_kind(Kind::CText)
        , m_text(s ? std::string_view(s) : std::string_view())
        , m_isNullText(!s)
    {
    }
    FormatArg(std::string const& s)
        : m_kind(Kind::Text)
        , m_text(s)
    {
    }
    FormatArg(std::string_view s)
        : m_kind(Kind::Text)
        , m_text(s)
    {
    }
    // Exactly a Value: other types that convert to Value would make a temporary that dies too soon.
    template<typename V>
    requires std::same_as<V, base::Value>
    FormatArg(V const& v)
        : m_kind(Kind::Value)
        , m_value(&v)
    {
    }
    template<typename T>
    requires std::derived_from<T, base::Object>
    FormatArg(std::shared_ptr<T> const& o)
        : m_kind(Kind::Object)
        , m_object(o)
    {
    }

    Kind kind() const { return m_kind; }
    std::int64_t integer() const { return m_int; }
    bool isWide() const { return m_wide; }
    double floating() const { return m_double; }
    std::string_view text() const { return m_text; }
    bool isNullText() const { return m_isNullText; }
    base::Value const* value() const { return m_value; }
    std::shared_ptr<base::Object> const& object() const { return m_object; }

private:
    Kind m_kind;
    std::int64_t m_int = 0;
    bool m_wide = false;
    double m_double = 0;
    std::string_view m_text;
    bool m_isNullText = false;
    base::Value const* m_value = nullptr;
    std::shared_ptr<base::Object> m_object;
};

// printf for the app's format strings: %d %i %u %o %x %X %c %s %f %e %g %a with flags, width,
// precision (also "*") and length modifiers, "%%", and "%@", which prints an argument's text
// form (Value::description(): "(null)" for nil, "<null>" for JSON null, numbers in decimal).
// base::format("%@/api/v2/shakeprize", baseUrl), base::format("%.2fM", size). Call it qualified:
// unqualified, std::format could be found for std::string arguments.
//
// Each argument is read at its own width: an int64 given to "%d" prints in full rather than
// being cut to 32 bits. Numbers given to a text conversion print in decimal, texts given to a
// number conversion are read by the leading-number rule, and a missing argument counts as nil.
std::string formatList(std::string_view format, std::span<FormatArg const> args);

template<typename... Args>
std::string format(std::string_view fmt, Args const&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return formatList(fmt, {});
    } else {
        FormatArg const list[] = { FormatArg(args)... };
        return formatList(fmt, list);
    }
}

} // namespace base
