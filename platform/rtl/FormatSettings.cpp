/*
 * Builds TFormatSettings values and holds the process-wide copy. Create gives the fixed defaults.
 * Create(locale) and Invariant start from those defaults and overwrite only what they set, so any
 * field they leave alone keeps its default. FormatSettings is initialised from Create and
 * ResetFormatSettings reassigns it. TFormatSettingsSaver snapshots it together with
 * NullStrictConvert and writes both back in its destructor.
 */
#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/Variant.h"

#include <QRegularExpression>

namespace {

// Fills the four name arrays; the day arrays start at Sunday, matching index 0 of ShortDayNames.
void SetEnglishNames(TFormatSettings& s)
{
    static const char* const shortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const longMonths[12] = {"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
    static const char* const shortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const longDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = QString::fromLatin1(shortMonths[i]);
        s.LongMonthNames[i] = QString::fromLatin1(longMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = QString::fromLatin1(shortDays[i]);
        s.LongDayNames[i] = QString::fromLatin1(longDays[i]);
    }
}

// Qt's date patterns use the platform's letters except for minutes ("mm"
// after hours) and AM/PM ("AP"/"ap"/"A"/"a"); translate the latter.
QString FromQtPattern(QString pattern)
{
    // Example: Qt's "h:mm AP" becomes "h:mm AMPM"; a single "A" or "a" is left as it is.
    pattern.replace(QStringLiteral("AP"), QStringLiteral("AMPM"));
    pattern.replace(QStringLiteral("ap"), QStringLiteral("ampm"));
    return pattern;
}

// The first character of a pattern that is not a letter or quote: the separator.
QChar SeparatorOf(const QString& pattern, QChar fallback)
{
    // Quoted text and blanks are skipped, so "dd.MM.yyyy" yields '.', while "d 'de' MMMM" has no
    // other punctuation and yields the fallback.
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

} // namespace

TFormatSettings TFormatSettings::Create()
{
    TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ListSeparator = u',';
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    s.ShortTimeFormat = QStringLiteral("h:mm AMPM");
    s.LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    s.TimeAMString = QStringLiteral("AM");
    s.TimePMString = QStringLiteral("PM");
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.CurrencyDecimals = 2;
    s.TwoDigitYearCenturyWindow = 50;
    SetEnglishNames(s);
    return s;
}

TFormatSettings TFormatSettings::Create(const QLocale& locale)
{
    // Starting from Create keeps the English defaults for anything the locale does not supply.
    TFormatSettings s = Create();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // A separator longer than one character cannot fit in a QChar, so the default stays.
    if (decimal.size() == 1)
        s.DecimalSeparator = decimal.at(0);
    if (group.size() == 1)
        s.ThousandSeparator = group.at(0);
    s.ShortDateFormat = FromQtPattern(locale.dateFormat(QLocale::ShortFormat));
    s.LongDateFormat = FromQtPattern(locale.dateFormat(QLocale::LongFormat));
    s.ShortTimeFormat = FromQtPattern(locale.timeFormat(QLocale::ShortFormat));
    s.LongTimeFormat = FromQtPattern(locale.timeFormat(QLocale::LongFormat));
    // Long time formats of some locales end with a time zone ("t"), which the
    // platform's formats do not have.
    s.LongTimeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+$")));
    // Separators are read from the already converted patterns; the time separator comes from the
    // long format, where seconds also appear.
    s.DateSeparator = SeparatorOf(s.ShortDateFormat, u'/');
    s.TimeSeparator = SeparatorOf(s.LongTimeFormat, u':');
    // A comma decimal separator would clash with a comma list separator, so ';' is used in that
    // case.
    s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    s.CurrencyString = locale.currencySymbol();
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = locale.monthName(i + 1, QLocale::ShortFormat);
        s.LongMonthNames[i] = locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;  // Qt counts Monday = 1 ... Sunday = 7
        s.ShortDayNames[i] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.LongDayNames[i] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    return s;
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings s = Create();
    // Only the formats and the currency string change; separators, AM/PM texts and English names
    // come from Create.
    s.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, dd MMMM yyyy");
    s.ShortTimeFormat = QStringLiteral("HH:mm");
    s.LongTimeFormat = QStringLiteral("HH:mm:ss");
    s.CurrencyString = QString(QChar(0x00A4));
    return s;
}

// Format's overloads without a settings argument read this object on each call.
TFormatSettings FormatSettings = TFormatSettings::Create();

void ResetFormatSettings()
{
    // Replaces every field, discarding locale-based or hand-made changes.
    FormatSettings = TFormatSettings::Create();
}

// Copies the whole settings object, so later edits to FormatSettings do not reach the saved state.
TFormatSettingsSaver::TFormatSettingsSaver()
    : FSaved(FormatSettings), FNullStrictConvert(NullStrictConvert)
{
}

TFormatSettingsSaver::~TFormatSettingsSaver()
{
    // Restores by plain assignment, so nested savers give back the outer state only when destroyed
    // in reverse order, as scoped locals are.
    FormatSettings = FSaved;
    NullStrictConvert = FNullStrictConvert;
}
