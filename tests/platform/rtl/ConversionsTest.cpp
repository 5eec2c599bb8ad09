/*
 * Checks conversions between numbers, booleans, currency amounts and text, in both directions.
 * Each conversion runs under an explicit TFormatSettings, either the defaults from
 * TFormatSettings::Create or SampleSettings with a decimal comma and dot thousands, and the short
 * forms read the process-wide FormatSettings. Most cases assert the exact text and then parse it
 * back under the same settings. Tests that change the global settings or NullStrictConvert hold a
 * TFormatSettingsSaver, so the previous values come back when the scope ends, even when it ends
 * through an exception.
 */
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The settings of the pack's sample data: decimal comma, ISO-like dates.
TFormatSettings SampleSettings()
{
    // Start from the defaults so that only the fields set below differ from
    // TFormatSettings::Create.
    TFormatSettings s = TFormatSettings::Create();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.DateSeparator = u'-';
    s.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return s;
}

} // namespace

TEST(FloatToStr, GeneralFormatBothSeparators)
{
    const TFormatSettings sample = SampleSettings();
    const TFormatSettings plain = TFormatSettings::Create();
    // Each case gives the expected text under the dot settings and under the comma settings. Both
    // zeros print "0". Up to 15 digits stay plain: 123456789012345 prints in full, but
    // 1234567890123456 has 16 digits, so it switches to exponent form rounded to 15 significant
    // digits, "1.23456789012346E15". 0.00001 stays plain and 0.000001 becomes "1E-6". 0.1 + 0.2
    // prints "0.3" because only 15 digits are kept.
    struct { double value; const char* dot; const char* comma; } cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1.5, "1.5", "1,5"},
        {-1.5, "-1.5", "-1,5"},
        {100, "100", "100"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {1.5e20, "1.5E20", "1,5E20"},
        {0.00001, "0.00001", "0,00001"},
        {0.000001, "1E-6", "1E-6"},
        {2.5e-10, "2.5E-10", "2,5E-10"},
        {0.1 + 0.2, "0.3", "0,3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.value, plain), QString::fromLatin1(c.dot)) << c.value;
        EXPECT_EQ(FloatToStr(c.value, sample), QString::fromLatin1(c.comma)) << c.value;
        // And back: what was written reads as the same number under the same settings.
        if (c.value != 0 && std::fabs(c.value - 1.0 / 3) > 1e-9 && c.value != 1234567890123456.0) {
            EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(c.comma), sample), c.value);
            EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(c.dot), plain), c.value);
        }
    }
    // The short forms use the global FormatSettings. NaN and negative infinity give fixed words,
    // not digits.
    EXPECT_EQ(FloatToStr(NAN), QStringLiteral("NAN"));
    EXPECT_EQ(FloatToStr(-INFINITY), QStringLiteral("-INF"));
}

