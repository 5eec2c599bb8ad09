#pragma once
// Currency: a signed 64-bit fixed-point number with four decimals, the exact
// money type of the platform (ftBCD's native form, Currency properties).
//
// The value is kept as an integer count of 1/10000. Conversions from double
// round half to even at the fourth decimal; multiplication and division
// compute with a 128-bit intermediate and round the same way, so results are
// exact wherever the true result has at most four decimals. Overflow of the
// 64-bit range raises EConvertError instead of wrapping.

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <compare>

struct TFormatSettings;

class Currency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int value) : FValue(int64_t(value) * Scale) {}
    constexpr Currency(long value) : FValue(int64_t(value) * Scale) {}
    constexpr Currency(long long value) : FValue(int64_t(value) * Scale) {}
    Currency(double value);  // rounds half to even at 4 decimals; out of range raises

    // The raw count of 1/10000 units: Currency::FromRaw(15000) is 1.5.
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.FValue = raw; return c; }
    constexpr int64_t Raw() const { return FValue; }

    static constexpr Currency MinValue() { return FromRaw(INT64_MIN); }
    static constexpr Currency MaxValue() { return FromRaw(INT64_MAX); }

    double ToDouble() const { return double(FValue) / double(Scale); }
    explicit operator double() const { return ToDouble(); }
    // Whole units, the fraction cut off toward zero (Trunc) or rounded half to
    // even (Round), as the platform's Trunc and Round do for Currency.
    int64_t Trunc() const { return FValue / Scale; }
    int64_t Round() const;

    // Text with the current (or given) decimal separator, no thousands
    // separators, no trailing zeros: "1234.5".
    QString ToString() const;
    QString ToString(const TFormatSettings& settings) const;

    constexpr Currency operator-() const { return FromRaw(-FValue); }
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    Currency& operator/=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator/(Currency a, Currency b) { return a /= b; }
    friend constexpr bool operator==(Currency a, Currency b) { return a.FValue == b.FValue; }
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) { return a.FValue <=> b.FValue; }

private:
    int64_t FValue = 0;
};

Q_DECLARE_METATYPE(Currency)
