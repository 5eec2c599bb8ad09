/*
 * Writes date-time values as text under a format pattern and reads dates and times back from text,
 * both driven by a TFormatSettings; the overloads without one use the global FormatSettings.
 * TDateTimeWriter decodes the value once, then walks the pattern run by run and expands nested
 * named formats recursively into a TOutText buffer. TScanner keeps a cursor over the input and
 * reads numbers, separators and am/pm markers, restoring the cursor when an optional piece does
 * not match. The Try... readers succeed only when the whole text is consumed, and the Str...
 * readers raise EConvertError instead of returning false.
 */
#include "platform/rtl/DateTimeFormat.h"

#include "platform/rtl/Exceptions.h"

#include <QVarLengthArray>

namespace {

QString Number(int value, int digits)
{
    // Pads with zeros on the left to at least digits characters; longer numbers stay whole, so
    // Number(2024, 2) is "2024".
    return QString::number(value).rightJustified(digits, u'0');
}

// The text being written, in a buffer that needs no allocation for ordinary
// dates and times: they are written for every record a packet saves.
class TOutText
{
public:
    TOutText& operator+=(QChar c)
    {
        FText.append(c.unicode());
        return *this;
    }
    TOutText& operator+=(QStringView s)
    {
        FText.append(s.utf16(), s.size());
        return *this;
    }
    TOutText& operator+=(const QString& s) { return *this += QStringView(s); }
    // Copies into a new QString; up to 64 units stay inside the object, and more spill to the
    // heap.
    QString Text() const { return QString(reinterpret_cast<const QChar*>(FText.constData()), FText.size()); }

private:
    QVarLengthArray<char16_t, 64> FText;
};

// Number(value, digits) appended without a temporary string.
void AppendNumber(TOutText& out, int value, int digits)
{
    if (value < 0) {
        out += Number(value, digits);
        return;
    }
    // Twelve units hold the ten digits of the largest int. Digits come out least significant first
    // and are written back in reverse after the padding, so 7 with two digits gives "07".
    char16_t reversed[12];
    int length = 0;
    do {
        reversed[length++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = length; i < digits; ++i)
        out += u'0';
    while (length > 0)
        out += QChar(reversed[--length]);
}

bool StartsWithCI(const QString& s, qsizetype at, QLatin1String token)
{
    // A token that runs past the end of the text gives a shorter slice, which never compares
    // equal.
    return s.mid(at, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

class TDateTimeWriter
{
public:
    TDateTimeWriter(TDateTime value, const TFormatSettings& fs) : FValue(value), FSettings(fs)
    {
        // Decoding once means every token reads the same parts; a value out of range raises here.
        DecodeDateTime(value, FYear, FMonth, FDay, FHour, FMin, FSec, FMSec);
    }

    // The top pattern is level 0, so expansions at levels 1 and 2 are written, and one at level 3
    // writes nothing.
    void Append(const QString& format, int level = 0)
    {
        // Nested formats (ddddd, c, t...) may refer to each other; two levels suffice.
        if (level > 2)
            return;
        QChar lastToken = u' ';
        const qsizetype n = format.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar starter = format[i];
            // Format letters are ASCII; anything else is copied as it is.
            const char16_t unit = starter.unicode();
            // Only a-z is folded to upper case, so letters match in either case, while the run
            // count below compares the exact character: "Mm" is two runs of one.
            QChar token = unit >= u'a' && unit <= u'z' ? QChar(char16_t(unit - (u'a' - u'A'))) : starter;
            if (token >= u'A' && token <= u'Z') {
                // In "h:mm" lastToken is still H, because ':' is not a letter, so mm means
                // minutes; a letter in between, as in "hh dd mm", makes mm a month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            // Counts the run of the same character from i and moves i past it.
            auto count = [&]() {
                qsizetype j = i + 1;
                while (j < n && format[j] == starter)
                    ++j;
                const int c = int(j - i);
                i = j;
                return c;
            };
            switch (token.unicode()) {
            case u'Y': {
                const int c = count();
                // 2024 gives "24" for y or yy and "2024" for three or more.
                if (c <= 2)
                    AppendNumber(FOut, FYear % 100, 2);
                else
                    AppendNumber(FOut, FYear, 4);
                break;
            }
            case u'M': {
                const int c = count();
                if (c <= 2)
                    AppendNumber(FOut, FMonth, c);
                else if (c == 3)
                    FOut += FSettings.ShortMonthNames[FMonth - 1];
                else
                    FOut += FSettings.LongMonthNames[FMonth - 1];
                break;
            }
            case u'D': {
                const int c = count();
                // Day names are indexed by DayOfWeek minus one, so index 0 is Sunday; ddddd
                // expands the short date format and six or more the long one.
                switch (c) {
                case 1: case 2: AppendNumber(FOut, FDay, c); break;
                case 3: FOut += FSettings.ShortDayNames[DayOfWeek(FValue) - 1]; break;
                case 4: FOut += FSettings.LongDayNames[DayOfWeek(FValue) - 1]; break;
                case 5: Append(FSettings.ShortDateFormat, level + 1); break;
                default: Append(FSettings.LongDateFormat, level + 1); break;
                }
                break;
            }
            case u'H': {
                const int c = std::min(count(), 2);
                int h = FHour;
                // i already points past the hour run, so the look-ahead starts at the next token:
                // with "h:nn am/pm", 15:04 prints "3:04 pm" and 00:30 prints "12:30 am".
                if (UsesTwelveHours(format, i)) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                AppendNumber(FOut, h, c);
                break;
            }
            case u'N': AppendNumber(FOut, FMin, std::min(count(), 2)); break;
            case u'S': AppendNumber(FOut, FSec, std::min(count(), 2)); break;
            // A single z prints milliseconds unpadded, and any longer run prints three digits.
            case u'Z': AppendNumber(FOut, FMSec, count() == 1 ? 1 : 3); break;
            case u'T':
                Append(count() == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
                break;
            case u'C':
                // The run is only consumed, so "cc" acts like "c"; the time follows only when some
                // time part is non-zero, so midnight prints the date alone.
                count();
                Append(FSettings.ShortDateFormat, level + 1);
                if (FHour || FMin || FSec || FMSec) {
                    FOut += u' ';
                    Append(FSettings.LongTimeFormat, level + 1);
                }
                break;
            case u'A':
                // AM/PM and A/P copy the matching half as written in the format, keeping its case,
                // so "am/pm" after noon gives "pm". AMPM uses the settings' strings, and AAAA is
                // tried before its prefix AAA.
                if (StartsWithCI(format, i, QLatin1String("AM/PM"))) {
                    FOut += format.mid(FHour >= 12 ? i + 3 : i, 2);
                    i += 5;
                } else if (StartsWithCI(format, i, QLatin1String("A/P"))) {
                    FOut += format.mid(FHour >= 12 ? i + 2 : i, 1);
                    i += 3;
                } else if (StartsWithCI(format, i, QLatin1String("AMPM"))) {
                    FOut += FHour < 12 ? FSettings.TimeAMString : FSettings.TimePMString;
                    i += 4;
                } else if (StartsWithCI(format, i, QLatin1String("AAAA"))) {
                    FOut += FSettings.LongDayNames[DayOfWeek(FValue) - 1];
                    i += 4;
                } else if (StartsWithCI(format, i, QLatin1String("AAA"))) {
                    FOut += FSettings.ShortDayNames[DayOfWeek(FValue) - 1];
                    i += 3;
                } else {
                    FOut += starter;
                    ++i;
                }
                break;
            case u'/':
                // A null separator in the settings drops the '/' from the output.
                if (!FSettings.DateSeparator.isNull())
                    FOut += FSettings.DateSeparator;
                ++i;
                break;
            case u':':
                if (!FSettings.TimeSeparator.isNull())
                    FOut += FSettings.TimeSeparator;
                ++i;
                break;
            case u'\'':
            case u'"': {
                // The quoted text is copied without its quotes; an unclosed quote copies the rest
                // of the pattern.
                qsizetype j = i + 1;
                while (j < n && format[j] != starter)
                    ++j;
                FOut += format.mid(i + 1, j - i - 1);
                i = j < n ? j + 1 : j;
                break;
            }
            default:
                FOut += starter;
                ++i;
                break;
            }
        }
    }

    QString Text() const { return FOut.Text(); }

private:
    // An hour token shows the 12-hour clock when an am/pm token follows it
    // before the next hour token (quoted text skipped).
    static bool UsesTwelveHours(const QString& format, qsizetype from)
    {
        bool quoted = false;
        for (qsizetype p = from; p < format.size(); ++p) {
            const QChar c = format[p];
            if (c == u'\'' || c == u'"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (c == u'A' || c == u'a') {
                // Only the first unquoted a or A decides, so in "hh aaaa am/pm" the day name ends
                // the search with false.
                return StartsWithCI(format, p, QLatin1String("AM/PM"))
                    || StartsWithCI(format, p, QLatin1String("A/P"))
                    || StartsWithCI(format, p, QLatin1String("AMPM"));
            } else if (c == u'H' || c == u'h') {
                return false;
            }
        }
        return false;
    }

    TDateTime FValue;
    const TFormatSettings& FSettings;
    int FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
    TOutText FOut;
};

// ---- reading ----

class TScanner
{
public:
    // FText is held by reference, so the scanned string must outlive the scanner.
    TScanner(const QString& text, const TFormatSettings& fs) : FText(text), FSettings(fs) {}

    // Date and Time leave the cursor after what they read, so callers can continue from it or test
    // AtEnd.
    qsizetype Pos = 0;

    bool AtEnd() const { return Pos >= FText.size(); }

    void SkipBlanks()
    {
        while (Pos < FText.size() && FText[Pos] == u' ')
            ++Pos;
    }

    bool Number(int& value, int& length)
    {
        SkipBlanks();
        const qsizetype start = Pos;
        int64_t v = 0;
        // At most nine digits are read, so the value always fits an int, and a tenth digit stays
        // unread; the length tells a two-digit year apart.
        while (Pos < FText.size() && FText[Pos] >= u'0' && FText[Pos] <= u'9'
               && Pos - start < 9) {
            v = v * 10 + (FText[Pos].unicode() - u'0');
            ++Pos;
        }
        length = int(Pos - start);
        value = int(v);
        return length > 0;
    }

    bool Char(QChar c)
    {
        // A failed match restores the position from before the skipped blanks, so an absent
        // optional separator consumes nothing.
        const qsizetype saved = Pos;
        SkipBlanks();
        if (Pos < FText.size() && FText[Pos] == c) {
            ++Pos;
            return true;
        }
        Pos = saved;
        return false;
    }

    bool String(const QString& s)
    {
        // An empty string never matches, so empty am/pm strings in the settings cannot match
        // everywhere.
        if (s.isEmpty())
            return false;
        const qsizetype saved = Pos;
        SkipBlanks();
        if (FText.mid(Pos, s.size()).compare(s, Qt::CaseInsensitive) == 0) {
            Pos += s.size();
            return true;
        }
        Pos = saved;
        return false;
    }

    bool Date(TDateTime& value)
    {
        enum { doMDY, doDMY, doYMD } order = doMDY;
        // The first D, M or Y letter of the short date format sets the order; a format with none
        // reads month first.
        for (QChar c : FSettings.ShortDateFormat) {
            const QChar u = c.toUpper();
            if (u == u'D') { order = doDMY; break; }
            if (u == u'M') { order = doMDY; break; }
            if (u == u'Y') { order = doYMD; break; }
        }
        const QChar sep = FSettings.DateSeparator;
        int n1, n2, n3, l1, l2, l3;
        if (!(Number(n1, l1) && Char(sep) && Number(n2, l2)))
            return false;
        int y, m, d, yearLength;
        // With two numbers the year is the current one, and they are read day first only for a
        // day-first format.
        if (Char(sep)) {
            if (!Number(n3, l3))
                return false;
            switch (order) {
            case doMDY: y = n3; yearLength = l3; m = n1; d = n2; break;
            case doDMY: y = n3; yearLength = l3; m = n2; d = n1; break;
            default: y = n1; yearLength = l1; m = n2; d = n3; break;
            }
            // Only a year written with one or two digits is placed in a century: "24" is placed,
            // while "0024" stays year 24, which TryEncodeDate accepts.
            if (yearLength <= 2)
                y = PlaceTwoDigitYear(y);
        } else {
            y = QDate::currentDate().year();
            if (order == doDMY) { d = n1; m = n2; }
            else { m = n1; d = n2; }
        }
        Char(u'.');  // a closing period, as some short date formats have
        SkipBlanks();
        return TryEncodeDate(y, m, d, value);
    }

    bool Time(TDateTime& value)
    {
        int baseHour = -1;
        // A marker may come before the hour or, as checked below, after the time; the settings'
        // strings are tried before plain "AM" and "PM".
        if (String(FSettings.TimeAMString) || String(QStringLiteral("AM")))
            baseHour = 0;
        else if (String(FSettings.TimePMString) || String(QStringLiteral("PM")))
            baseHour = 12;
        int hour, min = 0, sec = 0, msec = 0, length;
        if (!Number(hour, length))
            return false;
        if (Char(FSettings.TimeSeparator)) {
            if (!Number(min, length))
                return false;
            if (Char(FSettings.TimeSeparator)) {
                if (!Number(sec, length))
                    return false;
                if (Char(FSettings.DecimalSeparator) && !Number(msec, length))
                    return false;
            }
        }
        if (baseHour < 0) {
            if (String(FSettings.TimeAMString) || String(QStringLiteral("AM")))
                baseHour = 0;
            else if (String(FSettings.TimePMString) || String(QStringLiteral("PM")))
                baseHour = 12;
        }
        if (baseHour >= 0) {
            // With a marker the hour must be 1 to 12: 12 AM becomes 0 and 3 PM becomes 15. Without
            // one, TryEncodeTime allows 0 to 24.
            if (hour == 0 || hour > 12)
                return false;
            if (hour == 12)
                hour = 0;
            hour += baseHour;
        }
        SkipBlanks();
        return TryEncodeTime(hour, min, sec, msec, value);
    }

private:
    int PlaceTwoDigitYear(int y) const
    {
        const int current = QDate::currentDate().year();
        const int window = FSettings.TwoDigitYearCenturyWindow;
        // With a current year of 2024 and a window of 50, base is 1974, so 24 gives 1924 + 100 =
        // 2024 and 80 gives 1980.
        if (window <= 0)
            return y + current / 100 * 100;
        const int base = current - window;
        y += base / 100 * 100;
        if (y < base)
            y += 100;
        return y;
    }

    const QString& FText;
    const TFormatSettings& FSettings;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings)
{
    TDateTimeWriter writer(value, settings);
    // An empty format acts as "c": the short date, plus the long time unless it is midnight.
    writer.Append(format.isEmpty() ? QStringLiteral("c") : format);
    return writer.Text();
}

QString FormatDateTime(const QString& format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings);
}

QString DateToStr(TDateTime value, const TFormatSettings& s) { return FormatDateTime(s.ShortDateFormat, value, s); }
QString DateToStr(TDateTime value) { return DateToStr(value, FormatSettings); }
QString TimeToStr(TDateTime value, const TFormatSettings& s) { return FormatDateTime(s.LongTimeFormat, value, s); }
QString TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings); }
QString DateTimeToStr(TDateTime value, const TFormatSettings& s) { return FormatDateTime(QStringLiteral("c"), value, s); }
QString DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings); }

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(text, settings);
    // Blanks are skipped before and after the date, but any other leftover text fails.
    return scanner.Date(value) && scanner.AtEnd();
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(text, settings);
    return scanner.Time(value) && scanner.AtEnd();
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(text, settings);
    TDateTime date;
    // Text that does not read as a date is read again from the start as a time alone, with a new
    // scanner.
    if (!scanner.Date(date))
        return TryStrToTime(text, value, settings);
    if (scanner.AtEnd()) {
        value = date;
        return true;
    }
    TDateTime time;
    if (!scanner.Time(time) || !scanner.AtEnd())
        return false;
    // Same sign rule as Compose: a date before day 0 has the time subtracted.
    value = date >= 0 ? date + time : date - time;
    return true;
}

bool TryStrToDate(const QString& text, TDateTime& value) { return TryStrToDate(text, value, FormatSettings); }
bool TryStrToTime(const QString& text, TDateTime& value) { return TryStrToTime(text, value, FormatSettings); }
bool TryStrToDateTime(const QString& text, TDateTime& value) { return TryStrToDateTime(text, value, FormatSettings); }

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    TDateTime value;
    if (!TryStrToDate(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value;
    if (!TryStrToTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return value;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value;
    if (!TryStrToDateTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

TDateTime StrToDate(const QString& text) { return StrToDate(text, FormatSettings); }
TDateTime StrToTime(const QString& text) { return StrToTime(text, FormatSettings); }
TDateTime StrToDateTime(const QString& text) { return StrToDateTime(text, FormatSettings); }

// Uses the global FormatSettings and returns the default instead of raising.
TDateTime StrToDateDef(const QString& text, TDateTime defaultValue)
{
    TDateTime value;
    return TryStrToDate(text, value) ? value : defaultValue;
}

TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue)
{
    TDateTime value;
    return TryStrToDateTime(text, value) ? value : defaultValue;
}
