/*
 * Exact decimal numbers kept as a string of digits, most significant first, times a power of ten,
 * with a sign and a NaN flag. normalize() keeps one form per value: no leading zeros, trailing
 * zeros moved into the exponent, and zero always "0" with exponent 0 and no sign. The magnitude
 * helpers work on bare digit strings. Addition aligns both numbers to the smaller exponent before
 * adding or subtracting. Subtraction and comparison are built on addition, and NaN passes through
 * every operation.
 */
#include "platform/base/Decimal.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace base {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Magnitude helpers over digit strings written most significant digit first.
int compareMagnitudes(std::string const& a, std::string const& b)
{
    // Strings without leading zeros: the longer is larger, and equal lengths compare as text
    // because '0' to '9' sort like their values.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string addMagnitudes(std::string const& a, std::string const& b)
{
    std::string out;
    out.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // The loop runs on while a carry remains: "99" + "1" makes "001", reversed to "100".
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        int sum = carry;
        if (i < a.size())
            sum += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            sum += b[b.size() - 1 - i] - '0';
        out.push_back(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b where a >= b.
std::string subtractMagnitudes(std::string const& a, std::string const& b)
{
    std::string out;
    out.reserve(a.size());
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The result may keep leading zeros ("100" - "1" gives "099"); normalize() strips them.
        int d = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = d < 0;
        out.push_back(static_cast<char>('0' + (d + 10) % 10));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string multiplyMagnitudes(std::string const& a, std::string const& b)
{
    // Cells hold digit values 0 to 9, not characters, until the last loop. Each a[i]*b[j] lands in
    // cell i+j+1, and the row's carry goes to cell i. "2" * "3" gives "06".
    std::string product(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        int carry = 0;
        for (std::size_t j = b.size(); j-- > 0;) {
            int cell = product[i + j + 1] + (a[i] - '0') * (b[j] - '0') + carry;
            product[i + j + 1] = static_cast<char>(cell % 10);
            carry = cell / 10;
        }
        product[i] = static_cast<char>(product[i] + carry);
    }
    for (char& c : product)
        c = static_cast<char>(c + '0');
    return product;
}

// All zeros or an empty string become "0".
std::string stripLeadingZeros(std::string digits)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    return digits.substr(first);
}

} // namespace

Decimal::Decimal(std::int64_t value)
{
    m_negative = value < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN from overflowing: its magnitude is
    // 9223372036854775808.
    std::uint64_t magnitude = m_negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    m_digits = std::to_string(magnitude);
    normalize();
}

Decimal Decimal::notANumber()
{
    Decimal d;
    d.m_nan = true;
    return d;
}

Decimal Decimal::fromText(std::string_view text)
{
    std::size_t i = 0;
    // Skips a space and '\t' through '\r'.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    Decimal d;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.m_negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    std::int64_t exponent = 0;
    bool any = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits.push_back(text[i]);
        any = true;
    }
    // Each fraction digit lowers the exponent, so "12.50" reads as "1250" with exponent -2, which
    // normalizes to "125" with exponent -1.
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            digits.push_back(text[i]);
            --exponent;
            any = true;
        }
    }
    // Needs a digit on either side of the point: ".5" reads, "." and "-" give NaN.
    if (!any)
        return notANumber();
    // An 'e' with no digits after it is left unread, and any text after the number is not checked,
    // so "3e" and "3x" both read as 3.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            std::int64_t e = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                e = std::min<std::int64_t>(e * 10 + (text[j] - '0'), 1000000);
            exponent += negativeExponent ? -e : e;
        }
    }
    if (exponent > 100000 || exponent < -100000)
        return notANumber();
    d.m_digits = std::move(digits);
    d.m_exponent = static_cast<std::int32_t>(exponent);
    d.normalize();
    return d;
}

