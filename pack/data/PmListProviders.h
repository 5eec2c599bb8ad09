#pragma once
// Data providers (unit PmList): components that know one kind of container
// and one item class and give the provider-fed datasets everything they ask
// for by stored record index: the count, the field definitions, values,
// inserts and deletes.
//
// The columns come from the published properties of the item class (unit
// PmProp); a provider can add technical columns (index, record number, class
// name) and can turn the table around (the pivot layout: one row per simple
// property, one value column per item). Several datasets may share one
// provider; a change of a layout setting closes them and discards their field
// definitions, so their next open rebuilds them.
//
// The container is held as an untyped reference: an object of the class tree
// for every provider with a data class (lists, collections, string lists,
// components ...), the address of a vector of item pointers for the array
// provider. Inserts and deletes that a container does not support are
// cancelled silently (EAbort).

#include "pack/data/PmProp.h"
#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class TField;
class TFieldDefs;
class TList;
class TStringsBase;

namespace PmList {

class TPmCustomDataSet;

// ---- messages ----

inline const char* const SInvalidClassType = "'%s' is not a valid class type - expected '%s'";
inline const char* const SPivotItemMissing = "Column '%s' has no item any more";
inline const char* const STextContainsSeparator = "'%s' cannot contain '%s'";
inline const char* const SNoneClass = "<None>";
inline const char* const SNoDataAccess = "The data provider has no access to data";
inline const char* const SAutoClass = "<Auto>";

// Raises the silent cancellation that datasets treat as a refused post or delete.
[[noreturn]] void CancelOperation();

// ---- TPmCustomDataProvider ----

class TPmCustomDataProvider : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString MinDataClass READ MinDataClass)
    Q_PROPERTY(QString MinItemClass READ MinItemClass)
public:
    explicit TPmCustomDataProvider(TComponent* AOwner = nullptr);
    ~TPmCustomDataProvider() override;

    // Creates a provider of class P and sets its item class.
    template <class P>
    static P* CreateFor(TComponent* AOwner, TClass AItemClass)
    {
        auto* provider = new P(AOwner);
        provider->SetItemClass(AItemClass);
        return provider;
    }

    // ---- attached datasets ----
    int DataSetCount() const { return int(FDataSets.size()); }
    TPmCustomDataSet* DataSets(int Index) const { return FDataSets.at(size_t(Index)); }
    // Called by a dataset that takes or leaves the provider.
    void AttachDataSet(TPmCustomDataSet* DataSet);
    void DetachDataSet(TPmCustomDataSet* DataSet);

    // ---- container and item class ----
    void* Instance() const { return FInstance; }
    // The container as an object (nullptr for a container that is not one).
    TObject* InstanceObject() const;
    // Binds the provider to a container; a container that is not of the data
    // class fails with "'%s' is not a valid class type - expected '%s'".
    void SetInstance(void* Value);
    void SetInstance(TObject* Value) { SetInstance(static_cast<void*>(Value)); }
    // Whether the container is an object of the class tree (so it can be
    // class-checked and watched); false for the array provider.
    virtual bool InstanceIsObject() const { return true; }

    TClass DataClass() const { return GetDataClass(); }
    // The item class set, else the one the container implies (auto
    // detection), else the provider's default.
    TClass ItemClass() const;
    // nullptr means the default item class; a change closes the attached
    // datasets and discards their field definitions.
    void SetItemClass(TClass Value);
    bool AutoDetect() const { return GetAutoDetect(); }
    QString MinDataClass() const { return GetMinDataClass(); }
    QString MinItemClass() const { return GetMinItemClass(); }
    bool PivotTable() const { return FPivotTable; }

    int ItemCount() const { return GetItemCount(); }
    TObject* Item(int Index) const { return GetItem(Index); }
    // Property paths of the pivot layout, collected on first use.
    const QStringList& PropNames();
    int PropCount() { return GetPropCount(); }

    // ---- data operations (by stored record index) ----
    // Pivot layout: the number of pivot property names; otherwise the items.
    // The base class has no data: its operations fail (they are reached only
    // while a provider is being destroyed, when its own class is gone).
    virtual int GetRecordCount();
    virtual void InitFieldDefs(TFieldDefs* FieldDefs);
    virtual void GetFieldValue(int Index, TField* Field, Variant& Value);
    virtual void SetFieldValue(int Index, TField* Field, const Variant& Value);
    virtual void InsertItem(int Index);
    virtual void DeleteItem(int Index);
    // Whether InsertItem can store anything in the current container and
    // layout. A dataset whose provider cannot insert cannot store loaded rows,
    // so loading fails before the container is cleared.
    virtual bool CanInsertItems() const { return false; }
    // Forgets what the provider remembered about fields (the dataset calls it
    // when it creates or destroys its fields).
    virtual void ResetFieldBindings() {}

