#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// An exact decimal number kept as decimal digits, for money: prices read from text, multiplied
// by a count and summed without the rounding of binary floating point (19.9 x 3 is 59.7).
// A text that holds no number gives "not a number", which every operation carries along.
class Decimal {
public:
    Decimal() = default; // zero
    Decimal(std::int64_t value);

    // Reads a leading number as the platform's decimal parsing does: optional white space and
    // sign, digits with an optional fraction and exponent; the rest of the text is ignored.
    static Decimal fromText(std::string_view text);
    static Decimal notANumber();

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_digits == "0"; }

    friend Decimal operator+(Decimal const& a, Decimal const& b);
    friend Decimal operator-(Decimal const& a, Decimal const& b);
    friend Decimal operator*(Decimal const& a, Decimal const& b);
    Decimal operator-() const;

    // Plain decimal text: no exponent, no trailing fraction zeros ("4980", "59.7", "-0.05"),
    // "NaN" for not a number.
    std::string text() const;
    double toDouble() const;

    friend bool operator==(Decimal const& a, Decimal const& b);
    // Orders by value; not-a-number sorts before every number.
    friend int compare(Decimal const& a, Decimal const& b);

private:
    void normalize();

    // value = (negative ? -1 : 1) x digits x 10^exponent; digits has no leading zeros ("0" for
    // zero) and no trailing zeros unless it is "0".
    std::string m_digits = "0";
    std::int32_t m_exponent = 0;
    bool m_negative = false;
    bool m_nan = false;
};

} // namespace base
