#pragma once
// Date and time values of the platform.
//
// A date-time is a double: the whole part counts days from 1899-12-30 (day 0),
// the fraction is the time of day. Before day 0 the whole part is negative
// while the time fraction stays positive: -1.25 is 1899-12-29 06:00, so the
// day is Trunc(value) and the time is |Frac(value)|.
//
// TDateTime, TDate and TTime are distinct types so that reflection can tell a
// date property from a date-time or a plain double property; all three convert
// implicitly to and from double, so they compute like the numbers they are.
// A TDate or a TTime converts implicitly to a TDateTime and back (the value
// is kept as it is; DateOf and TimeOf take the parts).

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QTime>
#include <cstdint>

struct TDateTime
{
    double Value = 0;
    constexpr TDateTime() = default;
    constexpr TDateTime(double value) : Value(value) {}
    constexpr operator double() const { return Value; }
    TDateTime& operator+=(double days) { Value += days; return *this; }
    TDateTime& operator-=(double days) { Value -= days; return *this; }
};

struct TDate
{
    double Value = 0;
    constexpr TDate() = default;
    constexpr TDate(double value) : Value(value) {}
    constexpr TDate(TDateTime value) : Value(value.Value) {}
    constexpr operator double() const { return Value; }
    constexpr operator TDateTime() const { return TDateTime(Value); }
    TDate& operator+=(double days) { Value += days; return *this; }
    TDate& operator-=(double days) { Value -= days; return *this; }
};

struct TTime
{
    double Value = 0;
    constexpr TTime() = default;
    constexpr TTime(double value) : Value(value) {}
    constexpr TTime(TDateTime value) : Value(value.Value) {}
    constexpr operator double() const { return Value; }
    constexpr operator TDateTime() const { return TDateTime(Value); }
};

Q_DECLARE_METATYPE(TDateTime)
Q_DECLARE_METATYPE(TDate)
Q_DECLARE_METATYPE(TTime)

// Days between 0001-01-01 and 1899-12-30 (the platform's DateDelta).
inline constexpr int DateDelta = 693594;
inline constexpr double HoursPerDay = 24, MinsPerDay = 24 * 60, SecsPerDay = 24 * 60 * 60;
inline constexpr double MSecsPerDay = SecsPerDay * 1000;

// Day-of-week numbers of DayOfWeek: 1 = Sunday ... 7 = Saturday.
// DayOfTheWeek (ISO): 1 = Monday ... 7 = Sunday.

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInMonth(TDateTime value);
int DaysInAYear(int year);

// Encoding fails with EConvertError ("Invalid argument to date encode" /
// "Invalid argument to time encode") for out-of-range parts; Try... report it.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result);

// Decoding rounds to the nearest millisecond first, so 0.99999999999 is the
// next midnight rather than 23:59:59.1000.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec);
// Also reports the day of the week (1 = Sunday) and returns whether the year is a leap year.
bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dow);

int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int MilliSecondOf(TDateTime value);

int DayOfWeek(TDateTime value);     // 1 = Sunday ... 7 = Saturday
int DayOfTheWeek(TDateTime value);  // 1 = Monday ... 7 = Sunday (ISO 8601)
int DayOfTheYear(TDateTime value);  // 1 ... 366
// ISO 8601 week number (weeks start on Monday; week 1 holds the first
// Thursday). The overload reports the ISO year the week belongs to.
int WeekOfTheYear(TDateTime value);
int WeekOfTheYear(TDateTime value, int& isoYear);
int WeeksInAYear(int year);

// The date part (time 00:00) and the time part (date 1899-12-30).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// Adds months keeping the time; a day beyond the target month's end is
// clamped to its last day (Jan 31 + 1 month = Feb 28 or 29).
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncDay(TDateTime value, int days = 1);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);  // last day, 23:59:59.999

TDateTime Date();  // today, 00:00
TDateTime Time();  // the time of day now, on day 0
TDateTime Now();

// Bridges to Qt's types. An invalid QDate/QDateTime raises EConvertError.
QDate DateTimeToQDate(TDateTime value);
QTime DateTimeToQTime(TDateTime value);
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateToDateTime(const QDate& date);
TDateTime QDateTimeToDateTime(const QDateTime& dateTime);
TDateTime QTimeToDateTime(const QTime& time);

// Time stamps as the platform's date-time conversions see them: days since
// 0001-01-01 (day 1) and milliseconds since midnight.
struct TTimeStamp
{
    int Time = 0;  // milliseconds since midnight
    int Date = 0;  // one plus the number of days since 0001-01-01
};
TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);