protected:
    virtual void ClearPropNames();
    // Fills the pivot property names (PmProp::CollectPropNames over the item class).
    virtual void FillPropNames(QStringList& List);
    // Called after the item class changed (explicitly or by detection).
    virtual void ItemClassChanged();
    // The item class a container implies (the object's class, a collection's
    // item class); nullptr when it implies none.
    virtual TClass DetectItemClass() const { return nullptr; }
    virtual bool GetAutoDetect() const;
    virtual TClass GetDataClass() const { return nullptr; }
    virtual TClass GetDefaultItemClass() const { return nullptr; }
    virtual int GetItemCount() const { return 0; }
    virtual TObject* GetItem(int Index) const { return nullptr; }
    virtual QString GetMinDataClass() const;
    virtual QString GetMinItemClass() const;
    virtual int GetPropCount();
    // Fails unless Value is an acceptable container (the data class check).
    virtual void CheckInstance(void* Value) const;
    [[noreturn]] void InvalidClassType(const QString& ValueClass, const QString& Expected) const;

    // A layout setting changed: every attached dataset closes and forgets its
    // field definitions; the pivot names and field bindings are dropped.
    void LayoutChanged();
    void SetPivotTableFlag(bool Value) { FPivotTable = Value; }

private:
    void* FInstance = nullptr;
    // The item class set by the user; the one the current container implies.
    TClass FItemClass = nullptr;
    TClass FDetectedClass = nullptr;
    std::vector<TPmCustomDataSet*> FDataSets;
    QStringList FPropNames;
    bool FPropNamesFilled = false;
    bool FPivotTable = false;
};

// ---- TPmCommonDataProvider ----

class TPmCommonDataProvider : public TPmCustomDataProvider
{
    Q_GADGET PM_OBJECT
    // Storage rules of the settings, inherited by every provider that
    // publishes them: each is stored only when it differs from its default.
    PM_DEFAULT(ExactMatch, false)
    PM_STORED(OwnsObjects, IsOwnsObjectsStored)
    PM_DEFAULT(PivotTable, false)
    PM_DEFAULT(AddIndexField, false)
    PM_DEFAULT(AddRecNoField, false)
    PM_DEFAULT(AddClassField, false)
    PM_STORED(IndexFieldName, IsIndexFieldNameStored)
    PM_STORED(RecNoFieldName, IsRecNoFieldNameStored)
    PM_STORED(ClassFieldName, IsClassFieldNameStored)
    PM_STORED(ClassFieldSize, IsClassFieldSizeStored)
    PM_STORED(NamesFieldName, IsNamesFieldNameStored)
    PM_STORED(NamesFieldSize, IsNamesFieldSizeStored)
    PM_STORED(ValuesFieldName, IsValuesFieldNameStored)
    PM_STORED(StringFieldSize, IsStringFieldSizeStored)
public:
    explicit TPmCommonDataProvider(TComponent* AOwner = nullptr);
    ~TPmCommonDataProvider() override;

    bool ExactMatch() const { return FExactMatch; }
    void SetExactMatch(bool Value);
    // The container's own ownership flag where it has one, else the setting.
    bool OwnsObjects() const { return GetOwnsObjects(); }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
    Q_INVOKABLE bool IsOwnsObjectsStored() const { return FOwnsObjects && !ContainerOwnership(nullptr); }
    void SetPivotTable(bool Value);
    bool AddIndexField() const { return FAddIndexField; }
    void SetAddIndexField(bool Value);
    bool AddRecNoField() const { return FAddRecNoField; }
    void SetAddRecNoField(bool Value);
    bool AddClassField() const { return FAddClassField; }
    void SetAddClassField(bool Value);

