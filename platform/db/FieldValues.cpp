// The non-numeric value fields: booleans, dates and times, binary values,
// blobs, variants and interfaces; and the default field class of each type.

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

using namespace DbConsts;

namespace {

// "(Memo)" while null, "(MEMO)" with a value: how blobs show in a grid.
QString TypeDescription(const TField* field)
{
    QString name = FieldTypeName(field->DataType());
    if (!field->IsNull())
        name = name.toUpper();
    return u'(' + name + u')';
}

}  // namespace

// ---- TBooleanField ----

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner)
{
    SetDataType(ftBoolean);
    FTextTrue = QString::fromUtf8(STextTrue);
    FTextFalse = QString::fromUtf8(STextFalse);
}

// Value has the form "true text;false text", split at the first semicolon: "Yes;No" gives "Yes"
// and "No", "On" gives "On" and an empty false text, and "A;B;C" gives "A" and "B;C". An empty
// value restores the default texts.
void TBooleanField::SetDisplayValues(const QString& Value)
{
    FDisplayValues = Value;
    if (Value.isEmpty())
    {
        FTextTrue = QString::fromUtf8(STextTrue);
        FTextFalse = QString::fromUtf8(STextFalse);
    }
    else
    {
        const qsizetype sep = Value.indexOf(u';');
        FTextTrue = sep < 0 ? Value : Value.left(sep);
        FTextFalse = sep < 0 ? QString() : Value.mid(sep + 1);
    }
    PropertyChanged(false);
}

int TBooleanField::DefaultWidth() const
{
    // Width in characters of the longer display text: with "Yes;No" this is 3, from "Yes".
    return int(std::max(FTextTrue.size(), FTextFalse.size()));
}

Variant TBooleanField::GetAsVariant() const
{
    Variant data;
    // GetData returns false for a null field, so null reads as a null variant rather than as
    // false.
    if (!GetData(&data))
        return Variant::Null();
    return Variant(data.AsBoolean());
}

void TBooleanField::SetVarValue(const Variant& Value)
{
    // A string that is a case-insensitive prefix of either display text goes through SetAsString,
    // so "y" sets true when the texts are "Yes;No". Any other string, and any non-string, is
    // converted by Variant::AsBoolean.
    if (Value.IsString())
    {
        // A text variant reads as one of the display texts or as a boolean word.
        bool b;
        const QString& s = Value.StringRef();
        // The empty string is kept out of SetAsString here because every text starts with it, so
        // an empty text variant is converted by AsBoolean instead of clearing the field.
        if (!s.isEmpty() && (FTextTrue.startsWith(s, Qt::CaseInsensitive) || FTextFalse.startsWith(s, Qt::CaseInsensitive)))
            SetAsString(s);
        else
        {
            b = Value.AsBoolean();
            SetAsBoolean(b);
        }
    }
    else
        SetAsBoolean(Value.AsBoolean());
}

QString TBooleanField::GetAsString() const
{
    Variant data;
    if (!GetData(&data))
        return QString();
    // Null reads as an empty string, not as the false text.
    return data.AsBoolean() ? FTextTrue : FTextFalse;
}

bool TBooleanField::GetAsBoolean() const
{
    Variant data;
    // Null reads as false, the same as a stored false.
    return GetData(&data) && data.AsBoolean();
}

int TBooleanField::GetAsInteger() const
{
    return GetAsBoolean() ? 1 : 0;
}

QString TBooleanField::GetText(bool DisplayText) const
{
    // DisplayText is ignored, so display and edit text are both the true or false text.
    return GetAsString();
}

void TBooleanField::SetAsString(const QString& Value)
{
    // An empty input first matches an empty display text. With "Yes;" the false text is empty, so
    // "" stores false. The field is cleared to null only when both texts are non-empty.
    if (Value.isEmpty())
    {
        if (FTextFalse.isEmpty())
            SetAsBoolean(false);
        else if (FTextTrue.isEmpty())
            SetAsBoolean(true);
        else
            Clear();
        return;
    }
    // The match is a case-insensitive prefix, and the true text is tested first. With
    // "True;False", "t" stores true, "F" stores false, and "x" raises the invalid-boolean error
    // with the field's display name.
    if (FTextTrue.startsWith(Value, Qt::CaseInsensitive))
        SetAsBoolean(true);
    else if (FTextFalse.startsWith(Value, Qt::CaseInsensitive))
        SetAsBoolean(false);
    else
        DatabaseError(DbFmt(SInvalidBoolValue, Value, DisplayName()), DataSet());
}

