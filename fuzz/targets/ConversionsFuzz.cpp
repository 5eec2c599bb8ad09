// Text to numbers, currency, booleans and dates, as fields and settings
// files convert what they read.
//
// The first byte picks the format settings. Text that converts gives a value
// whose text converts back to the same text.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

namespace {

// Options % 3 picks one of three settings: 0 gives Create(), 1 gives the invariant settings, and 2
// gives Create() with comma decimals, dot thousands and dates, and dashes in times. A first byte
// of 5 gives 5 % 3 = 2, the third set.
TFormatSettings PickSettings(uint8_t Options)
{
    switch (Options % 3) {
    case 0: return TFormatSettings::Create();
    case 1: return TFormatSettings::Invariant();
    default: {
        TFormatSettings S = TFormatSettings::Create();
        S.DecimalSeparator = u',';
        S.ThousandSeparator = u'.';
        S.DateSeparator = u'.';
        S.ShortDateFormat = QStringLiteral("dd.MM.yy");
        S.LongTimeFormat = QStringLiteral("HH:mm:ss,zzz");  // milliseconds after the decimal separator
        S.TimeSeparator = u'-';
        return S;
    }
    }
}

} // namespace

void FuzzConversions(const QByteArray& Input)
{
    TFuzzInput In(Input);
    // Take gives 0 once the input is used up, so an empty input still runs, with the first
    // settings and empty text.
    const TFormatSettings S = PickSettings(In.Take());
    const QString Text = QString::fromUtf8(In.Rest());

    int64_t Integer = 0;
    // The integer and boolean checks take no settings. They compare values, and they run only for
    // text that converted.
    if (TryStrToInt64(Text, Integer))
        PM_FUZZ_CHECK(StrToInt64(IntToStr(Integer)) == Integer);
    bool Boolean = false;
    if (TryStrToBool(Text, Boolean))
        PM_FUZZ_CHECK(StrToBool(BoolToStr(Boolean, true)) == Boolean);

    double Number = 0;
    // Only finite numbers are checked. The check asks that the printed text stays the same after
    // one more conversion, so it compares texts and not the doubles themselves.
    if (TryStrToFloat(Text, Number, S) && std::isfinite(Number)) {
        const QString Once = FloatToStr(Number, S);
        double Again = 0;
        PM_FUZZ_CHECK(TryStrToFloat(Once, Again, S));
        PM_FUZZ_CHECK(FloatToStr(Again, S) == Once);
    }
    // Currency is compared as a value after a trip through its text in the same settings.
    Currency Amount;
    if (TryStrToCurr(Text, Amount, S))
        PM_FUZZ_CHECK(StrToCurr(CurrToStr(Amount, S), S) == Amount);

    TDateTime Stamp;
    // Dates and stamps get the same text check as floats: the text of the value read back must
    // equal the first text.
    if (TryStrToDateTime(Text, Stamp, S)) {
        const QString Once = DateTimeToStr(Stamp, S);
        TDateTime Again;
        PM_FUZZ_CHECK(TryStrToDateTime(Once, Again, S));
        PM_FUZZ_CHECK(DateTimeToStr(Again, S) == Once);
    }
    TDateTime Day;
    if (TryStrToDate(Text, Day, S)) {
        const QString Once = DateToStr(Day, S);
        TDateTime Again;
        PM_FUZZ_CHECK(TryStrToDate(Once, Again, S));
        PM_FUZZ_CHECK(DateToStr(Again, S) == Once);
    }
    // StrToInt and StrToTime raise on bad text. Only the project's Exception is caught, so
    // anything else leaves the target as a finding.
    try {
        StrToInt(Text);
    } catch (const Exception&) {
    }
    try {
        StrToTime(Text, S);
    } catch (const Exception&) {
    }
}