    // An empty name restores the default name; a size below 1 the default
    // size. A name or size is stored only when it differs from its default.
    QString IndexFieldName() const { return NameOrDefault(FIndexFieldName, DefaultIndexFieldName()); }
    void SetIndexFieldName(const QString& Value) { SetLayoutName(FIndexFieldName, Value, DefaultIndexFieldName()); }
    Q_INVOKABLE bool IsIndexFieldNameStored() const { return !FIndexFieldName.isEmpty(); }
    QString RecNoFieldName() const { return NameOrDefault(FRecNoFieldName, DefaultRecNoFieldName()); }
    void SetRecNoFieldName(const QString& Value) { SetLayoutName(FRecNoFieldName, Value, DefaultRecNoFieldName()); }
    Q_INVOKABLE bool IsRecNoFieldNameStored() const { return !FRecNoFieldName.isEmpty(); }
    QString ClassFieldName() const { return NameOrDefault(FClassFieldName, DefaultClassFieldName()); }
    void SetClassFieldName(const QString& Value) { SetLayoutName(FClassFieldName, Value, DefaultClassFieldName()); }
    Q_INVOKABLE bool IsClassFieldNameStored() const { return !FClassFieldName.isEmpty(); }
    int ClassFieldSize() const { return SizeOrDefault(FClassFieldSize, DefaultClassFieldSize()); }
    void SetClassFieldSize(int Value) { SetLayoutSize(FClassFieldSize, Value, DefaultClassFieldSize()); }
    Q_INVOKABLE bool IsClassFieldSizeStored() const { return FClassFieldSize != 0; }
    QString NamesFieldName() const { return NameOrDefault(FNamesFieldName, DefaultNamesFieldName()); }
    void SetNamesFieldName(const QString& Value) { SetLayoutName(FNamesFieldName, Value, DefaultNamesFieldName()); }
    Q_INVOKABLE bool IsNamesFieldNameStored() const { return !FNamesFieldName.isEmpty(); }
    int NamesFieldSize() const { return SizeOrDefault(FNamesFieldSize, DefaultNamesFieldSize()); }
    void SetNamesFieldSize(int Value) { SetLayoutSize(FNamesFieldSize, Value, DefaultNamesFieldSize()); }
    Q_INVOKABLE bool IsNamesFieldSizeStored() const { return FNamesFieldSize != 0; }
    QString ValuesFieldName() const { return NameOrDefault(FValuesFieldName, DefaultValuesFieldName()); }
    void SetValuesFieldName(const QString& Value) { SetLayoutName(FValuesFieldName, Value, DefaultValuesFieldName()); }
    Q_INVOKABLE bool IsValuesFieldNameStored() const { return !FValuesFieldName.isEmpty(); }
    int StringFieldSize() const { return SizeOrDefault(FStringFieldSize, DefaultStringFieldSize()); }
    void SetStringFieldSize(int Value) { SetLayoutSize(FStringFieldSize, Value, DefaultStringFieldSize()); }
    Q_INVOKABLE bool IsStringFieldSizeStored() const { return FStringFieldSize != 0; }

    int GetRecordCount() override;
    void InitFieldDefs(TFieldDefs* FieldDefs) override;
    void GetFieldValue(int Index, TField* Field, Variant& Value) override;
    void SetFieldValue(int Index, TField* Field, const Variant& Value) override;
    void ResetFieldBindings() override;

protected:
    // ---- defaults ----
    virtual QString DefaultIndexFieldName() const { return QStringLiteral("_Index"); }
    virtual QString DefaultRecNoFieldName() const { return QStringLiteral("_RecNo"); }
    virtual QString DefaultClassFieldName() const { return QStringLiteral("_Class"); }
    virtual int DefaultClassFieldSize() const { return 20; }
    virtual QString DefaultNamesFieldName() const { return QStringLiteral("_Names"); }
    virtual int DefaultNamesFieldSize() const { return 40; }
    virtual QString DefaultValuesFieldName() const { return QStringLiteral("_Values"); }
    virtual int DefaultStringFieldSize() const { return 80; }
    virtual bool GetOwnsObjects() const;
    // Whether the container carries its own ownership flag; Owns receives it.
    virtual bool ContainerOwnership(bool* Owns) const { return false; }

    // ---- the six property operations ----
    virtual TFieldType GetPropFieldType(TClass OwnerClass, PPropInfo PropInfo);
    virtual TFieldDef* AddPropertyDef(TFieldDefs* FieldDefs, TClass OwnerClass, PPropInfo PropInfo);
    virtual void AddPropertyDefs(TFieldDefs* FieldDefs, TClass AClass);
    virtual void CollectPropNames(QStringList& List, TClass AClass);
    virtual void GetPropertyValue(Variant& Value, TObject* Instance, const QString& Path);
    virtual void SetPropertyValue(TObject* Instance, const QString& Path, const Variant& Value);

