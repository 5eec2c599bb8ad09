// Format(): format text from outside (a translated message, a setting) with
// arguments of every kind.
//
// The first byte picks the format settings; the text up to a zero byte is the
// format, each byte after it picks one argument. A format that does not fit
// its arguments is an EConvertError, never a crash or a huge allocation.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

void FuzzFormat(const QByteArray& Input)
{
    TFuzzInput In(Input);
    const uint8_t Options = In.Take();
    const QByteArray Rest = In.Rest();
    const qsizetype End = Rest.indexOf('\0');
    const QString Text = QString::fromUtf8(End < 0 ? Rest : Rest.left(End));
    static const Variant Choices[] = {
        Variant(42), Variant(-7), Variant(int64_t(1) << 62), Variant(3.5), Variant(-1e300),
        Variant(float(0.25f)), Variant(Currency::FromRaw(-123456789)), Variant(TDateTime(45000.75)),
        Variant(QStringLiteral("text")), Variant(true), Variant::Null(), Variant(), Variant(0),
        Variant(std::nan("")), Variant(QStringLiteral("")), Variant(uint64_t(~0ull)),
    };
    std::vector<Variant> Args;
    for (qsizetype I = End < 0 ? Rest.size() : End + 1; I < Rest.size() && Args.size() < 16; ++I)
        Args.push_back(Choices[quint8(Rest[I]) % std::size(Choices)]);
    TFormatSettings S = TFormatSettings::Create();
    if (Options & 1) {
        S.DecimalSeparator = u',';
        S.ThousandSeparator = u'.';
        S.CurrencyString = QStringLiteral("EUR");
        S.CurrencyFormat = uint8_t((Options >> 1) & 3);
        S.NegCurrFormat = uint8_t((Options >> 3) & 15);
    }
    try {
        Format(Text, Args, S);
    } catch (const Exception&) {
    }
}
