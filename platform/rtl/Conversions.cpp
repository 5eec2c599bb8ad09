/*
 * Turns integers, booleans, floating-point numbers and Currency amounts into text and back, using
 * either the process-wide FormatSettings or an explicit TFormatSettings. Integers are read by one
 * scanner, ParseInteger, and TryReadSigned then fits its unsigned magnitude into int or int64_t.
 * The Str* forms raise EConvertError on failure, and the *Def forms return the caller's default
 * instead. Float and currency text goes through TDecimal: FloatToDecimal or CurrencyToDecimal
 * produce the digits, and DecimalToFixed, GeneralText, ExponentText or FormatPicture lay them out,
 * with PlaceCurrency adding the currency string. Reading runs the other way, from ParseDecimal to
 * DecimalToDouble or DecimalToCurrency.
 */
#include "platform/rtl/Conversions.h"

#include "platform/rtl/DecimalText.h"
#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

using namespace PmDecimalText;

namespace {

// Shared by StrToInt, StrToInt64 and StrToUInt64 so all three report the same message.
[[noreturn]] void RaiseNotInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Also raised by StrToCurr, so currency text that does not read is reported as a floating point
// value.
[[noreturn]] void RaiseNotFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Reads an integer the way the platform's Val does: leading blanks, a sign,
// then decimal digits or hexadecimal after "$", "0x" or "x". Nothing may follow.
bool ParseInteger(const QString& text, bool& negative, uint64_t& magnitude, bool& hex)
{
    int i = 0;
    const int n = int(text.size());
    // Only spaces are skipped, and only before the sign; a space between the sign and the digits
    // reaches the digit loop and fails there.
    while (i < n && text[i] == u' ')
        ++i;
    negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    hex = false;
    // A sign may come before the prefix, so "-$10" is negative hexadecimal 16. The "0x" test needs
    // a character after the "0", so a lone "0" stays decimal.
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    }
    // Empty text, blanks only, a lone sign, or a prefix with no digits after it all fail here.
    if (i >= n)
        return false;
    const uint64_t base = hex ? 16 : 10;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        uint64_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Rejects before multiplying, so the value never wraps. Example in decimal: value
        // 1844674407370955161 with digit 6 gives (max - 6) / 10 = 1844674407370955160, which is
        // smaller, so it fails; with digit 5 the bound is 1844674407370955161, and the result is
        // exactly the uint64_t maximum.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / base)
            return false;
        value = value * base + digit;
    }
    magnitude = value;
    return true;
}

// Hexadecimal fills the bit pattern of the type ("$FFFFFFFF" is -1 as a
// 32-bit integer); decimal must fit the signed range.
template <class T>
bool TryReadSigned(const QString& text, T& result)
{
    using U = std::make_unsigned_t<T>;
    bool negative, hex;
    uint64_t magnitude;
    if (!ParseInteger(text, negative, magnitude, hex))
        return false;
    // Hexadecimal only has to fit the unsigned width, and a sign negates the bit pattern. For int,
    // "$FFFFFFFF" gives bits 0xFFFFFFFF, which is -1, and "-$1" gives 0 - 1 = 0xFFFFFFFF, also -1;
    // "$100000000" fails.
    if (hex) {
        if (magnitude > uint64_t(std::numeric_limits<U>::max()))
            return false;
        const U bits = U(magnitude);
        result = T(negative ? U(U(0) - bits) : bits);
        return true;
    }
    const uint64_t maxPositive = uint64_t(std::numeric_limits<T>::max());
    // Negative decimals may reach one past the positive maximum. For int, "-2147483648" has
    // magnitude 2147483648 = max + 1, and U(0) - U(2147483648) is the bit pattern of INT_MIN. The
    // unsigned negation avoids signed overflow, and for int64_t, maxPositive + 1 is 2^63, which
    // still fits in uint64_t.
    if (negative ? magnitude > maxPositive + 1 : magnitude > maxPositive)
        return false;
    result = T(negative ? U(U(0) - U(magnitude)) : U(magnitude));
    return true;
}

