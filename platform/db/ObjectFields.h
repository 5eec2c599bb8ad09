#pragma once
// Object fields: fields made of other fields. An ADT field groups named
// children ("Address.City"), an array field numbered ones ("Items[0]"), and a
// dataset field holds a nested dataset whose records belong to the parent's
// current record. Children are owned by the parent field's owner, listed in
// the parent's Fields and, when the dataset is not in ObjectView, also in the
// dataset's flat FieldList.

#include "platform/db/Field.h"

#include <memory>

class TObjectField : public TField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TObjectField(TComponent* AOwner);
    ~TObjectField() override;

    // The child fields.
    TFields* Fields() const { return FFields.get(); }
    int FieldCount() const;
    // The values of all children as a variant array.
    Variant FieldValues(int Index) const;
    void SetFieldValues(int Index, const Variant& Value);
    const QString& ObjectType() const { return FObjectType; }
    void SetObjectType(const QString& Value) { FObjectType = Value; }
    bool UnNamed() const { return FUnNamed; }
    void SetUnNamed(bool Value) { FUnNamed = Value; }
    bool CanModify() const override;

protected:
    TObjectField(TComponent* AOwner, TFieldType Type);
    Variant GetAsVariant() const override;
    void SetVarValue(const Variant& Value) override;
    QString GetAsString() const override;
    QString GetText(bool DisplayText) const override;
    void Bind(bool Binding) override;
    void CheckTypeSize(int Value) const override {}
    int DefaultWidth() const override;

private:
    std::unique_ptr<TFields> FFields;
    QString FObjectType;
    bool FUnNamed = false;
};

class TADTField : public TObjectField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TADTField(TComponent* AOwner);
};

// Size is the number of elements; the children are named "<name>[<i>]".
class TArrayField : public TObjectField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TArrayField(TComponent* AOwner);
};

// A field whose value is a nested dataset. The nested dataset is owned by the
// field's dataset's side: created on demand through the parent dataset's
// CreateNestedDataSet (or attached by a dataset that sets its DataSetField to
// this field) and freed with the field.
class TDataSetField : public TObjectField
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool IncludeObjectField READ IncludeObjectField WRITE SetIncludeObjectField)
public:
    Q_INVOKABLE explicit TDataSetField(TComponent* AOwner);
    ~TDataSetField() override;

    // The nested dataset, created through the parent dataset's
    // CreateNestedDataSet when none is attached yet (nullptr when the parent
    // creates none).
    TDataSet* NestedDataSet();
    TDataSet* NestedDataSetIfAny() const { return FDataSet; }
    bool IncludeObjectField() const { return FIncludeObjectField; }
    void SetIncludeObjectField(bool Value);

protected:
    friend class TDataSet;
    // Called by TDataSet::SetDataSetField when a dataset attaches or detaches.
    void AssignNestedDataSet(TDataSet* Value);
    Variant GetAsVariant() const override;
    QString GetText(bool DisplayText) const override;
    void Bind(bool Binding) override;

private:
    TDataSet* FDataSet = nullptr;
    bool FOwnsNested = false;
    bool FIncludeObjectField = false;
};

class TReferenceField : public TDataSetField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TReferenceField(TComponent* AOwner);
};