void TBooleanField::SetAsBoolean(bool Value)
{
    const Variant native(Value);
    SetData(&native);
}

// ---- TDateTimeField family ----

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

// The shared constructor lets the date, time and timestamp subclasses choose their data type; the
// one-argument form uses ftDateTime.
TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

void TDateTimeField::SetDisplayFormat(const QString& Value)
{
    // The format is stored, and the change notified, only when the value really differs.
    if (Value != FDisplayFormat)
    {
        FDisplayFormat = Value;
        PropertyChanged(false);
    }
}

int TDateTimeField::DefaultWidth() const
{
    // Default width in characters: 10 for the date-only and time-only types, and 18 for every
    // other type, timestamps included.
    switch (DataType())
    {
    case ftDate:
    case ftTime:
        return 10;
    default:
        return 18;
    }
}

// Common reader for the family: it returns false for null; otherwise Value is the stored variant
// converted by AsDateTime.
bool TDateTimeField::GetValue(TDateTime& Value) const
{
    Variant data;
    if (!GetData(&data))
        return false;
    Value = data.AsDateTime();
    return true;
}

Variant TDateTimeField::GetAsVariant() const
{
    TDateTime value;
    return GetValue(value) ? Variant(value) : Variant::Null();
}

void TDateTimeField::SetVarValue(const Variant& Value)
{
    // Strings are parsed by SetAsString, using the parser that fits the field's type. Other
    // variants are converted by VarToDateTime.
    if (Value.IsString())
        SetAsString(Value.StringRef());
    else
        SetAsDateTime(VarToDateTime(Value));
}

QString TDateTimeField::GetAsString() const
{
    // Returns the edit text, so DisplayFormat never applies here.
    return GetText(false);
}

TDateTime TDateTimeField::GetAsDateTime() const
{
    TDateTime value;
    // Null gives a default-constructed TDateTime.
    return GetValue(value) ? value : TDateTime();
}

double TDateTimeField::GetAsFloat() const
{
    return GetAsDateTime().Value;
}

QString TDateTimeField::GetText(bool DisplayText) const
{
    TDateTime value;
    if (!GetValue(value))
        return QString();
    // DisplayFormat applies only to display text. Edit text, and display text with no format set,
    // use the converter matching the data type, so a timestamp field falls through to
    // DateTimeToStr.
    if (DisplayText && !FDisplayFormat.isEmpty())
        return FormatDateTime(FDisplayFormat, value);
    switch (DataType())
    {
    case ftDate:
        return DateToStr(value);
    case ftTime:
        return TimeToStr(value);
    default:
        return DateTimeToStr(value);
    }
}

void TDateTimeField::SetAsString(const QString& Value)
{
    // An empty string clears the field to null. Otherwise, whitespace around the text is trimmed
    // before the type's parser reads it.
    if (Value.isEmpty())
    {
        Clear();
        return;
    }
    const QString text = Value.trimmed();
    switch (DataType())
    {
    case ftDate:
        SetAsDateTime(StrToDate(text));
        break;
    case ftTime:
        SetAsDateTime(StrToTime(text));
        break;
    default:
        SetAsDateTime(StrToDateTime(text));
        break;
    }
}

// SetAsString and SetVarValue also end here, so parsed text is trimmed to its date or time part as
// well.
void TDateTimeField::SetAsDateTime(TDateTime Value)
{
    // A date field keeps no time of day and a time field no date.
    if (DataType() == ftDate)
        Value = DateOf(Value);
    else if (DataType() == ftTime)
        Value = TimeOf(Value);
    const Variant native(Value);
    SetData(&native);
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

// Timestamps keep the base class's width of 18 and its DateTimeToStr text.
TSQLTimeStampField::TSQLTimeStampField(TComponent* AOwner) : TDateTimeField(AOwner, ftTimeStamp) {}

// ---- TBinaryField family ----

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) {}

// A negative size raises the invalid-size error; zero and positive sizes pass.
void TBinaryField::CheckTypeSize(int Value) const
{
    if (Value < 0)
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

Variant TBinaryField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    return data;
}