QString SpecialText(double value)
{
    // Called only for non-finite values, so any non-NaN input here is an infinity.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(double value, int precision, int digits, const TFormatSettings& fs)
{
    precision = std::clamp(precision, 1, MaxPrecision);
    TDecimal d = FloatToDecimal(value, precision);
    std::string mantissa = d.Digits;
    // No digits at all is written as a single "0", with exponent 0 (see below), for example
    // "0.000E+00" at precision 4.
    if (mantissa.empty())
        mantissa = "0";
    // Pads the mantissa with zeros, or cuts it, to exactly `precision` digits.
    mantissa.resize(size_t(precision), '0');
    QString s;
    if (d.Negative)
        s += u'-';
    s += QChar(mantissa[0]);
    if (precision > 1) {
        s += fs.DecimalSeparator;
        s += QString::fromLatin1(mantissa.data() + 1, qsizetype(mantissa.size() - 1));
    }
    // One digit goes before the separator, so the shown exponent is one less than d.Exponent. For
    // example, Digits "15" with Exponent 3 at precision 4 and digits 2 gives "1.500E+02".
    const int exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
    s += u'E';
    s += exponent < 0 ? u'-' : u'+';
    // rightJustified pads only and never truncates, so an exponent longer than `digits` keeps all
    // of its digits. An exponent of zero gets a "+".
    s += QString::number(std::abs(exponent)).rightJustified(std::clamp(digits, 0, 4), u'0');
    return s;
}

// Applies the platform's currency placement patterns to an unsigned amount.
QString PlaceCurrency(const QString& amount, bool negative, const TFormatSettings& fs)
{
    const QString& c = fs.CurrencyString;
    if (!negative) {
        // CurrencyFormat 0, and any value outside 1..3, puts the string directly before the
        // amount.
        switch (fs.CurrencyFormat) {
        case 1: return amount + c;
        case 2: return c + u' ' + amount;
        case 3: return amount + u' ' + c;
        default: return c + amount;
        }
    }
    // amount is unsigned, and the pattern decides where the minus or the parentheses go. For
    // example, amount "1,234.50" with pattern 8 gives "-1,234.50 " followed by the currency
    // string. Pattern 0 and any value outside 1..15 use parentheses around string and amount.
    switch (fs.NegCurrFormat) {
    case 1: return u'-' + c + amount;
    case 2: return c + u'-' + amount;
    case 3: return c + amount + u'-';
    case 4: return u'(' + amount + c + u')';
    case 5: return u'-' + amount + c;
    case 6: return amount + u'-' + c;
    case 7: return amount + c + u'-';
    case 8: return u'-' + amount + u' ' + c;
    case 9: return u'-' + c + u' ' + amount;
    case 10: return amount + u' ' + c + u'-';
    case 11: return c + u' ' + amount + u'-';
    case 12: return c + u' ' + u'-' + amount;
    case 13: return amount + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + amount + u')';
    case 15: return u'(' + amount + u' ' + c + u')';
    default: return u'(' + c + amount + u')';
    }
}

} // namespace

// ---- integers ----

namespace {

// Decimal digits written from the right into one buffer: integers become text
// for every record a packet saves or a grid shows.
QString DecimalDigits(uint64_t magnitude, bool negative)
{
    // 24 chars hold the 20 digits of the largest uint64_t plus a minus sign.
    char16_t buffer[24];
    char16_t* end = buffer + std::size(buffer);
    char16_t* p = end;
    // do-while so that zero still writes one "0".
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

} // namespace

QString IntToStr(int64_t value)
{
    // Negating in unsigned arithmetic keeps INT64_MIN valid: its magnitude 9223372036854775808 has
    // no positive int64_t.
    return DecimalDigits(value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value), value < 0);
}

QString UIntToStr(uint64_t value) { return DecimalDigits(value, false); }

QString IntToHex(uint64_t value, int digits)
{
    // For example, 255 with digits 4 gives "00FF". A digits count below the number's length does
    // not cut it.
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

bool TryStrToInt(const QString& text, int& value) { return TryReadSigned<int>(text, value); }
bool TryStrToInt64(const QString& text, int64_t& value)
{
    return TryReadSigned<int64_t>(text, value);
}

bool TryStrToUInt64(const QString& text, uint64_t& value)
{
    bool negative, hex;
    uint64_t magnitude;
    // A sign is accepted only on zero, so "-0" reads as 0 but "-1" fails. Hexadecimal gets no
    // bit-pattern negation here.
    if (!ParseInteger(text, negative, magnitude, hex) || (negative && magnitude != 0))
        return false;
    value = magnitude;
    return true;
}

int StrToInt(const QString& text)
{
    int value;
    if (!TryStrToInt(text, value))
        RaiseNotInteger(text);
    return value;
}

int64_t StrToInt64(const QString& text)
{
    int64_t value;
    if (!TryStrToInt64(text, value))
        RaiseNotInteger(text);
    return value;
}

uint64_t StrToUInt64(const QString& text)
{
    uint64_t value;
    if (!TryStrToUInt64(text, value))
        RaiseNotInteger(text);
    return value;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    int value;
    return TryStrToInt(text, value) ? value : defaultValue;
}

int64_t StrToInt64Def(const QString& text, int64_t defaultValue)
{
    int64_t value;
    return TryStrToInt64(text, value) ? value : defaultValue;
}

// ---- booleans ----

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    // Numeric form: true is written as "-1".
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString& text, bool& value)
{
    // Whole-text comparison, with no trimming.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double number;
    // Any number that reads counts, under the process-wide settings. "0.0" is false, "2" is true,
    // and "NAN" reads as NaN, which is unequal to 0 and so true.
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    return false;
}

