#pragma once
// Unit PmList: the data providers (PmListProviders.h) and the datasets they
// feed.
//
// A provider-fed dataset is a PmData::TPmCustomData whose five data
// operations go to a data provider bound to a data instance (the container).
// The family differs in who supplies the provider and the instance:
//   TPmDataSet       a free provider, any instance;
//   TPmDataList      an instance found on another component by property path;
//   TPmList          an internal list provider over a given TList;
//   TPmTable         an internal list provider over an owning list it creates;
//   TPmCollection    an internal collection provider over a given collection;
// and the generic forms over an item class T in PmListGenerics.h.
//
// Nested datasets: a class-typed property for which a nested provider is
// registered (string lists, collections ...) becomes a dataset field; its
// nested dataset is a TPmCustomDataSet with a provider of the registered
// class, re-bound to the parent row's object whenever the parent moves.

#include "pack/data/PmData.h"
#include "pack/data/PmListProviders.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Lists.h"

#include <functional>

namespace PmList {

// OnInitInstance of the datasets with an untyped instance; the dataset comes first.
using TInitDataInstanceEvent = std::function<void(TDataSet* DataSet, void*& DataInstance, TClass& ItemClass)>;
using TInitDataListInstanceEvent =
    std::function<void(TDataSet* DataSet, TObject*& DataInstance, TClass& ItemClass)>;
using TInitListInstanceEvent = std::function<void(TDataSet* DataSet, TList*& DataInstance, TClass& ItemClass)>;
using TInitCollectionInstanceEvent =
    std::function<void(TDataSet* DataSet, TCollection*& DataInstance, TClass& ItemClass)>;
using TInitTableInstanceEvent = std::function<void(TDataSet* DataSet, TClass& ItemClass)>;

// ---- TPmCustomDataSet ----

class TPmCustomDataSet : public PmData::TPmCustomData
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmCustomDataSet(TComponent* AOwner = nullptr);
    ~TPmCustomDataSet() override;

    TPmCustomDataProvider* DataProvider() const { return FDataProvider; }
    // A provider requires a closed dataset; the dataset leaves the old
    // provider, joins the new one, and discards its field definitions and instance.
    virtual void SetDataProvider(TPmCustomDataProvider* Value);
    // True for the sub-component provider of the internal-provider datasets.
    bool InternalDataProvider() const;

    // The container, the provider bound to it first; nullptr without provider
    // or when the provider refuses it.
    void* DataInstance();
    // A container requires a closed dataset; it is checked by the provider
    // (a refused one raises, or is reported while the component loads).
    void SetDataInstance(void* Value);
    void SetDataInstance(TObject* Value) { SetDataInstance(static_cast<void*>(Value)); }
    // True when the dataset created its instance and owns it (the tables).
    bool InternalDataInstance() const { return GetInternalDataInstance(); }

    // Closes and clears the field definitions.
    virtual void ResetFieldDefs();
    // Closes and drops the instance.
    virtual void ResetDataInstance();

    // Making the dataset nested (or no longer nested) discards its field
    // definitions and instance.
    void SetDataSetField(TDataSetField* Value);

    // The provider is going away: the dataset closes (saving a file while the
    // provider can still read) and forgets it.
    void DataProviderFreed(TPmCustomDataProvider* Provider);

    TInitDataInstanceEvent OnInitInstance;

protected:
    // The provider a dataset creates for itself, nullptr for the others.
    virtual TPmCustomDataProvider* InternalProviderObject() const { return nullptr; }
    // Leaves the provider without closing or resetting anything.
    void DetachProvider();
    // Whether the dataset still refers to AComponent (and so keeps its free
    // notification); descendants add their own references.
    virtual bool RefersTo(const TComponent* AComponent) const;
    // Drops the free-notification link to AComponent unless still referred to.
    void ReleaseComponent(TComponent* AComponent);
    // The stored instance without re-binding.
    void* StoredDataInstance() const { return FDataInstance; }
    // Stores Value and binds the provider to it, keeping the free notification
    // of a component instance up to date; no checks, no reset.
    void BindDataInstance(void* Value);
    // True when an instance exists and the provider is bound to it.
    bool BindProvider();
    TObject* InstanceComponent() const;

    virtual bool GetInternalDataInstance() const { return false; }
    // At the end of loading: asks OnInitInstance for an instance and item class.
    virtual void InitDataInstance();
    virtual void DoInitInstance(void*& DataInstance, TClass& ItemClass);

