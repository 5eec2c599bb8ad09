#include "platform/rtl/Currency.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DecimalText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <charconv>
#include <cmath>

namespace {

[[noreturn]] void RaiseOverflow()
{
    throw EConvertError(QStringLiteral("Currency value out of range"));
}

// Divides a 128-bit value by a positive or negative divisor, rounding the
// quotient half to even, as the platform's money arithmetic does.
int64_t DivRound(__int128 numerator, __int128 divisor)
{
    if (divisor == 0)
        throw EConvertError(QStringLiteral("Division by zero"));
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    __int128 q = numerator / divisor;
    __int128 r = numerator % divisor;
    __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > divisor || (twice == divisor && (q & 1) != 0))
        q += (numerator < 0) ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN)
        RaiseOverflow();
    return int64_t(q);
}

} // namespace

Currency::Currency(double value)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("Invalid floating point operation"));
    // Through the shortest decimal that reads back as the same double, so
    // that a decimal like 0.00015 rounds as the decimal it stands for (half to
    // even), not as the binary fraction slightly below it, and amounts of
    // eleven or more integer digits keep their fourth decimal.
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    PmDecimalText::TDecimal decimal;
    Currency result;
    if (!PmDecimalText::ParseDecimal(QString::fromLatin1(buffer, end - buffer), u'.', true, decimal)
        || !PmDecimalText::DecimalToCurrency(decimal, result))
        RaiseOverflow();
    FValue = result.FValue;
}

int64_t Currency::Round() const
{
    return DivRound(FValue, Scale);
}

QString Currency::ToString() const
{
    return CurrToStr(*this);
}

QString Currency::ToString(const TFormatSettings& settings) const
{
    return CurrToStr(*this, settings);
}

// An operation that overflows raises and leaves the value as it was.
Currency& Currency::operator+=(Currency other)
{
    int64_t sum;
    if (__builtin_add_overflow(FValue, other.FValue, &sum))
        RaiseOverflow();
    FValue = sum;
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    int64_t difference;
    if (__builtin_sub_overflow(FValue, other.FValue, &difference))
        RaiseOverflow();
    FValue = difference;
    return *this;
}

Currency& Currency::operator*=(Currency other)
{
    FValue = DivRound(__int128(FValue) * other.FValue, Scale);
    return *this;
}

Currency& Currency::operator/=(Currency other)
{
    FValue = DivRound(__int128(FValue) * Scale, other.FValue);
    return *this;
}