TEST(FloatToStr, FifteenCorrectlyRoundedDigitsOverManyMagnitudes)
{
    // The text reads back as the value rounded to 15 significant digits, the
    // way the C library rounds it, at every magnitude, in both notations.
    const TFormatSettings plain = TFormatSettings::Create();
    // An xorshift generator with a fixed seed, so every run checks the same 20000 values.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Every other value has few digits (whole cents, short decimals), the rest all 17.
        double mantissa = double(state >> 11) / double(1ull << 53);
        // For i % 4 of 2 or 3, the mantissa is rounded to state % 16 decimals and then divided by
        // 1e4. For example, with 3 decimals, 0.123456 becomes round(123.456) = 123 and then
        // 0.0123.
        if (i % 4 >= 2)
            mantissa = std::round(mantissa * std::pow(10.0, int(state % 16))) / 1e4;
        // The sign alternates with i. state % 61 - 30 spreads the magnitude from 1e-30 to 1e30,
        // which covers both plain and exponent output.
        const double value = (i % 2 ? -1 : 1) * mantissa * std::pow(10.0, int(state % 61) - 30);
        char reference[64];
        // "%.14e" prints one digit before the point and 14 after, so the C library rounds the
        // value to 15 significant digits. strtod of that text is the expected value.
        std::snprintf(reference, sizeof reference, "%.14e", value);
        const QString text = FloatToStr(value, plain);
        // ASSERT stops at the first mismatch instead of reporting thousands of failures.
        ASSERT_EQ(StrToFloat(text, plain), std::strtod(reference, nullptr)) << reference << " " << qPrintable(text);
    }
    // Ties of the decimal digits, and carries through nines.
    EXPECT_EQ(FloatToStr(0.5, plain), QStringLiteral("0.5"));
    // 999999999999999.5 has 16 significant digits. Rounding to 15 carries through every nine to
    // 1000000000000000, which has 16 digits and so is written as "1E15".
    EXPECT_EQ(FloatToStr(999999999999999.5, plain), QStringLiteral("1E15"));
    EXPECT_EQ(FloatToStr(0.000099999999999999995, plain), QStringLiteral("0.0001"));
    // ffNumber with the default settings groups by comma. The .5 rounds away from zero, giving
    // 1234568.
    EXPECT_EQ(FloatToStrF(-1234567.5, ffNumber, 15, 0, plain), QStringLiteral("-1,234,568"));
    EXPECT_EQ(FloatToStrF(0.0625, ffFixed, 15, 6, plain), QStringLiteral("0.062500"));
    EXPECT_EQ(FloatToStrF(123, ffNumber, 15, 0, plain), QStringLiteral("123"));
}

TEST(FloatToStrF, FixedNumberExponentAndCurrency)
{
    TFormatSettings s = SampleSettings();
    s.CurrencyString = QStringLiteral("EUR");
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 2, s), QStringLiteral("1234,50"));
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2, s), QStringLiteral("1.234,50"));
    EXPECT_EQ(FloatToStrF(-1234567.125, ffNumber, 15, 2, s), QStringLiteral("-1.234.567,13"));
    EXPECT_EQ(FloatToStrF(0.125, ffFixed, 15, 2, s), QStringLiteral("0,13"));  // half away from zero
    EXPECT_EQ(FloatToStrF(1.005, ffFixed, 15, 2, s), QStringLiteral("1,01"));   // decimal, not binary, rounding
    // -0.001 rounds to zero at two decimals, and the minus sign is dropped rather than printed as
    // "-0,00".
    EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2, s), QStringLiteral("0,00"));
    EXPECT_EQ(FloatToStrF(5, ffFixed, 15, 0, s), QStringLiteral("5"));
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, s), QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, s), QStringLiteral("-1.234,50 EUR"));
    // With default settings a negative currency amount is wrapped in parentheses with "$", not
    // given a minus sign.
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, TFormatSettings::Create()), QStringLiteral("($1,234.50)"));
    // ffExponent writes Precision significant digits, 15 here, and pads the signed exponent to at
    // least Digits places: 3 gives "+002", and 2 below gives "-03" for 4 digits of mantissa.
    EXPECT_EQ(FloatToStrF(100, ffExponent, 15, 3, s), QStringLiteral("1,00000000000000E+002"));
    EXPECT_EQ(FloatToStrF(-0.00125, ffExponent, 4, 2, s), QStringLiteral("-1,250E-03"));
    // 1e20 has more integer digits than the precision of 15, so ffFixed falls back to exponent
    // form.
    EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2, s), QStringLiteral("1E20"));
}

TEST(FormatFloat, Pictures)
{
    const TFormatSettings s = SampleSettings();
    // In a picture, 0 forces a digit, # prints one only when needed, a comma anywhere turns on
    // ThousandSeparator grouping, and "." places DecimalSeparator. ";" splits the picture into
    // positive;negative;zero sections, quoted text is copied as is, and "E+"/"E-" start an
    // exponent. "#" with 0 gives an empty string. An empty picture falls back to the general
    // format.
    struct { const char* picture; double value; const char* text; } cases[] = {
        {"0.00", 1234.567, "1234,57"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#.##", 0.5, ",5"},
        {"0.##", 2, "2"},
        {"0.0#", 2.345, "2,35"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"0", -1234, "-1234"},
        {"0;(0)", -12, "(12)"},
        {"0;(0);'zero'", 0, "zero"},
        {"0.00E+00", 1234, "1,23E+03"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"'Total: '#,##0", 12345, "Total: 12.345"},
        {"000-0000", 5551234, "555-1234"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.picture), c.value, s), QString::fromLatin1(c.text))
            << c.picture << " " << c.value;
    // FromRaw(-123456789) is -12345.6789, since the raw value carries four decimal places.
    EXPECT_EQ(FormatCurr(QStringLiteral("#,##0.0000"), Currency::FromRaw(-123456789), s),
              QStringLiteral("-12.345,6789"));
}