void TBinaryField::SetVarValue(const Variant& Value)
{
    // Strings go through SetAsString and so become their Latin-1 bytes; everything else is
    // converted by AsBytes.
    if (Value.IsString())
        SetAsString(Value.AsString());
    else
        SetAsBytes(Value.AsBytes());
}

QByteArray TBinaryField::GetAsBytes() const
{
    Variant data;
    if (!GetData(&data))
        return QByteArray();
    return data.AsBytes();
}

QString TBinaryField::GetAsString() const
{
    // Each byte becomes the character with the same code, so any byte string comes back unchanged
    // through SetAsString's toLatin1.
    return QString::fromLatin1(GetAsBytes());
}

QString TBinaryField::GetText(bool DisplayText) const
{
    // The type label stands for both display and edit text.
    return TypeDescription(this);
}

void TBinaryField::SetAsBytes(const QByteArray& Value)
{
    // With a positive Size, longer input is cut to Size bytes: at the default 16, a 20-byte value
    // stores its first 16. Shorter input is stored without padding, and a Size of 0 means no
    // limit.
    const Variant native(Size() > 0 && Value.size() > Size() ? Value.left(Size()) : Value);
    SetData(&native);
}

void TBinaryField::SetAsString(const QString& Value)
{
    SetAsBytes(Value.toLatin1());
}

TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner)
{
    SetDataType(ftBytes);
    // The base SetSize is called directly, and the 16 bytes it sets become the limit that
    // SetAsBytes enforces.
    TField::SetSize(16);
}

TVarBytesField::TVarBytesField(TComponent* AOwner) : TBinaryField(AOwner)
{
    SetDataType(ftVarBytes);
    TField::SetSize(16);
}

// ---- TBlobField family ----

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner)
{
    SetDataType(ftBlob);
}

void TBlobField::SetBlobType(TFieldType Value)
{
    // A non-blob type is ignored, and the current data type stays.
    if (IsBlobFieldType(Value))
        SetDataType(Value);
}

bool TBlobField::IsBlobTextType() const
{
    // These four types hold text and are stored as strings; every other blob type is stored as
    // bytes.
    return DataType() == ftMemo || DataType() == ftFmtMemo || DataType() == ftWideMemo || DataType() == ftOraClob;
}

void TBlobField::CheckTypeSize(int Value) const
{
    if (Value < 0)
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

// Size comes from the stored variant: its length in characters for a string, its element count for
// an array, and otherwise the length of its text form. Null gives 0.
int TBlobField::BlobSize() const
{
    Variant data;
    if (!GetData(&data))
        return 0;
    if (data.IsString())
        return int(data.AsString().size());
    if (data.IsArray())
        return data.ArrayLength();
    return int(VarToStr(data).size());
}

Variant TBlobField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    return data;
}

void TBlobField::SetVarValue(const Variant& Value)
{
    // A text blob decodes a byte array as UTF-8 and takes any other variant as its string. A
    // binary blob stores strings as UTF-8 bytes through SetAsString, and any other variant exactly
    // as given.
    if (IsBlobTextType())
        SetAsString(Value.VType() == (varArray | varByte) ? QString::fromUtf8(Value.AsBytes()) : Value.AsString());
    else if (Value.IsString())
        SetAsString(Value.AsString());
    else
        SetData(&Value);
}

QString TBlobField::GetAsString() const
{
    Variant data;
    if (!GetData(&data))
        return QString();
    // Byte arrays are decoded by type. A wide memo reads them as UTF-16, two bytes per character,
    // dropping an odd last byte; other blobs read them as UTF-8. Any other variant, such as a
    // memo's stored string, goes through VarToStr.
    if (data.VType() == (varArray | varByte))
        return DataType() == ftWideMemo ? QString::fromUtf16(reinterpret_cast<const char16_t*>(data.AsBytes().constData()),
                                                             data.AsBytes().size() / 2)
                                        : QString::fromUtf8(data.AsBytes());
    return VarToStr(data);
}

QByteArray TBlobField::GetAsBytes() const
{
    Variant data;
    if (!GetData(&data))
        return QByteArray();
    // This mirrors GetAsString. A stored string becomes UTF-16 code units for a wide memo, so "ab"
    // gives 4 bytes, and UTF-8 for every other type.
    if (data.IsString())
    {
        const QString text = data.AsString();
        if (DataType() == ftWideMemo)
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return text.toUtf8();
    }
    return data.AsBytes();
}

