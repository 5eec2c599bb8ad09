#pragma once
// Field definitions: what the dataset's storage offers (name, type, size,
// attributes, children of object types), from which the framework creates
// fields. TFieldDefs is a collection owned by the dataset (or by a parent
// definition for child definitions); a change reports DefChanged to the
// dataset unless the dataset is filling its definitions itself.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Collection.h"

#include <memory>

class TDataSet;
class TField;
class TFieldDefs;
class TObjectField;
class TComponent;

class TFieldDef : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(DB::TFieldType DataType READ DataType WRITE SetDataType)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(DB::TFieldAttributes Attributes READ Attributes WRITE SetAttributes)
    Q_PROPERTY(bool InternalCalcField READ InternalCalcField WRITE SetInternalCalcField)
public:
    Q_INVOKABLE explicit TFieldDef(TCollection* Collection);
    ~TFieldDef() override;

    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    TFieldType DataType() const { return FDataType; }
    // Also sets the type's natural size (20 for strings, 38 for GUIDs, 0 for
    // fixed-size types, 1 for bytes ...) unless a size was given.
    void SetDataType(TFieldType Value);
    int Size() const;
    void SetSize(int Value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    TFieldAttributes Attributes() const { return FAttributes; }
    void SetAttributes(TFieldAttributes Value);
    bool Required() const { return FAttributes.testFlag(faRequired); }
    void SetRequired(bool Value);
    bool ReadOnly() const { return FAttributes.testFlag(faReadonly); }
    bool Hidden() const { return FAttributes.testFlag(faHiddenCol); }
    bool InternalCalcField() const { return FInternalCalcField; }
    void SetInternalCalcField(bool Value);
    // The 1-based number of the definition among all definitions of the
    // dataset, children included (in the order of the flat definition list).
    int FieldNo() const;
    // Numbering is the flat definition list's job; this is how it sets them.
    void SetFieldNo(int Value) { FFieldNo = Value; }
    // The class of field the dataset creates for this definition.
    TClass FieldClass() const;

    // Child definitions of ADT, array and dataset types.
    bool HasChildDefs() const;
    TFieldDefs* ChildDefs();
    void SetChildDefs(TFieldDefs* Value);
    TFieldDef* AddChild();
    // The definition this one is a child of; nullptr at the top level.
    TFieldDef* ParentDef() const;
    TFieldDefs* FieldDefs() const;
    TDataSet* DataSet() const;

    // Creates the field for this definition in Owner (children too when
    // CreateChildren). The dataset's SetFieldProps fills in the properties.
    TField* CreateField(TComponent* Owner, TObjectField* ParentField = nullptr,
                        const QString& FieldName = QString(), bool CreateChildren = true);

    void Assign(TPersistent* Source) override;

protected:
    QString GetDisplayName() const override;

private:
    QString FName;
    std::unique_ptr<TFieldDefs> FChildDefs;
    int FSize = 0;
    int FPrecision = 0;
    int FFieldNo = 0;
    TFieldType FDataType = ftUnknown;
    TFieldAttributes FAttributes;
    bool FInternalCalcField = false;
    bool FSizeGiven = false;
};

class TFieldDefs : public TOwnedCollection
{
    Q_GADGET PM_OBJECT
public:
    // The definitions of a dataset.
    explicit TFieldDefs(TDataSet* ADataSet);
    // The child definitions of a definition.
    explicit TFieldDefs(TFieldDef* AParentDef);
    ~TFieldDefs() override;

    TDataSet* DataSet() const { return FDataSet; }
    TFieldDef* ParentDef() const { return FParentDef; }
    TFieldDef* Items(int Index) const;
    TFieldDef* operator[](int Index) const { return Items(Index); }

    TFieldDef* AddFieldDef();
    // Adds a definition; a duplicate name fails with "Duplicate name '%s' in %s".
    TFieldDef* Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
    // Case-insensitive; -1 / nullptr when missing.
    int IndexOf(const QString& Name) const;
    TFieldDef* Find(const QString& Name) const;
    // Like Find, failing with "Field '%s' not found".
    TFieldDef* FieldByName(const QString& Name) const;
    // Name of every definition (top level) into List.
    void GetItemNames(QStringList& List) const;

    // False once something changed since the definitions were last filled
    // by the dataset.
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }
    // When not Updated: asks the dataset to fill the definitions
    // (TDataSet::InitFieldDefs) without reporting the change as DefChanged.
    void Update();
    bool HiddenFields() const { return FHiddenFields; }
    void SetHiddenFields(bool Value) { FHiddenFields = Value; }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
    void Update(TCollectionItem* Item) override;

private:
    friend class TFieldDef;
    // The top-level collection of the dataset.
    TFieldDefs* RootDefs();
    TDataSet* FDataSet = nullptr;
    TFieldDef* FParentDef = nullptr;
    int FInternalUpdateCount = 0;
    bool FUpdated = false;
    bool FHiddenFields = false;
};
