/*
 * TDateTime is a day count from 1899-12-30, which is day 0, with the time of day as the fraction.
 * These tests cover encoding and decoding around and before day 0, calendar and ISO-week helpers,
 * IncMonth, the FormatDateTime tokens, and parsing where the order of the elements comes from
 * ShortDateFormat and the separators come from the settings. Failed parses return false from the
 * Try forms and otherwise raise EConvertError with the text in the message. TDate, TTime and
 * TDateTime are separate Qt metatypes, and a date converts to a date-time.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TFormatSettings SampleSettings()
{
    TFormatSettings s = TFormatSettings::Create();
    s.DecimalSeparator = u',';
    s.DateSeparator = u'-';
    s.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    s.TimeSeparator = u'.';
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    return s;
}

} // namespace

TEST(DateTime, EncodeDecodeAroundDayZero)
{
    // Before day 0 the integer part counts days backwards, but the fraction still runs forward
    // within that day. -1.25 is the day -1 (1899-12-29) at 0.25 of a day, 06:00, and -0.5 is day 0
    // at 12:00.
    struct { double value; int y, m, d, h, n, s, ms; } cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 0},
        {1, 1899, 12, 31, 0, 0, 0, 0},
        {2, 1900, 1, 1, 0, 0, 0, 0},
        {-1, 1899, 12, 29, 0, 0, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0, 0},   // negative day, positive time fraction
        {-0.5, 1899, 12, 30, 12, 0, 0, 0},
        {45352.75, 2024, 3, 1, 18, 0, 0, 0},
        {-693593, 1, 1, 1, 0, 0, 0, 0},
        {2958465, 9999, 12, 31, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int y, m, d, h, n, s, ms;
        DecodeDateTime(c.value, y, m, d, h, n, s, ms);
        EXPECT_EQ(std::tie(y, m, d, h, n, s, ms), std::tie(c.y, c.m, c.d, c.h, c.n, c.s, c.ms)) << c.value;
        // Between -1 and 0 a moment has two forms; encoding gives the positive one.
        const double canonical = c.value < 0 && c.value > -1 ? -c.value : c.value;
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms), canonical);
    }
    // Rounding to the millisecond carries into the next day.
    EXPECT_EQ(DayOf(0.99999999999), 31);
    EXPECT_EQ(MilliSecondOf(EncodeTime(1, 2, 3, 4)), 4);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 1), EConvertError);
    TDateTime t;
    // The Try form accepts exactly 24:00:00.000 as 1.0, one whole day. Any later time, as in the
    // throw above, is rejected.
    EXPECT_TRUE(TryEncodeTime(24, 0, 0, 0, t));
    EXPECT_DOUBLE_EQ(t, 1.0);
}

TEST(DateTime, CalendarHelpers)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 4, 10)), 30);
    // DayOfWeek numbers the days from Sunday = 1 to Saturday = 7. DayOfTheWeek uses ISO numbering,
    // from Monday = 1 to Sunday = 7.
    EXPECT_EQ(DayOfWeek(0), 7);                           // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);      // Sunday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 3)), 7);   // ISO: Sunday is 7
    EXPECT_EQ(DayOfTheYear(EncodeDate(2024, 12, 31)), 366);

    // ISO week 1 is the week that holds the year's first Thursday. So Friday 2021-01-01 falls in
    // week 53 of 2020, and Monday 2024-12-30 falls in week 1 of 2025. The out-parameter returns
    // that ISO year.
    struct { int y, m, d, week, isoYear; } weeks[] = {
        {2021, 1, 1, 53, 2020}, {2021, 1, 4, 1, 2021},   {2024, 12, 30, 1, 2025},
        {2026, 1, 1, 1, 2026},  {2020, 12, 31, 53, 2020}, {2023, 6, 15, 24, 2023},
    };
    for (const auto& w : weeks) {
        int isoYear;
        EXPECT_EQ(WeekOfTheYear(EncodeDate(w.y, w.m, w.d), isoYear), w.week) << w.y << "-" << w.m << "-" << w.d;
        EXPECT_EQ(isoYear, w.isoYear);
    }
    EXPECT_EQ(WeeksInAYear(2020), 53);
    EXPECT_EQ(WeeksInAYear(2021), 52);
}

TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime)
{
    // The day is clamped to the length of the target month: Jan 31 plus one month is Feb 29 in
    // 2024 and Feb 28 in 2023. -13 months from 2024-01-15 goes back across two year boundaries to
    // 2022-12-15.
    struct { int y, m, d, months, ry, rm, rd; } cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29}, {2023, 1, 31, 1, 2023, 2, 28}, {2024, 3, 31, -1, 2024, 2, 29},
        {2024, 12, 15, 1, 2025, 1, 15}, {2024, 1, 15, -13, 2022, 12, 15}, {2024, 5, 31, 12, 2025, 5, 31},
    };
    for (const auto& c : cases) {
        const TDateTime r = IncMonth(EncodeDateTime(c.y, c.m, c.d, 13, 30, 0, 0), c.months);
        EXPECT_DOUBLE_EQ(r, EncodeDateTime(c.ry, c.rm, c.rd, 13, 30, 0, 0)) << c.y << "-" << c.m << "-" << c.d;
    }
    // Before day 0 the time stays a positive fraction of the shifted day.
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDateTime(1899, 11, 30, 6, 0, 0, 0), -1),
                     EncodeDateTime(1899, 10, 30, 6, 0, 0, 0));
}

TEST(DateTime, TodayAndNowAgree)
{
    const TDateTime now = Now();
    // DateOf drops the time part, so it should equal today's Date().
    EXPECT_EQ(double(DateOf(now)), double(Date()));
    EXPECT_GE(double(TimeOf(now)), 0.0);
    EXPECT_LT(double(TimeOf(now)), 1.0);
    EXPECT_EQ(DateTimeToQDate(Date()), QDate::currentDate());
}

TEST(DateTime, DistinctTypesRegisteredWithQt)
{
    EXPECT_NE(QMetaType::fromType<TDate>(), QMetaType::fromType<TDateTime>());
    EXPECT_NE(QMetaType::fromType<TDateTime>(), QMetaType::fromType<double>());
    EXPECT_STREQ(QMetaType::fromType<TDate>().name(), "TDate");
    EXPECT_STREQ(QMetaType::fromType<TTime>().name(), "TTime");
    EXPECT_STREQ(QMetaType::fromType<TDateTime>().name(), "TDateTime");
    const TDate d = EncodeDate(2024, 1, 1);
    const TDateTime dt = d;  // a date widens to a date-time
    // Widening keeps the same day count, so adding half a day and subtracting the date leaves
    // exactly 0.5.
    EXPECT_DOUBLE_EQ(dt + 0.5 - d, 0.5);
}

TEST(FormatDateTime, Tokens)
{
    const TFormatSettings s = SampleSettings();
    const TDateTime v = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    // In the format, "/" and ":" are replaced by the settings' separators ("-" and "."), and other
    // punctuation is copied. "m" right after an hour token means minutes, otherwise month, while
    // "n" always means minutes. AM/PM, am/pm, a/p and ampm switch to the 12-hour clock. Quoted
    // text is literal. "ddddd" and "c" use the short date, and c adds the long time. "t" is the
    // short time, "tt" the long time, "z" the milliseconds unpadded and "zzz" three digits.
    struct { const char* format; const char* text; } cases[] = {
        {"yyyy/mm/dd", "2024-03-05"},
        {"d/m/yy", "5-3-24"},
        {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
        {"ddddd", "2024-03-05"},
        {"hh:mm:ss.zzz", "14.07.09.045"},  // "." is no token: copied as is
        {"h:nn", "14.07"},
        {"hh:mm", "14.07"},             // mm right after hh means minutes
        {"mm hh", "03 14"},
        {"HH:NN AM/PM", "02.07 PM"},
        {"h:nn a/p", "2.07 p"},
        {"h ampm", "2 PM"},
        {"'yyyy' \"mm\" yyyy", "yyyy mm 2024"},
        {"c", "2024-03-05 14.07.09"},
        {"t", "14.07"},
        {"tt", "14.07.09"},
        {"z", "45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), v, s), QString::fromLatin1(c.text)) << c.format;
    // Midnight and 12-hour edge hours.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h AM/PM"), EncodeTime(0, 30, 0, 0), s), QStringLiteral("12 AM"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("h am/pm"), EncodeTime(12, 0, 0, 0), s), QStringLiteral("12 pm"));
}

TEST(DateTimeText, BothWaysWithSampleSettings)
{
    const TFormatSettings s = SampleSettings();
    // A date with no time prints without a time in DateTimeToStr, while TimeToStr still gives
    // "00.00.00". The negative day at 06:00 and year 1, padded to "0001", must both read back to
    // the same value.
    struct { TDateTime value; const char* date; const char* time; const char* both; } cases[] = {
        {EncodeDate(2024, 3, 5), "2024-03-05", "00.00.00", "2024-03-05"},
        {EncodeDateTime(2024, 12, 31, 23, 59, 58, 0), "2024-12-31", "23.59.58", "2024-12-31 23.59.58"},
        {EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), "1899-12-29", "06.00.00", "1899-12-29 06.00.00"},
        {EncodeDate(1, 1, 1), "0001-01-01", "00.00.00", "0001-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToStr(c.value, s), QString::fromLatin1(c.date));
        EXPECT_EQ(TimeToStr(c.value, s), QString::fromLatin1(c.time));
        EXPECT_EQ(DateTimeToStr(c.value, s), QString::fromLatin1(c.both));
        EXPECT_DOUBLE_EQ(StrToDateTime(QString::fromLatin1(c.both), s), c.value) << c.both;
        EXPECT_DOUBLE_EQ(StrToDate(QString::fromLatin1(c.date), s), DateOf(c.value)) << c.date;
    }
}

TEST(DateTimeText, ElementOrderComesFromTheShortDateFormat)
{
    TFormatSettings s = TFormatSettings::Create();
    // The order of the numbers in the text follows ShortDateFormat, but the separator comes from
    // DateSeparator: "-" is accepted with "yyyy/MM/dd". Spaces around numbers, missing zero
    // padding and a two-digit year ("24" gives 2024) are accepted.
    struct { const char* format; QChar sep; const char* text; int y, m, d; } cases[] = {
        {"M/d/yyyy", u'/', "3/5/2024", 2024, 3, 5},
        {"dd.MM.yyyy", u'.', "05.03.2024", 2024, 3, 5},
        {"dd.MM.yyyy", u'.', " 5 . 3 . 2024 ", 2024, 3, 5},
        {"yyyy/MM/dd", u'-', "2024-3-5", 2024, 3, 5},
        {"dd/MM/yy", u'/', "05/03/24", 2024, 3, 5},
    };
    for (const auto& c : cases) {
        s.ShortDateFormat = QString::fromLatin1(c.format);
        s.DateSeparator = c.sep;
        EXPECT_DOUBLE_EQ(StrToDate(QString::fromLatin1(c.text), s), EncodeDate(c.y, c.m, c.d)) << c.text;
    }
    // Two numbers: day and month of the current year.
    s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.DateSeparator = u'.';
    // With only two numbers the year is missing, and the current year is used.
    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("5.3"), s), EncodeDate(QDate::currentDate().year(), 3, 5));
}

TEST(DateTimeText, FailuresRaiseConversionErrors)
{
    const TFormatSettings s = SampleSettings();
    // Each input fails for a different reason: "/" is not the date separator "-", 30 February and
    // month 13 do not exist, hour 25 is out of range, and a time with four parts is rejected.
    for (const char* bad : {"", "2024/03/05", "2024-02-30", "2024-13-01", "x", "2024-03-05 25.00", "2024-03-05 1.2.3.4"}) {
        TDateTime ignored;
        EXPECT_FALSE(TryStrToDateTime(QString::fromLatin1(bad), ignored, s)) << bad;
    }
    try {
        StrToDate(QStringLiteral("2024/03/05"), s);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'2024/03/05' is not a valid date"));
    }
    // The sample settings use "." as the time separator, so "12:30" cannot be read as a time.
    EXPECT_THROW(StrToTime(QStringLiteral("12:30"), s), EConvertError);
    EXPECT_THROW(StrToDateTime(QStringLiteral("soon"), s), EConvertError);
}

TEST(DateTimeText, TimesWithClockSuffixes)
{
    const TFormatSettings s = TFormatSettings::Create();
    // With the default settings 12 AM is hour 0 and 12 PM is hour 12. A lone number is an hour,
    // and a fourth part after the seconds is the milliseconds.
    struct { const char* text; int h, n, sec, ms; } cases[] = {
        {"14:30", 14, 30, 0, 0}, {"2:30 PM", 14, 30, 0, 0}, {"12:00 AM", 0, 0, 0, 0},
        {"12:15 pm", 12, 15, 0, 0}, {"9", 9, 0, 0, 0}, {"1:02:03.4", 1, 2, 3, 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToTime(QString::fromLatin1(c.text), s), EncodeTime(c.h, c.n, c.sec, c.ms)) << c.text;
    TDateTime ignored;
    // PM after an hour above 12, and minute 60, are rejected rather than wrapped.
    EXPECT_FALSE(TryStrToTime(QStringLiteral("13:00 PM"), ignored, s));
    EXPECT_FALSE(TryStrToTime(QStringLiteral("10:60"), ignored, s));
    // A time alone is a date-time on day 0.
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("6:00 AM"), s), 0.25);
    // The default settings write what they read.
    const TDateTime v = EncodeDateTime(2024, 3, 5, 18, 4, 5, 0);
    // The defaults write the 12-hour clock with the seconds, and StrToDateTime must read that same
    // text back exactly.
    EXPECT_EQ(DateTimeToStr(v, s), QStringLiteral("3/5/2024 6:04:05 PM"));
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(v, s), s), v);
}