TEST(StrToFloat, AcceptsOnlyTheCurrentDecimalSeparator)
{
    const TFormatSettings comma = SampleSettings();
    const TFormatSettings dot = TFormatSettings::Create();
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1,5"), comma), 1.5);
    // Only the current separator is accepted. A dot is not taken as a fallback under comma
    // settings, and a comma is not accepted under dot settings.
    EXPECT_THROW(StrToFloat(QStringLiteral("1.5"), comma), EConvertError);
    EXPECT_THROW(StrToFloat(QStringLiteral("1,5"), dot), EConvertError);
    // Surrounding spaces are trimmed, and an exponent, a leading sign with no integer digits, and
    // a trailing separator with no fraction are all accepted.
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("  -2,5e3 "), comma), -2500);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("+,5"), comma), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("7,"), comma), 7);
    // Thousands separators are rejected too ("1.234,5"), as are doubled signs, lone separators and
    // embedded spaces.
    for (const char* bad : {"", " ", "abc", "1,2,3", "1e", "1 2", ",", "1.234,5", "--1"}) {
        double ignored;
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(bad), ignored, comma)) << bad;
    }
    try {
        StrToFloat(QStringLiteral("x1"), comma);
        // Reached only when no exception was thrown.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x1' is not a valid floating point value"));
    }
    // The process-wide settings are what the short forms read.
    TFormatSettingsSaver saver;
    FormatSettings.DecimalSeparator = u',';
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("3,25")), 3.25);
    EXPECT_EQ(FloatToStr(3.25), QStringLiteral("3,25"));
}