QString TBlobField::GetText(bool DisplayText) const
{
    return TypeDescription(this);
}

void TBlobField::SetAsString(const QString& Value)
{
    // Memos keep text; other blobs keep the text's UTF-8 bytes.
    const Variant native = IsBlobTextType() ? Variant(Value) : Variant(Value.toUtf8());
    SetData(&native);
}

void TBlobField::SetAsBytes(const QByteArray& Value)
{
    // A wide memo reads the bytes as UTF-16 and the other memos read them as UTF-8, both then
    // stored as text. Non-text blobs store the bytes unchanged.
    if (DataType() == ftWideMemo)
        SetAsString(QString::fromUtf16(reinterpret_cast<const char16_t*>(Value.constData()), Value.size() / 2));
    else if (IsBlobTextType())
        SetAsString(QString::fromUtf8(Value));
    else
    {
        const Variant native(Value);
        SetData(&native);
    }
}

void TBlobField::LoadFromStream(TStream* Stream)
{
    // Reading restarts at position 0 whatever the stream's current position, so the whole stream
    // is loaded.
    Stream->SetPosition(0);
    SetAsBytes(Stream->ReadBytes());
}

void TBlobField::SaveToStream(TStream* Stream) const
{
    // Writing starts at the stream's current position, unlike LoadFromStream.
    Stream->WriteBytes(GetAsBytes());
}

void TBlobField::LoadFromFile(const QString& FileName)
{
    // The file is opened read-only, and other writers are kept out while it is read.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TBlobField::SaveToFile(const QString& FileName) const
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
    // Commit runs only after SaveToStream returns; if writing throws, it is skipped.
    stream.Commit();
}

void TBlobField::Assign(TPersistent* Source)
{
    // Another blob field copies its value variant through SetValue, and a string list stores its
    // Text. Any other source goes to TField::Assign.
    if (TBlobField* blob = DynamicAs<TBlobField>(Source))
    {
        const Variant value = blob->GetAsVariant();
        SetValue(value);
        return;
    }
    if (TStringsBase* strings = DynamicAs<TStringsBase>(Source))
    {
        SetAsString(strings->Text());
        return;
    }
    TField::Assign(Source);
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner)
{
    SetDataType(ftMemo);
}

QString TMemoField::GetText(bool DisplayText) const
{
    // Display text is TBlobField's type label; edit text is the memo's content.
    return DisplayText ? TBlobField::GetText(true) : GetAsString();
}

TWideMemoField::TWideMemoField(TComponent* AOwner) : TMemoField(AOwner)
{
    // Only the data type changes. ftWideMemo switches TBlobField's byte conversions to UTF-16,
    // while the text handling stays TMemoField's.
    SetDataType(ftWideMemo);
}

TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner)
{
    SetDataType(ftGraphic);
}

// ---- TVariantField ----

TVariantField::TVariantField(TComponent* AOwner) : TField(AOwner)
{
    SetDataType(ftVariant);
}

Variant TVariantField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    return data;
}

void TVariantField::SetVarValue(const Variant& Value)
{
    // Any variant is stored as given. Every typed setter below wraps its value in a Variant and
    // comes here.
    SetData(&Value);
}

QString TVariantField::GetAsString() const
{
    // Every typed getter reads GetAsVariant and converts the result with Variant's own
    // conversions.
    return VarToStr(GetAsVariant());
}

int TVariantField::GetAsInteger() const
{
    return GetAsVariant().AsInteger();
}

int64_t TVariantField::GetAsLargeInt() const
{
    return GetAsVariant().AsInt64();
}

double TVariantField::GetAsFloat() const
{
    return GetAsVariant().AsDouble();
}

Currency TVariantField::GetAsCurrency() const
{
    return GetAsVariant().AsCurrency();
}

bool TVariantField::GetAsBoolean() const
{
    return GetAsVariant().AsBoolean();
}

TDateTime TVariantField::GetAsDateTime() const
{
    return GetAsVariant().AsDateTime();
}

QByteArray TVariantField::GetAsBytes() const
{
    return GetAsVariant().AsBytes();
}

