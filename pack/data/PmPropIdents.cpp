// Identifier texts of colours and font charsets, the form in which colour and
// charset properties appear as field values.

#include "pack/data/PmProp.h"

#include "platform/rtl/Conversions.h"

namespace PmProp {

namespace {

// Turns colour and font charset values into identifier text and back, using two lookup tables.
// NameOf searches a table by value and ValueOf by name; both return the first match. ColorToString
// and CharsetToString fall back to a number form when no name matches. StringToColor and
// StringToCharset try the table first, then parse a number and throw EConvertError when parsing
// fails or the number is out of range.
struct TIdent
{
    int32_t Value;
    const char* Name;
};

// The system colour entries below combine this high-bit mask with a small index, so they are
// negative as int32_t.
constexpr int32_t clSystemColor = int32_t(0xFF000000);

// Lookups scan this table linearly and stop at the first match, so the earlier name wins if two
// entries share a value or a name.
const TIdent Colors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 1, "clBackground"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 5, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clSystemColor | 7, "clMenuText"},
    {clSystemColor | 8, "clWindowText"},
    {clSystemColor | 9, "clCaptionText"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 13, "clHighlight"},
    {clSystemColor | 14, "clHighlightText"},
    {clSystemColor | 15, "clBtnFace"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 17, "clGrayText"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clSystemColor | 22, "cl3DLight"},
    {clSystemColor | 23, "clInfoText"},
    {clSystemColor | 24, "clInfoBk"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clSystemColor | 28, "clGradientInactiveCaption"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 30, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

const TIdent Charsets[] = {
    {0, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// Returns nullptr when no entry holds Value, so the caller can fall back to a number form.
template <size_t N>
const char* NameOf(const TIdent (&Table)[N], int32_t Value)
{
    for (const TIdent& ident : Table)
        if (ident.Value == Value)
            return ident.Name;
    return nullptr;
}

// Leaves Value untouched on a miss. The name is trimmed first, so " clred " matches clRed.
template <size_t N>
bool ValueOf(const TIdent (&Table)[N], const QString& Name, int32_t& Value)
{
    const QString name = Name.trimmed();
    for (const TIdent& ident : Table)
        if (name.compare(QLatin1String(ident.Name), Qt::CaseInsensitive) == 0) {
            Value = ident.Value;
            return true;
        }
    return false;
}

}  // namespace

QString ColorToString(int32_t Color)
{
    if (const char* name = NameOf(Colors, Color))
        return QString::fromLatin1(name);
    // An unnamed colour prints as the eight hex digits of its unsigned bit pattern. For example,
    // clSystemColor | 25, which has no entry, prints as '$' followed by the digits of 0xFF000019.
    return u'$' + IntToHex(uint32_t(Color), 8);
}

int32_t StringToColor(const QString& Text)
{
    int32_t value = 0;
    if (ValueOf(Colors, Text, value))
        return value;
    int64_t number = 0;
    // The range INT32_MIN..UINT32_MAX accepts both signed numbers and the unsigned hex form that
    // ColorToString writes. The uint32_t cast then folds 0xFF000019 back to the same negative
    // int32_t.
    if (!TryStrToInt64(Text, number) || number < INT32_MIN || number > int64_t(UINT32_MAX))
        throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(Text));
    return int32_t(uint32_t(number));
}

QString CharsetToString(int Charset)
{
    if (const char* name = NameOf(Charsets, Charset))
        return QString::fromLatin1(name);
    // A charset without a name prints in decimal; for example, 3 becomes "3", which
    // StringToCharset parses back.
    return QString::number(Charset);
}

int StringToCharset(const QString& Text)
{
    int32_t value = 0;
    if (ValueOf(Charsets, Text, value))
        return value;
    int number = 0;
    // Numbers outside 0..255 are rejected, even though CharsetToString prints any int it is given.
    if (!TryStrToInt(Text, number) || number < 0 || number > 255)
        throw EConvertError(QStringLiteral("'%1' is not a valid font charset").arg(Text));
    return number;
}

}  // namespace PmProp