    // ---- how a field reads ----
    enum TFieldRole {
        frNone,      // nothing: reads null, never written
        frIndex,     // the stored index
        frRecNo,     // the stored index + 1
        frClass,     // the item's (pivot: the item class's) name
        frNames,     // pivot: the property path of the row
        frValues,    // pivot: item ItemNo's value of the row's property
        frProperty,  // the item's property named by the field's full name
        frItem,      // string lists: the line (values list: the name part)
        frValue,     // values list: the value part
    };
    struct TFieldBinding
    {
        const TField* Field = nullptr;
        const TField* ParentField = nullptr;
        QString Name;  // the full name the binding was made for
        TFieldRole Role = frNone;
        int ItemNo = 0;
        PmProp::TPropertyPath Path;
    };
    // The binding of Field, made on first use and remembered until the layout changes.
    TFieldBinding& FieldBinding(TField* Field);
    // Classifies a field by its full name; string list providers add their columns.
    virtual void BindField(TFieldBinding& Binding);
    void ClearPropNames() override;
    void FillPropNames(QStringList& List) override;
    void ItemClassChanged() override;

    // Counts of the technical columns (they come first).
    int TechnicalFieldCount() const;
    // Inserts and deletes are refused in the pivot layout (a row there is a property).
    void CheckNotPivot() const;
    static QString NameOrDefault(const QString& Name, const QString& Default)
    {
        return Name.isEmpty() ? Default : Name;
    }
    static int SizeOrDefault(int Size, int Default) { return Size > 0 ? Size : Default; }
    // Stores a layout name or size (the default as empty / 0) and reports a
    // layout change when the effective value changed.
    void SetLayoutName(QString& Field, const QString& Value, const QString& Default);
    void SetLayoutSize(int& Field, int Value, int Default);
    // Creates an item of the item class: components without owner, other
    // classes with their default constructor.
    virtual TObject* CreateItem() const;
    bool IsItem(const TObject* Item) const;

private:
    void GetPivotValue(int Index, const TFieldBinding& Binding, Variant& Value);
    PmProp::TPropertyPath& PivotPath(int Index);

    std::unordered_map<const TField*, std::unique_ptr<TFieldBinding>> FBindings;
    std::vector<std::unique_ptr<PmProp::TPropertyPath>> FPivotPaths;
    // Empty names and zero sizes stand for the defaults.
    QString FIndexFieldName;
    QString FRecNoFieldName;
    QString FClassFieldName;
    QString FNamesFieldName;
    QString FValuesFieldName;
    int FClassFieldSize = 0;
    int FNamesFieldSize = 0;
    int FStringFieldSize = 0;
    bool FExactMatch = false;
    bool FOwnsObjects = false;
    bool FAddIndexField = false;
    bool FAddRecNoField = false;
    bool FAddClassField = false;
};

// ---- array provider ----

// Over a variable holding a dynamic array of item pointers (the generic
// TPmArrayProvider<T> supplies the access). Inserts need OwnsObjects and
// create one item; later elements move up. Deletes move them down and free
// the item when owning.
class TPmCustomArrayProvider : public TPmCommonDataProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool OwnsObjects READ OwnsObjects WRITE SetOwnsObjects)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    explicit TPmCustomArrayProvider(TComponent* AOwner = nullptr) : TPmCommonDataProvider(AOwner) {}

    bool InstanceIsObject() const override { return false; }
    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;
    bool CanInsertItems() const override;

protected:
    // Access to the array variable (Instance() is its address, never null here).
    virtual int ArrayCount() const = 0;
    virtual TObject* ArrayItem(int Index) const = 0;
    virtual void ArrayInsert(int Index, TObject* Item) = 0;
    virtual void ArrayDelete(int Index) = 0;
    int GetItemCount() const override { return Instance() ? ArrayCount() : 0; }
    TObject* GetItem(int Index) const override { return ArrayItem(Index); }
};

// ---- list providers ----

// Base of the providers over lists of items (the ones a data list accepts).
class TPmCustomListProvider : public TPmCommonDataProvider
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmCustomListProvider(TComponent* AOwner = nullptr) : TPmCommonDataProvider(AOwner) {}
};