void TVariantField::SetAsString(const QString& Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsInteger(int Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsLargeInt(int64_t Value)
{
    // The value is passed as long long to select that Variant constructor.
    SetVarValue(Variant(static_cast<long long>(Value)));
}

void TVariantField::SetAsFloat(double Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsCurrency(Currency Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsBoolean(bool Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsDateTime(TDateTime Value)
{
    SetVarValue(Variant(Value));
}

void TVariantField::SetAsBytes(const QByteArray& Value)
{
    SetVarValue(Variant(Value));
}

// ---- TInterfaceField ----

TInterfaceField::TInterfaceField(TComponent* AOwner) : TInterfaceField(AOwner, ftInterface) {}

// Shared constructor, so TIDispatchField can use ftIDispatch; the one-argument form uses
// ftInterface.
TInterfaceField::TInterfaceField(TComponent* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

Variant TInterfaceField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    return data;
}

void TInterfaceField::SetVarValue(const Variant& Value)
{
    // The value is converted by AsInterface before it is stored, so only the interface form of the
    // value is kept.
    const Variant native(Value.AsInterface());
    SetData(&native);
}

QString TInterfaceField::GetText(bool DisplayText) const
{
    return TypeDescription(this);
}

TIDispatchField::TIDispatchField(TComponent* AOwner) : TInterfaceField(AOwner, ftIDispatch) {}

// ---- default classes ----

TFieldClass DefaultFieldClass(TFieldType Type)
{
    // Maps each data type to the class made for it, and several types share a class. ftFmtMemo and
    // ftOraClob give TMemoField, and the three timestamp types give TSQLTimeStampField. Any type
    // not listed gives nullptr.
    switch (Type)
    {
    case ftString:
    case ftFixedChar:
        return ClassOf<TStringField>();
    case ftWideString:
    case ftFixedWideChar:
        return ClassOf<TWideStringField>();
    case ftGuid:
        return ClassOf<TGuidField>();
    case ftSmallint:
        return ClassOf<TSmallintField>();
    case ftInteger:
        return ClassOf<TIntegerField>();
    case ftWord:
        return ClassOf<TWordField>();
    case ftAutoInc:
        return ClassOf<TAutoIncField>();
    case ftLargeint:
        return ClassOf<TLargeintField>();
    case ftLongWord:
        return ClassOf<TLongWordField>();
    case ftShortint:
        return ClassOf<TShortintField>();
    case ftByte:
        return ClassOf<TByteField>();
    case ftBoolean:
        return ClassOf<TBooleanField>();
    case ftFloat:
        return ClassOf<TFloatField>();
    case ftCurrency:
        return ClassOf<TCurrencyField>();
    case ftExtended:
        return ClassOf<TExtendedField>();
    case ftSingle:
        return ClassOf<TSingleField>();
    case ftBCD:
    case ftFMTBcd:
        return ClassOf<TBCDField>();
    case ftDate:
        return ClassOf<TDateField>();
    case ftTime:
        return ClassOf<TTimeField>();
    case ftDateTime:
        return ClassOf<TDateTimeField>();
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset:
        return ClassOf<TSQLTimeStampField>();
    case ftBytes:
        return ClassOf<TBytesField>();
    case ftVarBytes:
        return ClassOf<TVarBytesField>();
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
        return ClassOf<TBlobField>();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
        return ClassOf<TMemoField>();
    case ftWideMemo:
        return ClassOf<TWideMemoField>();
    case ftGraphic:
        return ClassOf<TGraphicField>();
    case ftVariant:
        return ClassOf<TVariantField>();
    case ftInterface:
        return ClassOf<TInterfaceField>();
    case ftIDispatch:
        return ClassOf<TIDispatchField>();
    case ftADT:
        return ClassOf<TADTField>();
    case ftArray:
        return ClassOf<TArrayField>();
    case ftReference:
        return ClassOf<TReferenceField>();
    case ftDataSet:
        return ClassOf<TDataSetField>();
    default:
        return nullptr;
    }
}

// Every field class the framework makes is known by name, so fields a program
// made and stored with its components read back. Registered while the
// program starts: the registry lives in a function-local static and the class
// data is constant, so the order of static initialisation does not matter.
namespace {
// The lambda runs once during static initialisation, and its flag is never read.
const bool FieldClassesRegistered = [] {
    // Walks the type enum by number from ftUnknown through ftSingle. For each type it passes the
    // default class, or nullptr where DefaultFieldClass has none, to RegisterClass.
    for (int Type = ftUnknown; Type <= ftSingle; ++Type)
        RegisterClass(DefaultFieldClass(TFieldType(Type)));
    return true;
}();
}  // namespace