    // ---- data operations ----
    void DoCountRecords(int& Count) override;
    void DoGetFieldData(int Index, TField* Field, Variant& Data) override;
    void DoSetFieldData(int Index, TField* Field, const Variant& Data) override;
    void DoInsertRecord(int Index) override;
    void DoDeleteRecord(int Index) override;
    bool GetDataReaded() const override;
    // A dataset stores only when its provider can insert into the instance, so
    // loading a packet or file into a container that refuses inserts fails
    // before anything is cleared.
    bool GetDataStored() const override;

    // ---- opening, nesting ----
    void InternalInitFieldDefs() override;
    void InternalOpen() override;
    void InternalClose() override;
    // Definitions a provider marks hidden (FieldInvisibleAttribute) give
    // invisible fields when the fields are created automatically.
    void CreateFields() override;
    void SetFieldProps(TField* Field, TFieldDef* FieldDef) override;
    void DoCreateNested(TDataSet* NestedDataSet, TDataSetField* DataSetField) override;
    TClass NestedDataSetClass() const override { return ClassOf<TPmCustomDataSet>(); }
    // Re-binds to the parent row's object and re-counts, on every move of the
    // parent (an object at a reused address is a different row's object).
    void ParentScrolled() override;
    // The parent row's object for a nested dataset (nullptr when the parent is
    // empty or inserting).
    TObject* ParentInstance() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    TPmCustomDataProvider* FDataProvider = nullptr;
    void* FDataInstance = nullptr;
    // The instance when it is a component (watched for its destruction).
    TComponent* FWatchedInstance = nullptr;
    bool FCreatingDefaultFields = false;
};

// A dataset over any provider and any instance.
class TPmDataSet : public TPmCustomDataSet
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmList::TPmCustomDataProvider* DataProvider READ DataProvider WRITE SetDataProvider)
    Q_PROPERTY(TDataSetField* DataSetField READ DataSetField WRITE SetDataSetField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmDataSet(TComponent* AOwner = nullptr);
};

// ---- data lists ----

// The instance is found on ListComponent by the property path ListPropName:
// published object properties joined by ".", the last one possibly a
// registered virtual property ("Fields" of a dataset).
class TPmCustomDataList : public TPmCustomDataSet
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmCustomDataList(TComponent* AOwner = nullptr);
    ~TPmCustomDataList() override;

    TObject* DataInstance() { return static_cast<TObject*>(TPmCustomDataSet::DataInstance()); }
    // Only list providers are accepted (EDatabaseError otherwise).
    void SetDataProvider(TPmCustomDataProvider* Value) override;

    TComponent* ListComponent() const { return FListComponent; }
    void SetListComponent(TComponent* Value);
    const QString& ListPropName() const { return FListPropName; }
    void SetListPropName(const QString& Value);
    // The instance's class name; empty without instance.
    QString ListClassName() { return GetListClassName(); }
    // The candidate property paths of ListComponent that hold a container of
    // the provider's data class.
    void GetListPropNames(QStringList& List) { DoGetListPropNames(List); }

    void ResetDataInstance() override;
    // Making a data list nested also forgets ListComponent and ListPropName.
    void SetDataSetField(TDataSetField* Value);

    TInitDataListInstanceEvent OnInitInstance;

protected:
    virtual TObject* GetListInstance();
    virtual QString GetListClassName();
    virtual void DoGetListPropNames(QStringList& List);
    void DoInitInstance(void*& DataInstance, TClass& ItemClass) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool RefersTo(const TComponent* AComponent) const override;

private:
    bool IsOfDataClass(const TObject* Object) const;

    TComponent* FListComponent = nullptr;
    QString FListPropName;
};

class TPmDataList : public TPmCustomDataList
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmList::TPmCustomDataProvider* DataProvider READ DataProvider WRITE SetDataProvider)
    Q_PROPERTY(TDataSetField* DataSetField READ DataSetField WRITE SetDataSetField)
    Q_PROPERTY(TComponent* ListComponent READ ListComponent WRITE SetListComponent)
    Q_PROPERTY(QString ListPropName READ ListPropName WRITE SetListPropName)
    Q_PROPERTY(QString ListClassName READ ListClassName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmDataList(TComponent* AOwner = nullptr);
};

// ---- internal-provider datasets ----

