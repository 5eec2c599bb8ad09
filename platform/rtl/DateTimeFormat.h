#pragma once
// Date and time as text, with the platform's format tokens.
//
// FormatDateTime tokens (letters case-insensitive; text in '...' or "..." is
// copied; any other character is copied):
//   c        short date, then a blank and the long time unless the time is midnight
//   d dd     day without / with leading zero;  ddd dddd  short / long day name
//   ddddd    short date format;  dddddd  long date format
//   m mm     month without / with leading zero, or minutes right after an hour token
//   mmm mmmm short / long month name
//   yy yyyy  two- / four-digit year
//   h hh     hour;  n nn  minute;  s ss  second;  z zzz  millisecond
//   t tt     short / long time format
//   am/pm a/p ampm   12-hour clock with "am"/"pm", "a"/"p" (case as written) or
//                    the settings' TimeAMString / TimePMString
//   /        the date separator;  :  the time separator
//
// Reading (StrToDate and friends) takes the order of day, month and year from
// the short date format and the date separator from the settings; a year of
// one or two digits is placed by TwoDigitYearCenturyWindow; a missing year is
// the current one. A time reads as hours[:minutes[:seconds[.milliseconds]]]
// with the time separator, optionally followed by AM/PM (the settings' strings
// or "AM"/"PM"). Failures raise EConvertError: "'%s' is not a valid date",
// "'%s' is not a valid time", "'%s' is not a valid date and time".

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);

QString DateToStr(TDateTime value);
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString TimeToStr(TDateTime value);
QString TimeToStr(TDateTime value, const TFormatSettings& settings);
// Short date, a blank and the long time; the time is left out at midnight.
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

TDateTime StrToDate(const QString& text);
TDateTime StrToDate(const QString& text, const TFormatSettings& settings);
TDateTime StrToTime(const QString& text);
TDateTime StrToTime(const QString& text, const TFormatSettings& settings);
// A date optionally followed by a time, or a time alone (on day 0).
TDateTime StrToDateTime(const QString& text);
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);

bool TryStrToDate(const QString& text, TDateTime& value);
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(const QString& text, TDateTime& value);
bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(const QString& text, TDateTime& value);
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings);

TDateTime StrToDateDef(const QString& text, TDateTime defaultValue);
TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue);
