#pragma once
// The typed field classes: text, numbers, booleans, dates and times, binary
// values, blobs, variants and interfaces. Each one fixes its data type in the
// constructor, writes values in the native form of that type (see
// TDataSet::GetFieldData) and reads whatever Variant the dataset returns by
// converting it. Object fields (ADT, array, dataset) are in ObjectFields.h.
//
// Text rules: integers in decimal; floats in general format with Precision
// significant digits (15) and the current decimal separator; currency fields
// in fixed format with the currency decimals for editing and in the currency
// format for display; dates, times and date-times by the current short date
// and long time formats; booleans by DisplayValues ("True;False"). A
// DisplayFormat / EditFormat replaces the rule for display / edit text.
// Empty text makes any field null.

#include "platform/db/Field.h"

// ---- text ----

class TStringField : public TField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool FixedChar READ FixedChar WRITE SetFixedChar)
public:
    Q_INVOKABLE explicit TStringField(TComponent* AOwner);

    // ftFixedChar instead of ftString (ftFixedWideChar for wide fields).
    bool FixedChar() const { return FFixedChar; }
    void SetFixedChar(bool Value);
    int DefaultWidth() const override;
    // Stores Value cut to Size characters.
    void SetAsString(const QString& Value) override;
    void SetAsInteger(int Value) override;
    void SetAsLargeInt(int64_t Value) override;
    void SetAsFloat(double Value) override;
    void SetAsBoolean(bool Value) override;
    void SetAsDateTime(TDateTime Value) override;
    void SetAsCurrency(Currency Value) override;

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    bool GetAsBoolean() const override;
    TDateTime GetAsDateTime() const override;
    void CheckTypeSize(int Value) const override;

private:
    bool FFixedChar = false;
};

class TWideStringField : public TStringField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TWideStringField(TComponent* AOwner);
};

// A GUID in its text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (size 38).
class TGuidField : public TStringField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TGuidField(TComponent* AOwner);
    void SetAsString(const QString& Value) override;

protected:
    void CheckTypeSize(int Value) const override;
};

// ---- numbers ----

class TNumericField : public TField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
public:
    Q_INVOKABLE explicit TNumericField(TComponent* AOwner);

    // Format strings of FormatFloat for the display and edit texts.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& Value);
    bool IsValidChar(QChar Ch) const override;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

// 32-bit integers; the subclasses narrow the range and the native form.
class TIntegerField : public TNumericField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
public:
    Q_INVOKABLE explicit TIntegerField(TComponent* AOwner);

    // A range check applies when either bound is not 0; values outside the
    // type's own range always fail.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int DefaultWidth() const override;
    void SetAsString(const QString& Value) override;
    void SetAsInteger(int Value) override;
    void SetAsLargeInt(int64_t Value) override;
    void SetAsFloat(double Value) override;
    void SetAsCurrency(Currency Value) override;
    void SetAsBoolean(bool Value) override;

protected:
    // The type's own range and the native Variant of a checked value.
    TIntegerField(TComponent* AOwner, TFieldType Type, int64_t MinRange, int64_t MaxRange);
    virtual Variant NativeValue(int64_t Value) const;
    void StoreInteger(int64_t Value);

    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    bool GetAsBoolean() const override;
    QString GetText(bool DisplayText) const override;
    bool GetValue(int64_t& Value) const;

private:
    int64_t FMinRange;
    int64_t FMaxRange;
    int FMinValue = 0;
    int FMaxValue = 0;
};

class TSmallintField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSmallintField(TComponent* AOwner);

protected:
    Variant NativeValue(int64_t Value) const override;
};

class TShortintField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TShortintField(TComponent* AOwner);

protected:
    Variant NativeValue(int64_t Value) const override;
};

class TByteField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TByteField(TComponent* AOwner);

protected:
    Variant NativeValue(int64_t Value) const override;
};

class TWordField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TWordField(TComponent* AOwner);