TEST(Integers, ReadAndWrite)
{
    // TryStrToInt reads into a 32-bit int. "$" and "0x" mark hex, and a sign may come before "$".
    // Leading spaces are skipped, but a trailing space fails. 2147483648 is out of range, while
    // "$FFFFFFFF" fills all 32 bits and reads as -1.
    struct { const char* text; bool ok; int64_t value; } cases[] = {
        {"0", true, 0},          {"-17", true, -17},         {"+5", true, 5},
        {"  42", true, 42},      {"$FF", true, 255},         {"0x10", true, 16},
        {"-$10", true, -16},     {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, -2147483648LL},
        {"$FFFFFFFF", true, -1}, {"42 ", false, 0},          {"", false, 0},
        {"1.5", false, 0},       {"12a", false, 0},          {"$", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text), value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
    }
    // The 64-bit readers cover the full signed and unsigned ranges, and one past INT64_MAX throws.
    EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), INT64_MIN);
    EXPECT_THROW(StrToInt64(QStringLiteral("9223372036854775808")), EConvertError);
    EXPECT_EQ(StrToUInt64(QStringLiteral("18446744073709551615")), UINT64_MAX);
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 7), 7);
    // The hex digits are uppercase and left-padded with zeros to the requested width.
    EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(IntToStr(-12), QStringLiteral("-12"));
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(IntToStr(INT64_MIN), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(IntToStr(INT64_MAX), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(UIntToStr(UINT64_MAX), QStringLiteral("18446744073709551615"));
    try {
        StrToInt(QStringLiteral("abc"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid integer value"));
    }
}

TEST(Booleans, ReadAndWrite)
{
    // With one argument true is written as "-1". Passing true as the second argument gives words
    // such as "False".
    EXPECT_EQ(BoolToStr(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToStr(false, true), QStringLiteral("False"));
    // Reading ignores case and also takes "-1" and "0", but other words such as "yes" raise
    // EConvertError.
    EXPECT_TRUE(StrToBool(QStringLiteral("tRUE")));
    EXPECT_FALSE(StrToBool(QStringLiteral("false")));
    EXPECT_TRUE(StrToBool(QStringLiteral("-1")));
    EXPECT_FALSE(StrToBool(QStringLiteral("0")));
    EXPECT_THROW(StrToBool(QStringLiteral("yes")), EConvertError);
}

TEST(CurrencyText, ExactBothWays)
{
    const TFormatSettings comma = SampleSettings();
    // The text is rounded to four decimals, half to even: 0,00005 goes down to raw 0, 0,00015 goes
    // up to raw 2, and 0,000151 is above half so it gives 2. The extremes map to INT64_MAX and
    // INT64_MIN. An exponent is allowed, and CurrToStr drops trailing zeros, so raw 1500000 prints
    // "150".
    struct { const char* text; int64_t raw; const char* back; } cases[] = {
        {"0", 0, "0"},
        {"1,5", 15000, "1,5"},
        {"-1234,5678", -12345678, "-1234,5678"},
        {"0,00005", 0, "0"},        // half to even: down to 0
        {"0,00015", 2, "0,0002"},   // half to even: up to 2
        {"0,000151", 2, "0,0002"},
        {"922337203685477,5807", INT64_MAX, "922337203685477,5807"},
        {"-922337203685477,5808", INT64_MIN, "-922337203685477,5808"},
        {"1,5e2", 1500000, "150"},
    };
    for (const auto& c : cases) {
        const Currency value = StrToCurr(QString::fromLatin1(c.text), comma);
        EXPECT_EQ(value.Raw(), c.raw) << c.text;
        EXPECT_EQ(CurrToStr(value, comma), QString::fromLatin1(c.back)) << c.text;
    }
    Currency ignored;
    // One raw unit past INT64_MAX fails instead of wrapping.
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("922337203685477,5808"), ignored, comma));
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("1.5"), ignored, comma));
    // Raw 12345678 is 1234.5678, and two decimals round it to 1.234,57.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345678), ffNumber, 2, comma), QStringLiteral("1.234,57"));
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-5000), ffCurrency, 2, TFormatSettings::Create()),
              QStringLiteral("($0.50)"));
}

TEST(FormatSettingsSaver, RestoresSettingsAndNullRuleOnEveryExit)
{
    // Keep the values from before the test to compare against after the saver's scope is left
    // through an exception.
    const QChar decimal = FormatSettings.DecimalSeparator;
    const bool strict = NullStrictConvert;
    try {
        TFormatSettingsSaver saver;
        FormatSettings.DecimalSeparator = u'#';
        FormatSettings.ShortDateFormat = QStringLiteral("d.M.yyyy");
        NullStrictConvert = !strict;
        throw EAbort(QStringLiteral("leave"));
    } catch (const EAbort&) {
    }
    EXPECT_EQ(FormatSettings.DecimalSeparator, decimal);
    // The saver restores fields not tested individually as well, such as ShortDateFormat, which is
    // back at its default.
    EXPECT_EQ(FormatSettings.ShortDateFormat, TFormatSettings::Create().ShortDateFormat);
    EXPECT_EQ(NullStrictConvert, strict);
}

TEST(FormatSettings, DefaultsAndLocale)
{
    const TFormatSettings d = TFormatSettings::Create();
    EXPECT_EQ(d.DecimalSeparator, QChar(u'.'));
    EXPECT_EQ(d.ShortDateFormat, QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(d.LongMonthNames[0], QStringLiteral("January"));
    EXPECT_EQ(d.ShortDayNames[0], QStringLiteral("Sun"));
    // A locale passed to Create fills in separators and localized month and day names. Index 0 of
    // the name arrays is January and Sunday.
    const TFormatSettings german = TFormatSettings::Create(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.DecimalSeparator, QChar(u','));
    EXPECT_EQ(german.DateSeparator, QChar(u'.'));
    EXPECT_EQ(german.LongMonthNames[2], QStringLiteral("März"));
    EXPECT_EQ(german.LongDayNames[0], QStringLiteral("Sonntag"));
}
