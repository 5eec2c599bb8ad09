#pragma once
// TField: one column of a dataset's current record.
//
// A field knows its name, type, size and display settings and reads and
// writes its value through its dataset: GetData asks TDataSet::GetFieldData
// for the value in the field's native form (a Variant) and SetData hands a
// new value to TDataSet::SetFieldData. The typed classes in FieldTypes.h
// convert between that native form and the As... accessors and texts.
//
// Kinds: a data field (fkData) is stored by the dataset and numbered from its
// field definition (FieldNo > 0); an internally calculated field
// (fkInternalCalc) has a definition too; calculated (fkCalculated) and lookup
// (fkLookup) fields have FieldNo -1 and are filled by the framework after each
// record fetch (OnCalcFields, the lookup dataset's Lookup).

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <QString>
#include <functional>

class TDataSet;
class TField;
class TFields;
class TFieldDef;
class TObjectField;
class TStream;

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, QString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const QString& Text)>;

class TField : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(int Index READ Index WRITE SetIndex)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(DB::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(DB::TFieldKind FieldKind READ FieldKind WRITE SetFieldKind)
    Q_PROPERTY(DB::TFieldType DataType READ DataType)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int FieldNo READ FieldNo)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(QString LookupKeyFields READ LookupKeyFields WRITE SetLookupKeyFields)
    Q_PROPERTY(QString LookupResultField READ LookupResultField WRITE SetLookupResultField)