// Over a TList (or an object list) of items. Inserts need OwnsObjects and
// create one item of the item class; deletes free the item when owning,
// unless the list is an owning object list that frees it itself.
class TPmListProvider : public TPmCustomListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool OwnsObjects READ OwnsObjects WRITE SetOwnsObjects)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmListProvider(TComponent* AOwner = nullptr);

    TList* List() const;
    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;
    bool CanInsertItems() const override;

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
    bool ContainerOwnership(bool* Owns) const override;
};

// One object as a one-record table; the item class defaults to the object's class.
class TPmObjectProvider : public TPmCustomListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmObjectProvider(TComponent* AOwner = nullptr);

    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;

protected:
    TClass GetDataClass() const override;
    TClass DetectItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
};

// The items of a TCollection; the item class defaults to the collection's.
class TPmCollectionProvider : public TPmCustomListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmCollectionProvider(TComponent* AOwner = nullptr);

    TCollection* Collection() const;
    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;
    bool CanInsertItems() const override;

protected:
    TClass GetDataClass() const override;
    TClass DetectItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
};

// The definitions of a TFieldDefs collection.
class TPmFieldDefsProvider : public TPmCollectionProvider
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmFieldDefsProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
};

// Providers over containers that cannot take new items: every insert and
// delete is cancelled.
class TPmReadOnlyListProvider : public TPmCustomListProvider
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmReadOnlyListProvider(TComponent* AOwner = nullptr) : TPmCustomListProvider(AOwner) {}
    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;
};

// The fields of a TFields list.
class TPmFieldsProvider : public TPmReadOnlyListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmFieldsProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
};

// The components a component owns.
class TPmComponentsProvider : public TPmReadOnlyListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmComponentsProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
};

// The child controls of a windowed control (an IControlContainer).
class TPmControlsProvider : public TPmReadOnlyListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmControlsProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
    void CheckInstance(void* Value) const override;
};

// The open forms of the screen (an IFormContainer).
class TPmScreenFormsProvider : public TPmReadOnlyListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
public:
    Q_INVOKABLE explicit TPmScreenFormsProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
    void CheckInstance(void* Value) const override;
};

// ---- string list providers ----

// Base of the providers over the lines of a string list: the line is the
// item column, the object attached to a line is the item whose properties
// fill the other columns.
class TPmCommonListProvider : public TPmCustomListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)
    Q_PROPERTY(bool OwnsObjects READ OwnsObjects WRITE SetOwnsObjects)
    Q_PROPERTY(bool AddIndexField READ AddIndexField WRITE SetAddIndexField)
    Q_PROPERTY(bool AddRecNoField READ AddRecNoField WRITE SetAddRecNoField)
    Q_PROPERTY(bool AddClassField READ AddClassField WRITE SetAddClassField)
    Q_PROPERTY(QString ClassFieldName READ ClassFieldName WRITE SetClassFieldName)
    Q_PROPERTY(int ClassFieldSize READ ClassFieldSize WRITE SetClassFieldSize)
    Q_PROPERTY(QString IndexFieldName READ IndexFieldName WRITE SetIndexFieldName)
    Q_PROPERTY(QString RecNoFieldName READ RecNoFieldName WRITE SetRecNoFieldName)
    Q_PROPERTY(int StringFieldSize READ StringFieldSize WRITE SetStringFieldSize)
    Q_PROPERTY(QString ItemFieldName READ ItemFieldName WRITE SetItemFieldName)
    Q_PROPERTY(int ItemFieldSize READ ItemFieldSize WRITE SetItemFieldSize)
    PM_STORED(ItemFieldName, IsItemFieldNameStored)
    PM_STORED(ItemFieldSize, IsItemFieldSizeStored)
public:
    explicit TPmCommonListProvider(TComponent* AOwner = nullptr);

    TStringsBase* Strings() const;
    QString ItemFieldName() const { return NameOrDefault(FItemFieldName, DefaultItemFieldName()); }
    void SetItemFieldName(const QString& Value) { SetLayoutName(FItemFieldName, Value, DefaultItemFieldName()); }
    Q_INVOKABLE bool IsItemFieldNameStored() const { return !FItemFieldName.isEmpty(); }
    int ItemFieldSize() const { return SizeOrDefault(FItemFieldSize, DefaultItemFieldSize()); }
    void SetItemFieldSize(int Value) { SetLayoutSize(FItemFieldSize, Value, DefaultItemFieldSize()); }
    Q_INVOKABLE bool IsItemFieldSizeStored() const { return FItemFieldSize != 0; }

    void InitFieldDefs(TFieldDefs* FieldDefs) override;
    void GetFieldValue(int Index, TField* Field, Variant& Value) override;
    void SetFieldValue(int Index, TField* Field, const Variant& Value) override;
    void InsertItem(int Index) override;
    void DeleteItem(int Index) override;
    bool CanInsertItems() const override;

