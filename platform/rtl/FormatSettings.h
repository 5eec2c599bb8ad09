#pragma once
// Number, currency and date format settings.
//
// The process-wide settings live in the global FormatSettings; every
// conversion without an explicit settings argument reads it, and a program may
// change it at run time. Code that switches it temporarily (loading a data
// packet written with other separators) saves and restores it with
// TFormatSettingsSaver, which also covers the null conversion rule.
//
// Defaults on this platform: fixed English (United States) conventions, not the
// desktop locale, so that stored texts read the same on every machine:
//   DecimalSeparator '.'   ThousandSeparator ','   ListSeparator ','
//   DateSeparator '/'      TimeSeparator ':'
//   ShortDateFormat "M/d/yyyy"         LongDateFormat "dddd, MMMM d, yyyy"
//   ShortTimeFormat "h:mm AMPM"        LongTimeFormat "h:mm:ss AMPM"
//   TimeAMString "AM", TimePMString "PM"
//   CurrencyString "$", CurrencyFormat 0 ("$1"), NegCurrFormat 0 ("($1)"), CurrencyDecimals 2
//   English month and day names; TwoDigitYearCenturyWindow 50.
// TFormatSettings::Create(locale) builds settings from a Qt locale instead.

#include <QChar>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>

struct TFormatSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar ListSeparator = u',';
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QString CurrencyString;
    // Position of the currency string: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    uint8_t CurrencyFormat = 0;
    // Negative amounts, the platform's 16 patterns: 0 "($1)", 1 "-$1", 2 "$-1",
    // 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1",
    // 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    uint8_t NegCurrFormat = 0;
    uint8_t CurrencyDecimals = 2;
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;  // index 0 is Sunday
    std::array<QString, 7> LongDayNames;
    // Two-digit years are read within 100 years ending this many years after
    // the current year; 0 means the current century.
    int TwoDigitYearCenturyWindow = 50;

    // The defaults listed above.
    static TFormatSettings Create();
    // Separators, formats and names of a Qt locale.
    static TFormatSettings Create(const QLocale& locale);
    // Culture-neutral settings for machine-readable text: '.' decimals,
    // "MM/dd/yyyy" and "HH:mm:ss".
    static TFormatSettings Invariant();
};

// The process-wide settings.
extern TFormatSettings FormatSettings;

// Resets the process-wide settings to the defaults listed above.
void ResetFormatSettings();

// Saves the process-wide format settings and the null conversion rule on
// construction and puts both back when it goes out of scope, also when an
// exception leaves the scope.
class TFormatSettingsSaver
{
public:
    TFormatSettingsSaver();
    ~TFormatSettingsSaver();
    TFormatSettingsSaver(const TFormatSettingsSaver&) = delete;
    TFormatSettingsSaver& operator=(const TFormatSettingsSaver&) = delete;

private:
    TFormatSettings FSaved;
    bool FNullStrictConvert;
};
