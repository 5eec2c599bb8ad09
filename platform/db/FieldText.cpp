// The text field classes: strings, wide strings and GUIDs.

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"

#include <QUuid>

using namespace DbConsts;

// The default Size of 20 means longer text is cut to 20 characters unless Size is changed.
TStringField::TStringField(TComponent* AOwner) : TField(AOwner)
{
    SetDataType(ftString);
    TField::SetSize(20);
}

// Only the fixed or variable flavour changes: wide types switch between ftWideString and
// ftFixedWideChar, others between ftString and ftFixedChar, and a GUID field records the flag but
// keeps ftGuid.
void TStringField::SetFixedChar(bool Value)
{
    FFixedChar = Value;
    const bool wide = DataType() == ftWideString || DataType() == ftFixedWideChar;
    if (DataType() == ftGuid)
        return;
    if (wide)
        SetDataType(Value ? ftFixedWideChar : ftWideString);
    else
        SetDataType(Value ? ftFixedChar : ftString);
}

int TStringField::DefaultWidth() const
{
    return Size() > 0 ? Size() : TField::DefaultWidth();
}

void TStringField::CheckTypeSize(int Value) const
{
    if (Value < 0)
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

// A varUString is returned as is; any other stored Variant is converted by VarToStr.
QString TStringField::GetAsString() const
{
    Variant data;
    if (!GetData(&data))
        return QString();
    if (data.VType() == varUString)
        return data.StringRef();
    return VarToStr(data);
}

Variant TStringField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    if (data.IsString())
        return data;
    return Variant(VarToStr(data));
}

void TStringField::SetAsString(const QString& Value)
{
    // The field holds at most Size characters (a size of 0 sets no limit).
    const Variant native(Size() > 0 && Value.size() > Size() ? Value.left(Size()) : Value);
    SetData(&native);
}

// Non-string Variants become text through AsString, then are cut to Size like any other text.
void TStringField::SetVarValue(const Variant& Value)
{
    if (Value.VType() == varUString)
        SetAsString(Value.StringRef());
    else
        SetAsString(Value.AsString());
}

// The numeric getters parse the trimmed text, so " 12 " reads as 12; text that does not parse
// fails inside the conversion routine.
int TStringField::GetAsInteger() const
{
    return StrToInt(GetAsString().trimmed());
}

int64_t TStringField::GetAsLargeInt() const
{
    return StrToInt64(GetAsString().trimmed());
}

double TStringField::GetAsFloat() const
{
    return StrToFloat(GetAsString().trimmed());
}

Currency TStringField::GetAsCurrency() const
{
    return StrToCurr(GetAsString().trimmed());
}

// Only the first character counts, case-insensitive: "yes", "True" and "1" are true, while "F",
// "no" and empty text are false.
bool TStringField::GetAsBoolean() const
{
    const QString s = GetAsString();
    if (s.isEmpty())
        return false;
    const QChar c = s.at(0).toUpper();
    return c == u'T' || c == u'Y' || c == u'1';
}

TDateTime TStringField::GetAsDateTime() const
{
    return StrToDateTime(GetAsString().trimmed());
}

void TStringField::SetAsInteger(int Value)
{
    SetAsString(IntToStr(Value));
}

void TStringField::SetAsLargeInt(int64_t Value)
{
    SetAsString(IntToStr(Value));
}

void TStringField::SetAsFloat(double Value)
{
    SetAsString(FloatToStr(Value));
}

void TStringField::SetAsBoolean(bool Value)
{
    // Writes "T" or "F", which GetAsBoolean reads back as the same value.
    SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
}

void TStringField::SetAsDateTime(TDateTime Value)
{
    SetAsString(DateTimeToStr(Value));
}

void TStringField::SetAsCurrency(Currency Value)
{
    SetAsString(CurrToStr(Value));
}

// ---- TWideStringField ----

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner)
{
    SetDataType(ftWideString);
}

// ---- TGuidField ----

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner)
{
    // 38 is the length of the braced text form; CheckTypeSize rejects any other size.
    SetDataType(ftGuid);
    TField::SetSize(38);
}

void TGuidField::CheckTypeSize(int Value) const
{
    if (Value != 38)
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

// The trimmed text is parsed by QUuid, and a null result fails except for the one literal tested
// below. The stored text is always QUuid's braced form in upper case, whatever case the input
// used.
void TGuidField::SetAsString(const QString& Value)
{
    if (Value.isEmpty())
    {
        Clear();
        return;
    }
    const QUuid guid(Value.trimmed());
    if (guid.isNull() && Value.trimmed() != QStringLiteral("{00000000-0000-0000-0000-000000000000}"))
        DatabaseError(DbFmt(SInvalidGuidValue, Value, DisplayName()), DataSet());
    TStringField::SetAsString(guid.toString(QUuid::WithBraces).toUpper());
}
