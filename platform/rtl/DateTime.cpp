/*
 * Converts between the double date-time (days since 1899-12-30, time of day as the fraction) and
 * calendar parts, time stamps and Qt's date types. Most paths first go through
 * DateTimeToTimeStamp, which rounds to the millisecond and splits the value into a day number and
 * a non-negative millisecond count. SerialDay and TimePart reread those two halves, and Compose
 * joins a day and a time fraction by the sign rule. Calendar arithmetic is left to QDate through
 * Julian day numbers. Bad parts make the Try... functions return false and the others raise
 * EConvertError.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// Julian day number of 1899-12-30, day 0 of a date-time.
constexpr qint64 JulianDayOfZero = 2415019;
constexpr qint64 MSecsPerDayInt = 86400000;

// Whole days from day 0 after millisecond rounding: -1.25 gives -1, and 0.99999999999 gives 1.
int64_t SerialDay(TDateTime value)
{
    return DateTimeToTimeStamp(value).Date - DateDelta;
}

// Composes a date (whole days) and a time fraction by the platform's rule
// that the time part adds away from zero for dates before day 0.
double Compose(double date, double time)
{
    // Compose(-1, 0.25) gives -1.25, which DateTimeToTimeStamp reads back as day -1 at 06:00.
    return date >= 0 ? date + time : date - time;
}

double TimePart(TDateTime value)
{
    // Always in [0, 1), even for negative values, because the stamp's time is already
    // non-negative.
    return DateTimeToTimeStamp(value).Time / MSecsPerDay;
}

} // namespace

TTimeStamp DateTimeToTimeStamp(TDateTime value)
{
    // The limit of ten million days keeps the millisecond count below and both int fields of the
    // stamp in range.
    if (!std::isfinite(value.Value) || std::fabs(value.Value) > 1.0e7)
        throw EConvertError(QStringLiteral("Invalid date/time value: %1").arg(value.Value));
    // Rounding first turns a fraction a hair below a whole day into the next day at 00:00 instead
    // of a time out of range.
    const int64_t ms = std::llround(value.Value * MSecsPerDay);
    TTimeStamp stamp;
    stamp.Date = int(DateDelta + ms / MSecsPerDayInt);  // truncating: the day moves toward 0
    // For -1.25, ms is -108000000; the day above truncates to -1, and the remainder of the
    // absolute value gives 21600000 ms, 06:00.
    stamp.Time = int(std::llabs(ms) % MSecsPerDayInt);
    return stamp;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp)
{
    // Date 693593 with Time 21600000 gives Compose(-1, 0.25) = -1.25.
    return Compose(double(stamp.Date - DateDelta), stamp.Time / MSecsPerDay);
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("Invalid month: %1").arg(month));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInMonth(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return DaysInAMonth(y, m);
}

int DaysInAYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The day is checked against its month here, so 2023-02-29 fails before it reaches QDate.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInAMonth(year, month))
        return false;
    // 1899-12-31 encodes as 1 and 1899-12-29 as -1.
    result = double(QDate(year, month, day).toJulianDay() - JulianDayOfZero);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    // 24:00:00.000 is accepted as the end of a day, as the platform does.
    if (hour < 0 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    if (hour > 24 || (hour == 24 && (min || sec || msec)))
        return false;
    // 12:00:00.000 gives 43200000 / 86400000 = 0.5, and 24:00 gives 1.0.
    result = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result)
{
    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
        return false;
    // Before day 0 the time is subtracted: 1899-12-29 06:00 becomes -1 - 0.25 = -1.25.
    result = Compose(date, time);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime result;
    if (!TryEncodeTime(hour, min, sec, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    return Compose(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const QDate date = QDate::fromJulianDay(SerialDay(value) + JulianDayOfZero);
    date.getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    // 45296789 ms splits into 789 ms, 56 s, 34 min and hour 12.
    int ms = DateTimeToTimeStamp(value).Time;
    msec = ms % 1000;
    ms /= 1000;
    sec = ms % 60;
    ms /= 60;
    min = ms % 60;
    hour = ms / 60;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dow)
{
    DecodeDate(value, year, month, day);
    dow = DayOfWeek(value);
    return IsLeapYear(year);
}

// Each of these decodes a whole date or time and keeps one part; MilliSecondOf reads the stamp
// directly.
int YearOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return y; }
int MonthOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return m; }
int DayOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return d; }
int HourOf(TDateTime value) { int h, n, s, z; DecodeTime(value, h, n, s, z); return h; }
int MinuteOf(TDateTime value) { int h, n, s, z; DecodeTime(value, h, n, s, z); return n; }
int SecondOf(TDateTime value) { int h, n, s, z; DecodeTime(value, h, n, s, z); return s; }
int MilliSecondOf(TDateTime value) { return DateTimeToTimeStamp(value).Time % 1000; }

// The stamp's Date for 0001-01-01 is 1, so 1 % 7 + 1 = 2, Monday in the Sunday-first numbering.
int DayOfWeek(TDateTime value)
{
    // Time stamp day 1 (0001-01-01) was a Monday.
    return DateTimeToTimeStamp(value).Date % 7 + 1;
}

int DayOfTheWeek(TDateTime value)
{
    return (DateTimeToTimeStamp(value).Date - 1) % 7 + 1;
}

int DayOfTheYear(TDateTime value)
{
    // January 1 gives 1, and December 31 of a leap year gives 366.
    return int(SerialDay(value) - SerialDay(EncodeDate(YearOf(value), 1, 1))) + 1;
}

int WeekOfTheYear(TDateTime value, int& isoYear)
{
    // The ISO week belongs to the year of its Thursday.
    const double thursday = double(SerialDay(value)) + (4 - DayOfTheWeek(value));
    // 2021-01-01 is a Friday (5), so its Thursday is 2020-12-31: the ISO year is 2020, and day 366
    // gives week (366 - 1) / 7 + 1 = 53.
    isoYear = YearOf(thursday);
    return (DayOfTheYear(thursday) - 1) / 7 + 1;
}

int WeekOfTheYear(TDateTime value)
{
    int isoYear;
    return WeekOfTheYear(value, isoYear);
}

int WeeksInAYear(int year)
{
    // A year has 53 ISO weeks when it starts on a Thursday, or on a Wednesday in a leap year.
    const int jan1 = DayOfTheWeek(EncodeDate(year, 1, 1));
    // 2015 starts on a Thursday, and 2020, a leap year, starts on a Wednesday; both have 53 weeks.
    return jan1 == 4 || (jan1 == 3 && IsLeapYear(year)) ? 53 : 52;
}

TDateTime DateOf(TDateTime value)
{
    return double(SerialDay(value));
}

TDateTime TimeOf(TDateTime value)
{
    return TimePart(value);
}

TDateTime IncMonth(TDateTime value, int months)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    // Months are counted from year 0, so the carry works in both directions. 2024-01-31 plus 1
    // gives total 24289, which is year 2024, month 2, with the day clamped to 29. A target year
    // outside 1..9999 makes EncodeDate raise.
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    d = std::min(d, DaysInAMonth(y, m));
    return Compose(EncodeDate(y, m, d), TimePart(value));
}

TDateTime IncYear(TDateTime value, int years)
{
    return IncMonth(value, years * 12);
}

TDateTime IncDay(TDateTime value, int days)
{
    // The time is rejoined by the sign of the new day: 0.25 minus one day gives Compose(-1, 0.25)
    // = -1.25.
    return Compose(double(SerialDay(value) + days), TimePart(value));
}

TDateTime StartOfTheMonth(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

TDateTime Date()
{
    return QDateToDateTime(QDate::currentDate());
}

TDateTime Time()
{
    return QTimeToDateTime(QTime::currentTime());
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

QDate DateTimeToQDate(TDateTime value)
{
    return QDate::fromJulianDay(SerialDay(value) + JulianDayOfZero);
}

QTime DateTimeToQTime(TDateTime value)
{
    return QTime::fromMSecsSinceStartOfDay(DateTimeToTimeStamp(value).Time);
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    return QDateTime(DateTimeToQDate(value), DateTimeToQTime(value));
}

TDateTime QDateToDateTime(const QDate& date)
{
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Invalid date"));
    // QDate accepts years outside 1..9999, and EncodeDate raises for those too.
    return EncodeDate(date.year(), date.month(), date.day());
}

TDateTime QTimeToDateTime(const QTime& time)
{
    if (!time.isValid())
        throw EConvertError(QStringLiteral("Invalid time"));
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        throw EConvertError(QStringLiteral("Invalid date and time"));
    // The date and time parts are taken as the QDateTime reports them and joined by the sign rule.
    return Compose(QDateToDateTime(dateTime.date()), QTimeToDateTime(dateTime.time()));
}
