/*
 * Implements Format by walking the format string once with a TFormatter that lives only for one
 * call. Run copies plain characters and turns "%%" into "%". It hands each other "%" to Specifier,
 * which reads the index, alignment, width and precision, then lets Convert turn the next argument
 * into text for the type letter. The only state shared across specifiers is FNext, the position of
 * the next argument. An index resets it, and each '*' and each conversion advances it. Any
 * malformed or mismatched specifier ends the call with EConvertError, so no partial text is
 * returned.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"

namespace {

class TFormatter
{
public:
    // Keeps references to the caller's format and settings and a pointer to the caller's
    // arguments, so an instance must not outlive the Format call that built it.
    TFormatter(const QString& format, const Variant* args, int count, const TFormatSettings& fs)
        : FFormat(format), FArgs(args), FCount(count), FSettings(fs)
    {
    }

    // A '%' as the last character still goes to Specifier, which finds no type letter and raises.
    QString Run()
    {
        QString out;
        const qsizetype n = FFormat.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = FFormat[i++];
            if (c != u'%') {
                out += c;
                continue;
            }
            if (i < n && FFormat[i] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            out += Specifier(i);
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const
    {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(FFormat));
    }

    // Arguments are consumed left to right. An index specifier only moves FNext, so reading past
    // the end after it raises the missing-argument error.
    const Variant& NextArg()
    {
        if (FNext >= FCount)
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(FFormat));
        return FArgs[FNext++];
    }

    static bool IsIntegerKind(const Variant& v)
    {
        switch (v.VType()) {
        case varSmallint: case varInteger: case varShortInt: case varByte:
        case varWord: case varLongWord: case varInt64: case varUInt64:
            return true;
        default:
            return false;
        }
    }

    static bool IsFloatKind(const Variant& v)
    {
        const TVarType t = v.VType();
        return t == varSingle || t == varDouble || t == varCurrency || t == varDate;
    }

    // A number written in the format, or "*" taking the next argument; -1 when absent.
    int ReadCount(qsizetype& i)
    {
        const qsizetype n = FFormat.size();
        if (i < n && FFormat[i] == u'*') {
            ++i;
            const Variant& arg = NextArg();
            if (!IsIntegerKind(arg))
                Invalid();
            return int(arg.AsInt64());
        }
        // Only ASCII digits start a count; isDigit alone would also accept digits of other
        // scripts.
        if (i >= n || !FFormat[i].isDigit() || FFormat[i].unicode() > u'9')
            return -1;
        int64_t value = 0;
        while (i < n && FFormat[i] >= u'0' && FFormat[i] <= u'9') {
            value = value * 10 + (FFormat[i].unicode() - u'0');
            if (value > 100000)
                Invalid();  // no sane width or index is this large
            ++i;
        }
        return int(value);
    }

    QString Specifier(qsizetype& i)
    {
        const qsizetype n = FFormat.size();
        // The first count means two things: followed by ':' it is an argument index, otherwise it
        // is the width. For example, "%1:s %0:s" with {"a","b"} gives "b a", and "%:s" means index
        // 0.
        int first = ReadCount(i);
        if (i < n && FFormat[i] == u':') {
            ++i;
            if (first < 0)
                first = 0;
            FNext = first;
            first = -1;
        }
        bool left = false;
        // A '-' is only looked for when no width has been read yet, so it must come before the
        // width, as in "%-5d".
        int width = first;
        if (width < 0) {
            if (i < n && FFormat[i] == u'-') {
                left = true;
                ++i;
            }
            width = ReadCount(i);
        }
        int precision = -1;
        if (i < n && FFormat[i] == u'.') {
            ++i;
            precision = ReadCount(i);
            // A bare '.' with no count means precision 0.
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            Invalid();
        const QChar type = FFormat[i++].toLower();
        QString text = Convert(type, precision);
        // Width only pads and never cuts longer text. For example, width 5 with "42" gives "
        // 42", or "42   " with '-'.
        if (width > text.size())
            text = left ? text.leftJustified(width, u' ') : text.rightJustified(width, u' ');
        return text;
    }

    QString Convert(QChar type, int precision)
    {
        switch (type.unicode()) {
        case u'd': case u'u': case u'x': {
            const Variant& arg = NextArg();
            if (!IsIntegerKind(arg))
                Invalid();
            QString digits;
            bool negative = false;
            // The sign is kept apart so zero padding goes between sign and digits: -42 with "%.4d"
            // gives "-0042".
            if (type == u'd') {
                if (arg.VType() == varUInt64) {
                    digits = QString::number(arg.AsUInt64());
                } else {
                    const int64_t v = arg.AsInt64();
                    negative = v < 0;
                    digits = QString::number(v).remove(u'-');
                }
            } else {
                // Unsigned views take the bit pattern of the argument's own width.
                uint64_t bits = arg.VType() == varUInt64 ? arg.AsUInt64() : uint64_t(arg.AsInt64());
                // Example: -1 as varInteger gives "FFFFFFFF" for %x and 4294967295 for %u; as
                // varInt64 all 64 bits stay set.
                if (arg.VType() != varInt64 && arg.VType() != varUInt64)
                    bits &= 0xFFFFFFFFull;
                digits = type == u'u' ? QString::number(bits) : QString::number(bits, 16).toUpper();
            }
            if (precision > digits.size())
                digits = digits.rightJustified(precision, u'0');
            return negative ? u'-' + digits : digits;
        }
        case u'e': case u'f': case u'g': case u'n': case u'm': {
            const Variant& arg = NextArg();
            if (!IsFloatKind(arg))
                Invalid();
            // Without a precision, f and n use 2 decimals and m uses the settings'
            // CurrencyDecimals. e and g instead take the precision as significant digits, with a
            // default of 15.
            const int decimals = precision >= 0 ? precision
                                 : type == u'm' ? int(FSettings.CurrencyDecimals) : 2;
            // Only up to four decimals take the exact path; more decimals fall through to the
            // double conversion below.
            if (arg.VType() == varCurrency && type != u'e' && type != u'g' && decimals <= 4) {
                // Money stays exact instead of passing through a double.
                const TFloatFormat ff = type == u'f' ? ffFixed : type == u'n' ? ffNumber : ffCurrency;
                return CurrToStrF(arg.AsCurrency(), ff, decimals, FSettings);
            }
            const double v = arg.AsDouble();
            switch (type.unicode()) {
            case u'e': return FloatToStrF(v, ffExponent, precision >= 0 ? precision : 15, 3, FSettings);
            case u'f': return FloatToStrF(v, ffFixed, 17, decimals, FSettings);
            case u'g': return FloatToStrF(v, ffGeneral, precision >= 0 ? precision : 15, 3, FSettings);
            case u'n': return FloatToStrF(v, ffNumber, 17, decimals, FSettings);
            default: return FloatToStrF(v, ffCurrency, 17, decimals, FSettings);
            }
        }
        case u's': {
            const Variant& arg = NextArg();
            if (!arg.IsString())
                Invalid();
            const QString& s = arg.StringRef();
            // Precision truncates text to at most that many characters; shorter text is returned
            // unchanged.
            return precision >= 0 && precision < s.size() ? s.left(precision) : s;
        }
        default:
            // Invalid never returns, so no value is needed after the switch.
            Invalid();
        }
    }

    const QString& FFormat;
    const Variant* FArgs;
    int FCount;
    const TFormatSettings& FSettings;
    // Index of the next argument to consume; only the ':' handling in Specifier sets it directly.
    int FNext = 0;
};

} // namespace

// Both containers reduce to a pointer and a count, so the vector and list overloads behave alike.
QString Format(const QString& format, const std::vector<Variant>& args, const TFormatSettings& settings)
{
    return TFormatter(format, args.data(), int(args.size()), settings).Run();
}

QString Format(const QString& format, const std::vector<Variant>& args)
{
    // Reads the process-wide FormatSettings as they stand at the moment of the call.
    return Format(format, args, FormatSettings);
}

QString Format(const QString& format, std::initializer_list<Variant> args, const TFormatSettings& settings)
{
    return TFormatter(format, args.begin(), int(args.size()), settings).Run();
}

QString Format(const QString& format, std::initializer_list<Variant> args)
{
    return Format(format, args, FormatSettings);
}