protected:
    Variant NativeValue(int64_t Value) const override;
};

class TAutoIncField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TAutoIncField(TComponent* AOwner);
};

class TLongWordField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TLongWordField(TComponent* AOwner);

protected:
    Variant NativeValue(int64_t Value) const override;
};

class TLargeintField : public TIntegerField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TLargeintField(TComponent* AOwner);
    int DefaultWidth() const override { return 15; }

protected:
    Variant NativeValue(int64_t Value) const override;
};

// Doubles; Currency switches the texts to the money forms. Single and
// extended fields are float fields of their own type and precision.
class TFloatField : public TNumericField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Currency READ Currency WRITE SetCurrency)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
public:
    Q_INVOKABLE explicit TFloatField(TComponent* AOwner);

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value);
    // Significant digits of the general format: 2 .. 15 (outside: 15).
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    void SetAsString(const QString& Value) override;
    void SetAsInteger(int Value) override { SetAsFloat(Value); }
    void SetAsLargeInt(int64_t Value) override { SetAsFloat(double(Value)); }
    void SetAsFloat(double Value) override;
    void SetAsCurrency(::Currency Value) override { SetAsFloat(Value.ToDouble()); }

protected:
    TFloatField(TComponent* AOwner, TFieldType Type, int Precision);
    virtual Variant NativeValue(double Value) const;

    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    ::Currency GetAsCurrency() const override;
    QString GetText(bool DisplayText) const override;
    bool GetValue(double& Value) const;

private:
    double FMinValue = 0;
    double FMaxValue = 0;
    int FPrecision = 15;
    bool FCurrency = false;
};

class TCurrencyField : public TFloatField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCurrencyField(TComponent* AOwner);
};

class TExtendedField : public TFloatField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TExtendedField(TComponent* AOwner);
};

class TSingleField : public TFloatField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSingleField(TComponent* AOwner);

protected:
    Variant NativeValue(double Value) const override;
};

// Fixed point with four decimals, stored as Currency. Size is the number of
// decimals shown (0..4), Precision the total digits (0 = unlimited).
class TBCDField : public TNumericField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Currency READ Currency WRITE SetCurrency)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
public:
    Q_INVOKABLE explicit TBCDField(TComponent* AOwner);

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    int DefaultWidth() const override;
    void SetAsString(const QString& Value) override;
    void SetAsInteger(int Value) override { SetAsCurrency(::Currency(Value)); }
    void SetAsLargeInt(int64_t Value) override { SetAsCurrency(::Currency(static_cast<long long>(Value))); }
    void SetAsFloat(double Value) override;
    void SetAsCurrency(::Currency Value) override;

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    ::Currency GetAsCurrency() const override;
    QString GetText(bool DisplayText) const override;
    void CheckTypeSize(int Value) const override;
    bool GetValue(::Currency& Value) const;

private:
    int FPrecision = 0;
    bool FCurrency = false;
};

// ---- booleans ----

class TBooleanField : public TField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)
public:
    Q_INVOKABLE explicit TBooleanField(TComponent* AOwner);

    // "<true text>;<false text>"; "True;False" by default.
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& Value);
    int DefaultWidth() const override;
    // Accepts a prefix of either text (case-insensitive); empty text gives
    // null unless one of the texts is empty.
    void SetAsString(const QString& Value) override;
    void SetAsBoolean(bool Value) override;
    void SetAsInteger(int Value) override { SetAsBoolean(Value != 0); }

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    bool GetAsBoolean() const override;
    int GetAsInteger() const override;
    QString GetText(bool DisplayText) const override;

private:
    QString FDisplayValues;
    QString FTextTrue;
    QString FTextFalse;
};

// ---- dates and times ----

