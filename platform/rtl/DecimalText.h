#pragma once
// Decimal digit strings behind the number conversions: a value as sign,
// significant digits and decimal exponent, rounded the way the platform rounds
// text (half away from zero on the decimal digits), and the picture formats
// of FormatFloat and FormatCurr. Internal to the conversions.

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <climits>
#include <string>

namespace PmDecimalText {

// The most significant digits a double is converted to.
inline constexpr int MaxPrecision = 17;

// value = 0.Digits x 10^Exponent; Digits has no leading or trailing zeros;
// zero has no digits (and is never negative).
struct TDecimal
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// A finite double to at most `precision` significant digits and at most
// `decimals` digits after the decimal point.
TDecimal FloatToDecimal(double value, int precision, int decimals = INT_MAX);
TDecimal CurrencyToDecimal(Currency value);
// Rounds to at most `decimals` digits after the point (half away from zero).
void RoundDecimal(TDecimal& d, int decimals);
// Rounds to at most `digits` significant digits.
void RoundSignificant(TDecimal& d, int digits);

// Fixed notation with at least `minDecimals` decimals; a null `thousands`
// character means no grouping.
QString DecimalToFixed(const TDecimal& d, int minDecimals, QChar decimalSeparator, QChar thousands);
// General format: fixed notation unless the value needs more than `precision`
// integer digits or is below 0.00001, then "1.5E20" / "1E-10".
QString GeneralText(const TDecimal& d, int precision, QChar decimalSeparator);

// Reads [blanks][sign]digits[sep digits][E[sign]digits][blanks]; at least one digit.
bool ParseDecimal(const QString& text, QChar decimalSeparator, bool allowExponent, TDecimal& d);
bool DecimalToDouble(const TDecimal& d, double& value);
// Exact to four decimals, further digits rounding half to even; false when out of range.
bool DecimalToCurrency(const TDecimal& d, Currency& value);

// The picture formats of FormatFloat / FormatCurr.
QString FormatPicture(const QString& format, TDecimal d, const TFormatSettings& settings);

} // namespace PmDecimalText