// Base of the datasets that create their own provider (no owner, named
// "InternalDataProvider") and free it when destroyed.
class TPmCommonDataSet : public TPmCustomDataSet
{
    Q_GADGET PM_OBJECT
public:
    ~TPmCommonDataSet() override;

    // The internal provider's item class.
    TClass ItemClass() const;
    void SetItemClass(TClass Value);
    // Only the internal provider is accepted.
    void SetDataProvider(TPmCustomDataProvider* Value) override;

protected:
    explicit TPmCommonDataSet(TComponent* AOwner = nullptr);
    TPmCustomDataProvider* InternalProviderObject() const override { return FInternalProvider; }
    // Installs the internal provider; called by each class's constructor with
    // the provider it creates.
    void InitDataProvider(TPmCustomDataProvider* Provider);
    virtual void FreeDataProvider();

private:
    TPmCustomDataProvider* FInternalProvider = nullptr;
};

// Over a TList of items.
class TPmCustomList : public TPmCommonDataSet
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmCustomList(TComponent* AOwner = nullptr);
    // CreateFor: the dataset with its item class and instance set.
    TPmCustomList(TComponent* AOwner, TList* ADataInstance, TClass AItemClass);

    TList* DataInstance() { return static_cast<TList*>(TPmCustomDataSet::DataInstance()); }
    void SetDataInstance(TList* Value) { TPmCustomDataSet::SetDataInstance(static_cast<TObject*>(Value)); }
    TPmListProvider* ListProvider() const { return static_cast<TPmListProvider*>(DataProvider()); }

    TInitListInstanceEvent OnInitInstance;

protected:
    // For descendants that bring their own list provider.
    TPmCustomList(TComponent* AOwner, TPmCustomDataProvider* Provider);
    void DoInitInstance(void*& DataInstance, TClass& ItemClass) override;
};

class TPmList : public TPmCustomList
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmList::TPmCustomDataProvider* DataProvider READ DataProvider)
    Q_PROPERTY(TDataSetField* DataSetField READ DataSetField WRITE SetDataSetField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmList(TComponent* AOwner = nullptr);
    TPmList(TComponent* AOwner, TList* ADataInstance, TClass AItemClass);
};

// Over an owning object list the dataset creates: inserts create items,
// deletes and the dataset's destruction free them.
class TPmCustomTable : public TPmCustomList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmCustomTable(TComponent* AOwner = nullptr);
    // CreateFor: the table with its item class set.
    TPmCustomTable(TComponent* AOwner, TClass AItemClass);
    ~TPmCustomTable() override;

    TObjectList* DataInstance() { return FList; }
    // The table's list cannot be replaced.
    void SetDataInstance(TList* Value) = delete;

    TInitTableInstanceEvent OnInitInstance;

    // The table's own list stays its instance.
    void ResetDataInstance() override;

protected:
    // For the generic table: the provider and the owning list it brings.
    TPmCustomTable(TComponent* AOwner, TPmCustomDataProvider* Provider, TObjectList* List);
    bool GetInternalDataInstance() const override { return true; }
    void InitDataInstance() override;
    virtual void DoInitTableInstance(TClass& ItemClass);
    virtual void FreeDataInstance();

private:
    void CreateDataInstance(TObjectList* List);

    TObjectList* FList = nullptr;
};

class TPmTable : public TPmCustomTable
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmList::TPmCustomDataProvider* DataProvider READ DataProvider)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmTable(TComponent* AOwner = nullptr);
    TPmTable(TComponent* AOwner, TClass AItemClass);
};

// Over a TCollection.
class TPmCustomCollection : public TPmCommonDataSet
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmCustomCollection(TComponent* AOwner = nullptr);
    // CreateFor: the dataset with its instance set.
    TPmCustomCollection(TComponent* AOwner, TCollection* ADataInstance);

    TCollection* DataInstance() { return static_cast<TCollection*>(TPmCustomDataSet::DataInstance()); }
    void SetDataInstance(TCollection* Value);

    TInitCollectionInstanceEvent OnInitInstance;

protected:
    void DoInitInstance(void*& DataInstance, TClass& ItemClass) override;
};

class TPmCollection : public TPmCustomCollection
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmList::TPmCustomDataProvider* DataProvider READ DataProvider)
    Q_PROPERTY(TDataSetField* DataSetField READ DataSetField WRITE SetDataSetField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmCollection(TComponent* AOwner = nullptr);
    TPmCollection(TComponent* AOwner, TCollection* ADataInstance);
};

}  // namespace PmList