protected:
    virtual QString DefaultItemFieldName() const { return QStringLiteral("_Item"); }
    virtual int DefaultItemFieldSize() const { return 20; }
    // ftString, or ftWideString for the wide string list.
    virtual TFieldType ItemFieldType() const { return ftString; }
    // Adds the columns that follow the item column (the values list's value column).
    virtual void AddLineFieldDefs(TFieldDefs* FieldDefs, int Position) {}
    virtual void GetLineValue(int Index, const TFieldBinding& Binding, Variant& Value);
    virtual void SetLineValue(int Index, const TFieldBinding& Binding, const Variant& Value);
    void BindField(TFieldBinding& Binding) override;
    int GetItemCount() const override;
    TObject* GetItem(int Index) const override;
    bool ContainerOwnership(bool* Owns) const override;

private:
    QString FItemFieldName;
    int FItemFieldSize = 0;
};

class TPmStringListProvider : public TPmCommonListProvider
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmStringListProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
};

// Name=value lines: the item column is the name part, the value column the
// value part. A name may not contain the list's name-value separator.
class TPmValuesListProvider : public TPmStringListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString ValueFieldName READ ValueFieldName WRITE SetValueFieldName)
    Q_PROPERTY(int ValueFieldSize READ ValueFieldSize WRITE SetValueFieldSize)
    PM_STORED(ValueFieldName, IsValueFieldNameStored)
    PM_STORED(ValueFieldSize, IsValueFieldSizeStored)
public:
    Q_INVOKABLE explicit TPmValuesListProvider(TComponent* AOwner = nullptr);

    QString ValueFieldName() const { return NameOrDefault(FValueFieldName, DefaultValueFieldName()); }
    void SetValueFieldName(const QString& Value) { SetLayoutName(FValueFieldName, Value, DefaultValueFieldName()); }
    Q_INVOKABLE bool IsValueFieldNameStored() const { return !FValueFieldName.isEmpty(); }
    int ValueFieldSize() const { return SizeOrDefault(FValueFieldSize, DefaultValueFieldSize()); }
    void SetValueFieldSize(int Value) { SetLayoutSize(FValueFieldSize, Value, DefaultValueFieldSize()); }
    Q_INVOKABLE bool IsValueFieldSizeStored() const { return FValueFieldSize != 0; }

protected:
    QString DefaultItemFieldName() const override { return QStringLiteral("_Name"); }
    virtual QString DefaultValueFieldName() const { return QStringLiteral("_Value"); }
    virtual int DefaultValueFieldSize() const { return 40; }
    void AddLineFieldDefs(TFieldDefs* FieldDefs, int Position) override;
    void BindField(TFieldBinding& Binding) override;
    void GetLineValue(int Index, const TFieldBinding& Binding, Variant& Value) override;
    void SetLineValue(int Index, const TFieldBinding& Binding, const Variant& Value) override;

private:
    QString FValueFieldName;
    int FValueFieldSize = 0;
};

// The fields of a dataset's flat field list.
class TPmFieldListProvider : public TPmStringListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
public:
    Q_INVOKABLE explicit TPmFieldListProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
};

// The definitions of a dataset's flat field definition list.
class TPmFieldDefListProvider : public TPmStringListProvider
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool PivotTable READ PivotTable WRITE SetPivotTable)
    Q_PROPERTY(QString NamesFieldName READ NamesFieldName WRITE SetNamesFieldName)
    Q_PROPERTY(int NamesFieldSize READ NamesFieldSize WRITE SetNamesFieldSize)
    Q_PROPERTY(QString ValuesFieldName READ ValuesFieldName WRITE SetValuesFieldName)
public:
    Q_INVOKABLE explicit TPmFieldDefListProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TClass GetDefaultItemClass() const override;
};

class TPmWideStringListProvider : public TPmCommonListProvider
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmWideStringListProvider(TComponent* AOwner = nullptr);

protected:
    TClass GetDataClass() const override;
    TFieldType ItemFieldType() const override { return ftWideString; }
};

}  // namespace PmList