void Decimal::normalize()
{
    m_digits = stripLeadingZeros(std::move(m_digits));
    if (m_digits == "0") {
        m_exponent = 0;
        m_negative = false;
        return;
    }
    std::size_t last = m_digits.find_last_not_of('0');
    // "1200" with exponent 0 becomes "12" with exponent 2.
    m_exponent += static_cast<std::int32_t>(m_digits.size() - 1 - last);
    m_digits.resize(last + 1);
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Zero stays unsigned.
    if (!d.m_nan && !d.isZero())
        d.m_negative = !d.m_negative;
    return d;
}

Decimal operator+(Decimal const& a, Decimal const& b)
{
    if (a.m_nan || b.m_nan)
        return Decimal::notANumber();
    // Bring both to the smaller exponent, then add or subtract the magnitudes.
    std::int32_t exponent = std::min(a.m_exponent, b.m_exponent);
    // 1.5 ("15", -1) plus 2 ("2", 0): the exponent is -1, the strings are "15" and "20", and the
    // sum is "35", which is 3.5.
    std::string x = a.m_digits + std::string(static_cast<std::size_t>(a.m_exponent - exponent), '0');
    std::string y = b.m_digits + std::string(static_cast<std::size_t>(b.m_exponent - exponent), '0');
    Decimal sum;
    sum.m_exponent = exponent;
    if (a.m_negative == b.m_negative) {
        sum.m_digits = addMagnitudes(x, y);
        sum.m_negative = a.m_negative;
    } else if (compareMagnitudes(x, y) >= 0) {
        sum.m_digits = subtractMagnitudes(x, y);
        sum.m_negative = a.m_negative;
    } else {
        sum.m_digits = subtractMagnitudes(y, x);
        sum.m_negative = b.m_negative;
    }
    sum.normalize();
    return sum;
}

Decimal operator-(Decimal const& a, Decimal const& b)
{
    return a + -b;
}

Decimal operator*(Decimal const& a, Decimal const& b)
{
    if (a.m_nan || b.m_nan)
        return Decimal::notANumber();
    Decimal product;
    product.m_digits = multiplyMagnitudes(a.m_digits, b.m_digits);
    // 0.5 * 0.4 multiplies "5" by "4" into "20" with exponent -2, which normalizes to "2" with
    // exponent -1.
    product.m_exponent = a.m_exponent + b.m_exponent;
    product.m_negative = a.m_negative != b.m_negative;
    product.normalize();
    return product;
}

std::string Decimal::text() const
{
    if (m_nan)
        return "NaN";
    std::string out = m_negative ? "-" : "";
    // "125" with exponent -1 writes "12.5", and "5" with exponent -3 writes "0.005".
    if (m_exponent >= 0)
        return out + m_digits + std::string(static_cast<std::size_t>(m_exponent), '0');
    std::size_t fraction = static_cast<std::size_t>(-m_exponent);
    if (m_digits.size() > fraction)
        return out + m_digits.substr(0, m_digits.size() - fraction) + "." + m_digits.substr(m_digits.size() - fraction);
    return out + "0." + std::string(fraction - m_digits.size(), '0') + m_digits;
}

double Decimal::toDouble() const
{
    if (m_nan)
        return std::numeric_limits<double>::quiet_NaN();
    // strtod reads "125e-1"; exponents beyond the double range come back as infinity or zero.
    return std::strtod((m_digits + "e" + std::to_string(m_exponent)).c_str(), nullptr) * (m_negative ? -1 : 1);
}

bool operator==(Decimal const& a, Decimal const& b)
{
    return compare(a, b) == 0;
}

int compare(Decimal const& a, Decimal const& b)
{
    // NaN equals NaN and sorts below every number.
    if (a.m_nan || b.m_nan)
        return a.m_nan == b.m_nan ? 0 : (a.m_nan ? -1 : 1);
    Decimal difference = a - b;
    if (difference.isZero())
        return 0;
    return difference.m_negative ? -1 : 1;
}

} // namespace base
