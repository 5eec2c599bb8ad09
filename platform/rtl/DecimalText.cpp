/*
 * Converts doubles and Currency values into a sign, a digit string and a decimal exponent, rounds
 * that form, and writes it as fixed, general or picture-formatted text; it also parses text back
 * into that form and then into a double or Currency. Every producer ends in Normalize, so the
 * writers always receive digits with no leading or trailing zeros, and zero as an empty string.
 * FormatPicture splits a format on ';', picks a section by sign and zero, measures it with
 * Analyse, rounds, and then walks the section a second time to write digits, separators and
 * literal text.
 */
#include "platform/rtl/DecimalText.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace PmDecimalText {

namespace {

// Strips leading zeros and lowers Exponent once per zero, so the value stays the same; trailing
// zeros never change the value. For example, "0012" at Exponent 4 becomes "12" at Exponent 2,
// which is 0.12e2. An all-zero string leaves zero: empty, positive, Exponent 0.
void Normalize(TDecimal& d)
{
    size_t lead = 0;
    while (lead < d.Digits.size() && d.Digits[lead] == '0')
        ++lead;
    if (lead) {
        d.Digits.erase(0, lead);
        d.Exponent -= int(lead);
    }
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty()) {
        d.Negative = false;
        d.Exponent = 0;
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
void KeepDigits(TDecimal& d, long keep)
{
    // When keep is at or beyond the digit count, there is nothing to round.
    if (keep >= long(d.Digits.size()))
        return;
    // Keeping fewer than zero digits means the value lies below half a unit of the last kept
    // place, so it becomes zero.
    if (keep < 0) {
        d = TDecimal();
        return;
    }
    // Only the first dropped digit decides the rounding. A digit of '5' or more rounds the
    // magnitude up, which for a negative value is away from zero.
    const bool up = d.Digits[size_t(keep)] >= '5';
    d.Digits.resize(size_t(keep));
    if (up) {
        // Carry: trailing 9s become 0. When every kept digit was 9, or keep is 0, a leading 1 is
        // inserted and Exponent rises. For example, "996" (996) kept to 2 digits gives "100" at
        // Exponent 4, which is 1000; "6" at Exponent 0 (0.6) kept to 0 gives "1" at Exponent 1,
        // which is 1.
        long i = keep - 1;
        while (i >= 0 && d.Digits[size_t(i)] == '9') {
            d.Digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.Digits[size_t(i)];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    // Drops the zeros the carry left behind.
    Normalize(d);
}

} // namespace

TDecimal FloatToDecimal(double value, int precision, int decimals)
{
    TDecimal d;
    // Zero, the infinities and NaN all give the empty, positive decimal, which is zero.
    if (value == 0 || !std::isfinite(value))
        return d;
    // A precision outside 1..17 is pulled into that range.
    precision = std::clamp(precision, 1, MaxPrecision);
    // The correctly rounded digits of the exact binary value, as printf's
    // "%.*e" gives them. The shortest text that reads back as the value is
    // found much faster; when it has at most `precision` digits, and
    // `precision` is at most 15, it is those digits already: a double lies
    // closer to it than half a unit in its 15th digit, so rounding the exact
    // value to `precision` digits lands on it too.
    const double magnitude = std::fabs(value);
    char buffer[64];
    // Without a precision argument, to_chars writes the shortest scientific form, e.g. 1234.5 as
    // "1.2345e+03".
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    // buffer: d[.ddddd]e[+-]xx
    const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
    // Counts the significant digits of the shortest form: the characters before 'e', less the
    // point when there is one. "1.2345e+03" has 5 and "1e-01" has 1.
    const long shortest = long(e - buffer) - (e - buffer > 1 ? 1 : 0);
    if (precision > 15 || shortest > precision) {
        // precision - 1 digits after the point, plus the one before it, give exactly `precision`
        // digits rounded from the exact binary value.
        end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision - 1)
                  .ptr;
        e = std::find(static_cast<const char*>(buffer), end, 'e');
    }
    char digits[MaxPrecision];
    size_t count = 0;
    // Copies the digits before 'e', skipping the point, up to 17 of them.
    for (const char* p = buffer; p < e && count < sizeof digits; ++p)
        if (*p != '.')
            digits[count++] = *p;
    d.Negative = value < 0;
    d.Digits.assign(digits, count);
    int exponent = 0;
    // from_chars accepts no '+', so a plus sign is stepped over; a minus is read as part of the
    // number.
    if (e + 1 < end)
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    // d.ddd x 10^x equals 0.dddd x 10^(x+1), so "1.2345e+03" becomes Digits "12345" at Exponent 4.
    d.Exponent = exponent + 1;
    Normalize(d);
    // INT_MAX, the default, means no rounding to decimal places.
    if (decimals != INT_MAX)
        RoundDecimal(d, decimals);
    return d;
}

TDecimal CurrencyToDecimal(Currency value)
{
    TDecimal d;
    // The raw value is the value times 10000, so its digits with Exponent four below their count
    // give the value. For example, raw 12345 becomes "12345" at Exponent 1, which is 1.2345.
    const int64_t raw = value.Raw();
    if (raw == 0)
        return d;
    d.Negative = raw < 0;
    // Negating in unsigned arithmetic keeps the magnitude of INT64_MIN, which has no positive
    // int64.
    const uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    d.Digits = std::to_string(magnitude);
    d.Exponent = int(d.Digits.size()) - 4;
    Normalize(d);
    return d;
}

void RoundDecimal(TDecimal& d, int decimals)
{
    // Exponent counts the integer digits, so keeping Exponent + decimals digits leaves `decimals`
    // places after the point. For example, 123.456 (Exponent 3) rounded to 2 decimals keeps 5
    // digits: 123.46. A negative `decimals` rounds to tens, hundreds and so on.
    KeepDigits(d, long(d.Exponent) + decimals);
}

void RoundSignificant(TDecimal& d, int digits)
{
    KeepDigits(d, digits);
}

QString DecimalToFixed(const TDecimal& d, int minDecimals, QChar decimalSeparator, QChar thousands)
{
    // Written straight into one buffer: this runs for every number a packet
    // or a grid shows.
    const int n = int(d.Digits.size());
    // At Exponent 0 or below, the value is under 1 and gets a single '0' before the point;
    // leadingZeros counts the zeros between the point and the first digit. For example, "5" at
    // Exponent -1 is 0.05: one integer digit, one leading zero and two fraction digits.
    const int integerDigits = d.Exponent > 0 ? d.Exponent : 1;
    const int leadingZeros = d.Exponent > 0 ? 0 : -d.Exponent;
    // Above Exponent 0, the digits past Exponent form the fraction: "12345" at Exponent 3 is
    // 123.45, with two fraction digits.
    const int fractionDigits = d.Exponent > 0 ? std::max(n - d.Exponent, 0) : leadingZeros + n;
    const int fractionSize = std::max(fractionDigits, minDecimals);
    // A separator can only appear when there are at least four integer digits.
    const bool grouped = !thousands.isNull() && integerDigits > 3;

    QVarLengthArray<char16_t, 96> out;
    // Reserves room for the sign, the point, the digits and one separator per three integer
    // digits, so the appends seldom reallocate.
    out.reserve(2 + integerDigits + (grouped ? integerDigits / 3 : 0) + fractionSize);
    if (d.Negative)
        out.append(u'-');
    for (int i = 0; i < integerDigits; ++i) {
        // When Exponent exceeds the digit count, the missing integer places are zeros: "12" at
        // Exponent 4 is 1200.
        out.append(d.Exponent > 0 && i < n ? char16_t(d.Digits[size_t(i)]) : u'0');
        const int left = integerDigits - 1 - i;
        // A separator follows each digit that still has a multiple of three digits to its right,
        // so seven digits give 1,234,567.
        if (grouped && left > 0 && left % 3 == 0)
            out.append(thousands.unicode());
    }
    // No point is written when there are neither fraction digits nor required decimals.
    if (fractionSize > 0) {
        out.append(decimalSeparator.unicode());
        const int firstDigit = d.Exponent > 0 ? d.Exponent : 0;
        for (int i = 0; i < fractionDigits; ++i) {
            if (i < leadingZeros)
                out.append(u'0');
            else
                out.append(char16_t(d.Digits[size_t(firstDigit + i - leadingZeros)]));
        }
        // Pads with zeros up to minDecimals. Fraction digits beyond minDecimals are never cut,
        // because rounding is left to the caller.
        for (int i = fractionDigits; i < fractionSize; ++i)
            out.append(u'0');
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

QString GeneralText(const TDecimal& d, int precision, QChar decimalSeparator)
{
    if (d.Digits.empty())
        return QStringLiteral("0");
    // Exponent -4 is 0.1e-4, i.e. 0.00001, which still prints in fixed notation; Exponent -5
    // switches to scientific.
    if (d.Exponent <= precision && d.Exponent >= -4)
        return DecimalToFixed(d, 0, decimalSeparator, QChar());
    QVarLengthArray<char16_t, 64> out;
    if (d.Negative)
        out.append(u'-');
    // In scientific form, one digit comes first and the rest follow the separator. "15" at
    // Exponent 21 (0.15e21) is written as 1.5E20.
    out.append(char16_t(d.Digits[0]));
    if (d.Digits.size() > 1) {
        out.append(decimalSeparator.unicode());
        for (size_t i = 1; i < d.Digits.size(); ++i)
            out.append(char16_t(d.Digits[i]));
    }
    out.append(u'E');
    char exponent[16];
    // Exponent - 1 turns the 0.d form into the d. form; the exponent is written with no '+' and no
    // padding.
    const std::to_chars_result end = std::to_chars(exponent, exponent + sizeof exponent, d.Exponent - 1);
    for (const char* p = exponent; p < end.ptr; ++p)
        out.append(char16_t(*p));
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

bool ParseDecimal(const QString& text, QChar decimalSeparator, bool allowExponent, TDecimal& d)
{
    // d starts empty, and digits are appended to it as they are read, before the whole text is
    // known to be valid.
    d = TDecimal();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only blanks (U+0020) are skipped, not tabs or other white space.
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        d.Negative = text[i] == u'-';
        ++i;
    }
    int integerDigits = 0;
    bool anyDigit = false;
    // Integer and fraction digits go into one string, and integerDigits alone records where the
    // point was. For example, "12.5" becomes "125" with 2 integer digits, i.e. 0.125e2.
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        d.Digits += char(text[i].unicode());
        ++integerDigits;
        anyDigit = true;
        ++i;
    }
    // Only the given separator counts as the point. "5." and ".5" both read, while "." alone fails
    // below.
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            d.Digits += char(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (allowExponent && i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negative = text[i] == u'-';
            ++i;
        }
        bool expDigit = false;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            // The cap at 100000 keeps exponent * 10 from overflowing long; an exponent that large
            // is already far outside a double's range.
            exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), 100000L);
            expDigit = true;
            ++i;
        }
        // An 'E' with no digits after it, or after its sign, fails the whole parse.
        if (!expDigit)
            return false;
        if (negative)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    // Anything left over, such as a second separator, makes the parse fail.
    if (i != n)
        return false;
    // Leading zeros are counted here: "007" is read as 3 integer digits, and Normalize then
    // reduces it to "7" at Exponent 1.
    d.Exponent = integerDigits + int(exponent);
    Normalize(d);
    return true;
}

bool DecimalToDouble(const TDecimal& d, double& value)
{
    if (d.Digits.empty()) {
        value = 0;
        return true;
    }
    // "0.<digits>e<exponent>", on the stack for all but unusually long digit strings.
    QVarLengthArray<char, 64> text;
    // from_chars reads the 0.Digits x 10^Exponent form directly; for example, "125" at Exponent 2
    // builds "0.125e2", which is 12.5.
    text.append("0.", 2);
    text.append(d.Digits.data(), qsizetype(d.Digits.size()));
    char exponent[16] = {'e'};
    const char* exponentEnd = std::to_chars(exponent + 1, exponent + sizeof exponent, d.Exponent).ptr;
    text.append(exponent, exponentEnd - exponent);
    double result = 0;
    const auto [end, ec] = std::from_chars(text.constData(), text.constData() + text.size(), result);
    if (ec == std::errc::result_out_of_range) {
        if (d.Exponent > 0)
            return false;  // overflow
        result = 0;        // underflow reads as zero
    } else if (ec != std::errc()) {
        return false;
    }
    // The sign is applied after conversion, because the built text holds none.
    value = d.Negative ? -result : result;
    return true;
}

bool DecimalToCurrency(const TDecimal& d, Currency& value)
{
    if (d.Digits.empty()) {
        value = Currency();
        return true;
    }
    // Because raw is the value times 10000, its integer digits are the first Exponent + 4 digits.
    // For example, 12.34567 (Digits "1234567", Exponent 2) takes six of them, giving raw 123456.
    const long whole = long(d.Exponent) + 4;  // digits that form the raw integer
    // More than 19 digits exceeds any int64. A 19-digit value may still exceed it, which the range
    // check below catches; __int128 holds 19 digits without overflow.
    if (whole > 19)
        return false;
    __int128 raw = 0;
    for (long i = 0; i < whole; ++i)
        raw = raw * 10 + (i < long(d.Digits.size()) ? d.Digits[size_t(i)] - '0' : 0);
    if (whole < long(d.Digits.size())) {
        // Round the dropped digits half to even.
        const size_t first = size_t(std::max(whole, 0L));
        // A negative whole means the first dropped place is a zero ahead of the digits, so it
        // never rounds up. 0.00005 ("5", Exponent -4) has whole 0 and lead '5', with nothing after
        // it and raw 0 even, so raw stays 0. 0.00015 has raw 1, which is odd, so it becomes 2.
        const char lead = whole >= 0 ? d.Digits[first] : '0';
        const bool rest = d.Digits.size() > first + 1;
        const bool odd = (raw & 1) != 0;
        if (lead > '5' || (lead == '5' && (rest || odd)))
            raw += 1;
    }
    if (d.Negative)
        raw = -raw;
    // The range check runs after the sign is applied, so INT64_MIN itself is accepted.
    if (raw > INT64_MAX || raw < INT64_MIN)
        return false;
    value = Currency::FromRaw(int64_t(raw));
    return true;
}

namespace {

// Measures of one format section, gathered by Analyse from the characters outside quotes.
struct TPicture
{
    QString Text;
    // Counts the '0' and '#' places before the first point.
    int IntPlaces = 0;
    int FirstIntZero = -1;  // index of the first '0' among the integer places
    int DecPlaces = 0;
    // Decimal places up to this index are always written, even when they are zeros.
    int LastDecZero = -1;
    // Set by any ',' outside quotes, wherever it stands.
    bool Thousands = false;
    bool Scientific = false;
    // Counts the '0' places after E+ or E-; this is the minimum width of the exponent, capped at 4
    // below.
    int ExpDigits = 0;
};

// Splits a picture into its ";" sections, quotes respected.
QStringList SplitSections(const QString& format)
{
    // Quote characters stay in the section text, and a ';' inside quotes does not split. "0;(0)"
    // gives two sections; a format with no ';' gives one.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

TPicture Analyse(const QString& section)
{
    TPicture p;
    p.Text = section;
    bool point = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size()
                   && (section[i + 1] == u'+' || section[i + 1] == u'-') && !p.Scientific) {
            // Only the first E followed by a sign marks scientific notation. Digit places after it
            // set the exponent width and are not counted as integer or decimal places. The index
            // then steps back one so the loop's increment lands on the next character.
            p.Scientific = true;
            i += 2;
            while (i < section.size() && (section[i] == u'0' || section[i] == u'#')) {
                if (section[i] == u'0')
                    ++p.ExpDigits;
                ++i;
            }
            --i;
        } else if (c == u'0' || c == u'#') {
            // Places after any '.' count as decimals; a second '.' changes nothing.
            if (!point) {
                if (c == u'0' && p.FirstIntZero < 0)
                    p.FirstIntZero = p.IntPlaces;
                ++p.IntPlaces;
            } else {
                if (c == u'0')
                    p.LastDecZero = p.DecPlaces;
                ++p.DecPlaces;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            p.Thousands = true;
        }
    }
    p.ExpDigits = std::min(p.ExpDigits, 4);
    return p;
}

} // namespace

QString FormatPicture(const QString& format, TDecimal d, const TFormatSettings& fs)
{
    // An empty format gives general text, which switches to scientific past 15 integer digits.
    if (format.isEmpty())
        return GeneralText(d, 15, fs.DecimalSeparator);
    const QStringList sections = SplitSections(format);
    QString section = sections[0];
    bool showSign = d.Negative;
    // A negative value uses a non-empty second section and writes no minus of its own, so the
    // section controls the sign. Zero uses a non-empty third section. The choice is made before
    // rounding, so 0.001 with "0;-0;'zero'" shows "0".
    if (d.Negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        showSign = false;
    } else if (d.Digits.empty() && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    const TPicture p = Analyse(section);

    // Digits before and after the point, and the exponent when scientific.
    std::string intDigits, fracDigits;
    int exponent = 0;
    if (p.Scientific) {
        // Keeps intCount + DecPlaces significant digits and sets the exponent so that intCount
        // digits stand before the point. For example, 1234.5 with "0.00E+00" rounds to "123" at
        // Exponent 4, giving exponent 3, and shows 1.23E+03.
        const int intCount = std::max(p.IntPlaces, 1);
        RoundSignificant(d, intCount + p.DecPlaces);
        if (!d.Digits.empty())
            exponent = d.Exponent - intCount;
        std::string all = d.Digits;
        // Extra integer places are filled with zeros, and the exponent compensates: 5 with
        // "00.0E+0" becomes integer "50" with exponent -1.
        if (all.size() < size_t(intCount))
            all.resize(size_t(intCount), '0');
        intDigits = all.substr(0, size_t(intCount));
        fracDigits = all.substr(size_t(intCount));
        // Zero writes no integer digit of its own; the '0' places pad it below.
        if (d.Digits.empty())
            intDigits.clear();
        while (!intDigits.empty() && intDigits[0] == '0')
            intDigits.erase(0, 1);
    } else {
        // Rounds to the picture's decimal places, then splits the digits at Exponent. Integer
        // places beyond the digits become zeros, and a value below 1 gets the leading zeros of its
        // fraction.
        RoundDecimal(d, p.DecPlaces);
        const int n = int(d.Digits.size());
        if (d.Exponent > 0) {
            intDigits = d.Digits.substr(0, size_t(std::min(d.Exponent, n)));
            if (d.Exponent > n)
                intDigits.append(size_t(d.Exponent - n), '0');
            if (d.Exponent < n)
                fracDigits = d.Digits.substr(size_t(d.Exponent));
        } else {
            fracDigits = std::string(size_t(-d.Exponent), '0') + d.Digits;
        }
    }
    // A value that rounded to zero shows no minus.
    if (d.Digits.empty())
        showSign = false;
    // Trailing fraction zeros are dropped; only the '0' places bring zeros back.
    while (!fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();

    // The integer digits, padded with the zeros the '0' places ask for.
    std::string padded = intDigits;
    // Zeros are required from the first '0' place up to the point. "#,##0" requires one integer
    // digit and "000" requires three, so 5 shows as "005".
    const int zeroPlaces = p.FirstIntZero < 0 ? 0 : p.IntPlaces - p.FirstIntZero;
    if (int(padded.size()) < zeroPlaces)
        padded.insert(0, size_t(zeroPlaces - int(padded.size())), '0');
    const int padLen = int(padded.size());

    QString out;
    if (showSign)
        out += u'-';
    // Writes digit j of padded, then the thousands separator when a multiple of three digits
    // remains to its right.
    auto emitDigit = [&](int j) {
        out += QChar(padded[size_t(j)]);
        const int fromRight = padLen - 1 - j;
        if (p.Thousands && fromRight > 0 && fromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    // A picture with no integer places writes the whole integer part at once: at the point, at the
    // E, or at the end.
    auto emitAllInteger = [&]() {
        for (int j = 0; j < padLen; ++j)
            emitDigit(j);
    };

    int intIndex = 0, decIndex = 0;
    // With integer places, the digits are written at those places instead of all at once.
    bool point = false, integerDone = p.IntPlaces > 0;
    QChar quote;
    const QString& s = section;
    // Second pass: quoted text and other characters are written as they stand, and digits go at
    // the digit places.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (p.Scientific && (c == u'E' || c == u'e') && i + 1 < s.size()
                   && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            if (!integerDone) {
                emitAllInteger();
                integerDone = true;
            }
            out += c;
            // A negative exponent always shows '-'. A positive one shows '+' only after E+, and no
            // sign after E-.
            if (exponent < 0)
                out += u'-';
            else if (s[i + 1] == u'+')
                out += u'+';
            i += 2;
            while (i < s.size() && (s[i] == u'0' || s[i] == u'#'))
                ++i;
            --i;
            // The exponent is padded with zeros to ExpDigits, so 3 under "E+00" gives "03".
            out += QString::number(std::abs(exponent)).rightJustified(p.ExpDigits, u'0');
        } else if ((c == u'0' || c == u'#') && !point) {
            const int k = intIndex++;
            // The first integer place also takes every leading digit the picture has no room for:
            // 12345 with "0" writes 1234 here and 5 below.
            if (k == 0 && padLen > p.IntPlaces)
                for (int j = 0; j < padLen - p.IntPlaces; ++j)
                    emitDigit(j);
            // Places are right-aligned to the digits. When there are fewer digits than places, the
            // leftmost places (j below 0) write nothing, so 5 with "###" writes only 5.
            const int j = k - (p.IntPlaces - padLen);
            if (j >= 0)
                emitDigit(j);
        } else if (c == u'0' || c == u'#') {
            const int k = decIndex++;
            // A decimal place writes the next fraction digit, or a '0' when it is at or before the
            // last '0' place. So 1234.5 gives 1,234.50 with "#,##0.00" and 1234.5 with "0.##".
            if (k < int(fracDigits.size()))
                out += QChar(fracDigits[size_t(k)]);
            else if (k <= p.LastDecZero)
                out += u'0';
        } else if (c == u'.') {
            if (point)
                continue;
            point = true;
            if (!integerDone) {
                emitAllInteger();
                integerDone = true;
            }
            // The separator is written only when a decimal will follow, so 5 with "0.##" shows
            // "5".
            if (!fracDigits.empty() || p.LastDecZero >= 0)
                out += fs.DecimalSeparator;
        } else if (c == u',') {
            // grouping marker, not shown itself
        } else {
            out += c;
        }
    }
    // A picture with no digit places, no point and no E still writes the integer digits, at its
    // end.
    if (!integerDone)
        emitAllInteger();
    return out;
}

} // namespace PmDecimalText