public:
    Q_INVOKABLE explicit TField(TComponent* AOwner);
    ~TField() override;

    // ---- identity ----
    TDataSet* DataSet() const { return FDataSet; }
    // Moves the field into ADataSet's field list (the dataset must be closed).
    void SetDataSet(TDataSet* ADataSet);
    // The object field this field belongs to (ADT, array or dataset field).
    TObjectField* ParentField() const { return FParentField; }
    void SetParentField(TObjectField* AField);
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    // The name qualified by the parent object fields: "Address.City".
    // Children of array fields are named "Items[0]" and qualify like any other.
    QString FullName() const;
    // DisplayLabel when set, else FieldName.
    QString DisplayName() const;
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& Value);
    // The width in characters a grid gives the field. 0 (or a negative
    // value) restores the natural default, DefaultWidth().
    int DisplayWidth() const;
    void SetDisplayWidth(int Value);
    bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
    // Natural display width of the type (string size, digit count ...).
    virtual int DefaultWidth() const;
    // Position in the dataset's (or parent field's) field list; setting it moves
    // the field and reports a layout change.
    int Index() const;
    void SetIndex(int Value);
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    // Only while the dataset is closed; a size the type refuses raises
    // "Invalid field size".
    void SetSize(int Value);
    // The 1-based number of the field's definition; -1 for calculated and
    // lookup fields; 0 before binding.
    int FieldNo() const { return FFieldNo; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    // The field's position in its dataset's flat field list as of the list's
    // last rebuild, so a dataset can find the field's value slot without a
    // search. Only a hint: a field may have left the list since, so check
    // the list's entry before trusting it.
    int FieldListIndex() const { return FFieldListIndex; }
    void SetFieldListIndex(int Value) { FFieldListIndex = Value; }
    bool Calculated() const { return FFieldKind == fkCalculated; }
    void SetCalculated(bool Value);
    bool Lookup() const { return FFieldKind == fkLookup; }
    void SetLookup(bool Value);
    bool IsBlob() const { return IsBlobFieldType(FDataType); }
    // Whether the field's value may be set now (dataset and field not read-only,
    // data or internally calculated field, dataset open).
    virtual bool CanModify() const;
    // Whether Ch may be typed into the field's edit text.
    virtual bool IsValidChar(QChar Ch) const;

    // ---- display settings ----
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);

    // ---- lookup settings ----
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value);
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    // A field cannot look up its own dataset.
    void SetLookupDataSet(TDataSet* Value);
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& Value);
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& Value);

    // ---- value ----
    // True when the current record has no value for the field.
    bool IsNull() const;
    void Clear() { SetData(nullptr); }
    Variant Value() const { return GetAsVariant(); }
    // Null clears the field; any other value is converted to the field's type.
    void SetValue(const Variant& Value);
    Variant AsVariant() const { return GetAsVariant(); }
    void SetAsVariant(const Variant& Value) { SetValue(Value); }
    QString AsString() const { return GetAsString(); }
    virtual void SetAsString(const QString& Value);
    int AsInteger() const { return GetAsInteger(); }
    virtual void SetAsInteger(int Value);
    int64_t AsLargeInt() const { return GetAsLargeInt(); }
    virtual void SetAsLargeInt(int64_t Value);
    double AsFloat() const { return GetAsFloat(); }
    virtual void SetAsFloat(double Value);
    double AsExtended() const { return GetAsFloat(); }
    void SetAsExtended(double Value) { SetAsFloat(Value); }
    float AsSingle() const { return float(GetAsFloat()); }
    void SetAsSingle(float Value) { SetAsFloat(Value); }
    Currency AsCurrency() const { return GetAsCurrency(); }
    virtual void SetAsCurrency(Currency Value);
    Currency AsBCD() const { return GetAsCurrency(); }
    void SetAsBCD(Currency Value) { SetAsCurrency(Value); }
    bool AsBoolean() const { return GetAsBoolean(); }
    virtual void SetAsBoolean(bool Value);
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    virtual void SetAsDateTime(TDateTime Value);
    QByteArray AsBytes() const { return GetAsBytes(); }
    virtual void SetAsBytes(const QByteArray& Value);
    TInterface AsInterface() const { return GetAsVariant().AsInterface(); }

    // The display text (OnGetText, else GetText with DisplayText true): the
    // value formatted for showing; empty for null.
    QString DisplayText() const;
    // The edit text (OnGetText, else GetText with DisplayText false).
    QString Text() const;
    // Sets the value from an edit text (OnSetText, else SetText); empty text
    // makes the field null.
    void SetText(const QString& Value);
    QString EditText() const { return Text(); }
    void SetEditText(const QString& Value) { SetText(Value); }

    // Raw access in the field's native form; false (and Buffer untouched)
    // for null. NativeFormat is passed on to the dataset (see TDataSet).
    bool GetData(Variant* Buffer, bool NativeFormat = true) const;
    // Buffer nullptr stores null.
    void SetData(const Variant* Buffer, bool NativeFormat = true);
    // Runs OnValidate with the value about to be stored (while it runs the
    // field reads as that value). Datasets call it from SetFieldData.
    virtual void Validate(const Variant* Buffer);
    // Asks the controls showing the field to take the focus.
    void FocusControl();

    void Assign(TPersistent* Source) override;

    // ---- events ----
    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    friend class TDataSet;
    friend class TFields;
    friend class TFieldDef;
    friend class TObjectField;

    // Typed reading (the public setters above are the virtual writers); the
    // defaults fail with "Cannot access field '%s' as type %s".
    virtual Variant GetAsVariant() const;
    virtual void SetVarValue(const Variant& Value);
    virtual QString GetAsString() const;
    virtual int GetAsInteger() const;
    virtual int64_t GetAsLargeInt() const;
    virtual double GetAsFloat() const;
    virtual Currency GetAsCurrency() const;
    virtual bool GetAsBoolean() const;
    virtual TDateTime GetAsDateTime() const;
    virtual QByteArray GetAsBytes() const;

    // The text of the value; DisplayText chooses display over edit form.
    virtual QString GetText(bool DisplayText) const;
    // Sets the value from text; the default clears for empty text and
    // otherwise assigns AsString.
    virtual void SetTextValue(const QString& Value);

    // Raises the field access error for the named type.
    [[noreturn]] void AccessError(const QString& TypeName) const;
    // Fails unless the dataset is closed.
    void CheckInactive() const;
    // Whether Value is a size this field type accepts.
    virtual void CheckTypeSize(int Value) const;
    void SetDataType(TFieldType Value) { FDataType = Value; }
    // Binding to the dataset's field definitions (FieldNo) happens in
    // TDataSet::BindFields; Bind(true) then validates lookup settings.
    virtual void Bind(bool Binding);
    // Fills a lookup field from the lookup dataset (in dsCalcFields).
    virtual void CalcLookupValue();
    // Called after the value changed (deFieldChange): fires OnChange.
    virtual void Change();
    // Tells the dataset that a display property changed; LayoutAffected when
    // the change moves or hides columns.
    void PropertyChanged(bool LayoutAffected);
    void SetFieldNo(int Value) { FFieldNo = Value; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSet* FDataSet = nullptr;
    TObjectField* FParentField = nullptr;
    QString FFieldName;
    QString FDisplayLabel;
    QString FEditMask;
    QString FKeyFields;
    QString FLookupKeyFields;
    QString FLookupResultField;
    TDataSet* FLookupDataSet = nullptr;
    // The value being validated or stored; read by GetData while FValidating.
    const Variant* FValueBuffer = nullptr;
    int FDisplayWidth = 0;
    int FSize = 0;
    int FFieldNo = 0;
    int FFieldListIndex = -1;
    TFieldType FDataType = ftUnknown;
    TFieldKind FFieldKind = fkData;
    TAlignment FAlignment = taLeftJustify;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FValidating = false;
    bool FAutoCreated = false;  // made by TDataSet::CreateFields
};

using TFieldClass = TClass;