bool StrToBool(const QString& text)
{
    bool value;
    if (!TryStrToBool(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return value;
}

bool StrToBoolDef(const QString& text, bool defaultValue)
{
    bool value;
    return TryStrToBool(text, value) ? value : defaultValue;
}

// ---- floating point ----

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    // Clamped once here, before any branch uses it.
    precision = std::clamp(precision, 1, MaxPrecision);
    switch (format) {
    case ffExponent:
        return ExponentText(value, precision, digits, fs);
    case ffGeneral: {
        return GeneralText(FloatToDecimal(value, precision), precision, fs.DecimalSeparator);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        TDecimal d = FloatToDecimal(value, precision, digits);
        // When the decimal exponent goes past the precision, the integer part cannot be shown in
        // fixed notation, so the general layout is used instead.
        if (d.Exponent > precision)
            return GeneralText(d, precision, fs.DecimalSeparator);
        // ffFixed passes a null QChar as the thousands separator; the other two formats pass the
        // settings' separator.
        const QChar thousands = format == ffFixed ? QChar() : fs.ThousandSeparator;
        if (format != ffCurrency)
            return DecimalToFixed(d, digits, fs.DecimalSeparator, thousands);
        // The sign is taken off so that DecimalToFixed writes an unsigned amount, and
        // PlaceCurrency places the sign by pattern.
        const bool negative = d.Negative;
        d.Negative = false;
        return PlaceCurrency(DecimalToFixed(d, digits, fs.DecimalSeparator, thousands),
                             negative, fs);
    }
    }
    // Reached only for a format value outside the enumerators; gives empty text.
    return QString();
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    // Digits is 0 and not used by ffGeneral.
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings);
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings)
{
    // Non-finite values never reach the picture formatter.
    if (!std::isfinite(value))
        return SpecialText(value);
    return FormatPicture(format, FloatToDecimal(value, 15), settings);
}

QString FormatFloat(const QString& format, double value)
{
    return FormatFloat(format, value, FormatSettings);
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings)
{
    TDecimal d;
    // If ParseDecimal accepts the text, the result is DecimalToDouble's alone; the words below are
    // not tried then.
    if (ParseDecimal(text, settings.DecimalSeparator, true, d))
        return DecimalToDouble(d, value);
    // Not a number: the special values are words, looked for only now.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("+INF"), Qt::CaseInsensitive) == 0) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (t.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

bool TryStrToFloat(const QString& text, double& value)
{
    return TryStrToFloat(text, value, FormatSettings);
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    double value;
    if (!TryStrToFloat(text, value, settings))
        RaiseNotFloat(text);
    return value;
}

double StrToFloat(const QString& text)
{
    return StrToFloat(text, FormatSettings);
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    double value;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

// ---- currency ----

QString CurrToStr(Currency value, const TFormatSettings& settings)
{
    return DecimalToFixed(CurrencyToDecimal(value), 0, settings.DecimalSeparator, QChar());
}

QString CurrToStr(Currency value)
{
    return CurrToStr(value, FormatSettings);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    // Clamped to 0..4 before any branch.
    digits = std::clamp(digits, 0, 4);
    TDecimal d = CurrencyToDecimal(value);
    switch (format) {
    case ffGeneral:
        return CurrToStr(value, fs);
    case ffExponent:
        // The exponent form goes through double with precision 19, and FloatToStrF then clamps
        // that precision to MaxPrecision.
        return FloatToStrF(value.ToDouble(), ffExponent, 19, digits, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // Rounds the decimal form of the amount itself, with no conversion to double.
        RoundDecimal(d, digits);
        const QChar thousands = format == ffFixed ? QChar() : fs.ThousandSeparator;
        if (format != ffCurrency)
            return DecimalToFixed(d, digits, fs.DecimalSeparator, thousands);
        const bool negative = d.Negative;
        d.Negative = false;
        return PlaceCurrency(DecimalToFixed(d, digits, fs.DecimalSeparator, thousands),
                             negative, fs);
    }
    }
    return QString();
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings);
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings)
{
    // Works on the amount's decimal form, with no double conversion and no check for special
    // values.
    return FormatPicture(format, CurrencyToDecimal(value), settings);
}

QString FormatCurr(const QString& format, Currency value)
{
    return FormatCurr(format, value, FormatSettings);
}

bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings)
{
    TDecimal d;
    // No "INF" or "NAN" words here; text that ParseDecimal rejects fails, and DecimalToCurrency
    // can still refuse a parsed value.
    if (!ParseDecimal(text, settings.DecimalSeparator, true, d))
        return false;
    return DecimalToCurrency(d, value);
}

bool TryStrToCurr(const QString& text, Currency& value)
{
    return TryStrToCurr(text, value, FormatSettings);
}

Currency StrToCurr(const QString& text, const TFormatSettings& settings)
{
    Currency value;
    if (!TryStrToCurr(text, value, settings))
        RaiseNotFloat(text);
    return value;
}

Currency StrToCurr(const QString& text)
{
    return StrToCurr(text, FormatSettings);
}

Currency StrToCurrDef(const QString& text, Currency defaultValue)
{
    Currency value;
    return TryStrToCurr(text, value) ? value : defaultValue;
}