class TDateTimeField : public TField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
public:
    Q_INVOKABLE explicit TDateTimeField(TComponent* AOwner);

    // A FormatDateTime pattern for the display text.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    int DefaultWidth() const override;
    void SetAsString(const QString& Value) override;
    void SetAsDateTime(TDateTime Value) override;
    void SetAsFloat(double Value) override { SetAsDateTime(Value); }

protected:
    TDateTimeField(TComponent* AOwner, TFieldType Type);
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    TDateTime GetAsDateTime() const override;
    double GetAsFloat() const override;
    QString GetText(bool DisplayText) const override;
    bool GetValue(TDateTime& Value) const;

private:
    QString FDisplayFormat;
};

class TDateField : public TDateTimeField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TDateField(TComponent* AOwner);
};

class TTimeField : public TDateTimeField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TTimeField(TComponent* AOwner);
};

// A timestamp (ftTimeStamp), carried as a date-time value.
class TSQLTimeStampField : public TDateTimeField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSQLTimeStampField(TComponent* AOwner);
};

// ---- binary values ----

class TBinaryField : public TField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TBinaryField(TComponent* AOwner);
    void SetAsBytes(const QByteArray& Value) override;
    void SetAsString(const QString& Value) override;

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    QByteArray GetAsBytes() const override;
    QString GetText(bool DisplayText) const override;
    void CheckTypeSize(int Value) const override;
};

class TBytesField : public TBinaryField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TBytesField(TComponent* AOwner);
};

class TVarBytesField : public TBinaryField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TVarBytesField(TComponent* AOwner);
};

// ---- blobs ----

// Blob values travel as the Variant itself: text for memos, a byte array for
// other blobs. Streams come from the dataset's CreateBlobStream.
class TBlobField : public TField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(DB::TFieldType BlobType READ BlobType WRITE SetBlobType)
public:
    Q_INVOKABLE explicit TBlobField(TComponent* AOwner);

    TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType Value);
    // The value was changed through a stream since the record was read.
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    int BlobSize() const;
    bool IsBlobTextType() const;
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;
    void SetAsString(const QString& Value) override;
    void SetAsBytes(const QByteArray& Value) override;
    void Assign(TPersistent* Source) override;

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    QByteArray GetAsBytes() const override;
    // "(Memo)", "(MEMO)" etc.: the type name, upper case when there is a value.
    QString GetText(bool DisplayText) const override;
    void CheckTypeSize(int Value) const override;

private:
    bool FModified = false;
};

class TMemoField : public TBlobField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TMemoField(TComponent* AOwner);

protected:
    // Memos show their text when edited and their type name when displayed.
    QString GetText(bool DisplayText) const override;
};

class TWideMemoField : public TMemoField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TWideMemoField(TComponent* AOwner);
};

class TGraphicField : public TBlobField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TGraphicField(TComponent* AOwner);
};

// ---- variants and interfaces ----

class TVariantField : public TField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TVariantField(TComponent* AOwner);
    void SetAsString(const QString& Value) override;
    void SetAsInteger(int Value) override;
    void SetAsLargeInt(int64_t Value) override;
    void SetAsFloat(double Value) override;
    void SetAsCurrency(Currency Value) override;
    void SetAsBoolean(bool Value) override;
    void SetAsDateTime(TDateTime Value) override;
    void SetAsBytes(const QByteArray& Value) override;

protected:
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    bool GetAsBoolean() const override;
    TDateTime GetAsDateTime() const override;
    QByteArray GetAsBytes() const override;
    void CheckTypeSize(int Value) const override {}
};

class TInterfaceField : public TField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TInterfaceField(TComponent* AOwner);

protected:
    TInterfaceField(TComponent* AOwner, TFieldType Type);
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetText(bool DisplayText) const override;
};

class TIDispatchField : public TInterfaceField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TIDispatchField(TComponent* AOwner);
};

// The field class the framework creates for a data type (nullptr for types
// without one: ftUnknown and the types no class stands for).
TFieldClass DefaultFieldClass(TFieldType Type);
