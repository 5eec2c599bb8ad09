// The provider-fed datasets: binding provider and instance, the data
// operations, nested datasets, and the datasets with an internal provider.

#include "pack/data/PmList.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Lists.h"

namespace PmList {

namespace {

// Closing can save a file; errors there are reported by the dataset itself,
// and nothing may escape a destructor.
void CloseQuietly(TDataSet* DataSet)
{
    try {
        DataSet->Close();
    } catch (...) {
    }
}

}  // namespace

// ---- TPmCustomDataSet ----

TPmCustomDataSet::TPmCustomDataSet(TComponent* AOwner) : PmData::TPmCustomData(AOwner)
{
    // Providers mark the definitions of invisible properties hidden; their
    // fields are still created, invisible (SetFieldProps).
    FieldDefs()->SetHiddenFields(true);
}

TPmCustomDataSet::~TPmCustomDataSet()
{
    // Closed here, while the provider and the instance can still be read (a
    // dataset with a file name saves on close).
    CloseQuietly(this);
    // Both pointers are cleared before DetachProvider, so RefersTo no longer counts anything and
    // ReleaseComponent drops the provider's notification.
    FWatchedInstance = nullptr;
    FDataInstance = nullptr;
    DetachProvider();
}

bool TPmCustomDataSet::InternalDataProvider() const
{
    // True only when the attached provider is the object returned by InternalProviderObject.
    return FDataProvider && FDataProvider == InternalProviderObject();
}

void TPmCustomDataSet::SetDataProvider(TPmCustomDataProvider* Value)
{
    if (Value == FDataProvider)
        return;
    if (Value)
        CheckInactive();
    else
        Close();  // save while the old provider can still read
    // AttachDataSet registers this dataset with the provider. The free notification makes
    // Notification call DataProviderFreed when the provider is destroyed.
    DetachProvider();
    FDataProvider = Value;
    if (Value) {
        Value->AttachDataSet(this);
        Value->FreeNotification(this);
    }
    ResetFieldDefs();
    ResetDataInstance();
}

void TPmCustomDataSet::DataProviderFreed(TPmCustomDataProvider* Provider)
{
    // Only the current provider is handled; a call naming any other provider does nothing.
    if (!Provider || Provider != FDataProvider)
        return;
    CloseQuietly(this);
    DetachProvider();
    FieldDefs()->Clear();
    BindDataInstance(nullptr);
}

void TPmCustomDataSet::DetachProvider()
{
    TPmCustomDataProvider* provider = FDataProvider;
    if (!provider)
        return;
    // FDataProvider is cleared before ReleaseComponent, so the provider loses its notification
    // unless it is also the watched instance.
    FDataProvider = nullptr;
    provider->DetachDataSet(this);
    ReleaseComponent(provider);
}

bool TPmCustomDataSet::RefersTo(const TComponent* AComponent) const
{
    return AComponent && (AComponent == FDataProvider || AComponent == FWatchedInstance);
}

void TPmCustomDataSet::ReleaseComponent(TComponent* AComponent)
{
    if (AComponent && !RefersTo(AComponent))
        RemoveFreeNotification(AComponent);
}

void* TPmCustomDataSet::DataInstance()
{
    // During destruction the stored pointer is returned without touching the provider, which may
    // already be gone.
    if (ComponentState() & csDestroying)
        return FDataInstance;
    if (!FDataProvider || !FDataInstance)
        return nullptr;
    // A provider shared by several datasets may hold another dataset's instance, so it is switched
    // back here. If the switch fails, the instance is unbound and null is returned.
    if (FDataProvider->Instance() != FDataInstance) {
        try {
            FDataProvider->SetInstance(FDataInstance);
        } catch (const Exception&) {
            BindDataInstance(nullptr);
            return nullptr;
        }
    }
    return FDataInstance;
}

void TPmCustomDataSet::SetDataInstance(void* Value)
{
    if (Value == FDataInstance) {
        DataInstance();  // re-binds a shared provider
        return;
    }
    if (Value)
        CheckInactive();
    else
        Close();  // save while the old instance can still be read
    try {
        // While loading, a failed bind is reported through InternalHandleException and loading
        // goes on. Otherwise the error propagates after the field definitions are reset.
        BindDataInstance(Value);
    } catch (const Exception&) {
        ResetFieldDefs();
        if (!(ComponentState() & csLoading))
            throw;
        InternalHandleException();
        return;
    }
    ResetFieldDefs();
}

TObject* TPmCustomDataSet::InstanceComponent() const
{
    // The pointer is treated as a TObject only when the provider says its instance is an object.
    if (!FDataInstance || !FDataProvider || !FDataProvider->InstanceIsObject())
        return nullptr;
    return static_cast<TObject*>(FDataInstance);
}

void TPmCustomDataSet::BindDataInstance(void* Value)
{
    FDataInstance = Value;
    // A component instance is watched so that its destruction closes the dataset.
    auto* component = DynamicAs<TComponent>(InstanceComponent());
    // On a change, the new component is stored before the old one is released, so RefersTo no
    // longer counts the old one.
    if (component != FWatchedInstance) {
        TComponent* old = FWatchedInstance;
        FWatchedInstance = component;
        ReleaseComponent(old);
        if (component)
            component->FreeNotification(this);
    }
    if (!FDataProvider)
        return;
    // If the provider rejects the instance, both the dataset and the provider are reset to no
    // instance before rethrowing, so neither keeps the rejected pointer.
    try {
        FDataProvider->SetInstance(Value);
    } catch (...) {
        FDataInstance = nullptr;
        TComponent* old = FWatchedInstance;
        FWatchedInstance = nullptr;
        ReleaseComponent(old);
        FDataProvider->SetInstance(static_cast<void*>(nullptr));
        throw;
    }
}

bool TPmCustomDataSet::BindProvider()
{
    if (!FDataProvider || !FDataInstance)
        return false;
    // If the provider already holds this instance, no rebinding is done. Otherwise DataInstance
    // switches it, and a null result means the switch failed.
    if (FDataProvider->Instance() == FDataInstance)
        return true;
    return DataInstance() != nullptr;
}

void TPmCustomDataSet::ResetFieldDefs()
{
    // The dataset is closed first so the definitions are never cleared under an open dataset.
    Close();
    FieldDefs()->Clear();
}

void TPmCustomDataSet::ResetDataInstance()
{
    Close();
    BindDataInstance(nullptr);
}

void TPmCustomDataSet::SetDataSetField(TDataSetField* Value)
{
    if (Value == DataSetField())
        return;
    // Taken before the base call changes DataSetField. Only detaching resets the fields and the
    // instance; an attached dataset binds in InternalOpen.
    const bool removing = !Value;
    TDataSet::SetDataSetField(Value);
    if (removing) {
        ResetFieldDefs();
        ResetDataInstance();
    }
}

void TPmCustomDataSet::InitDataInstance()
{
    // Runs only when nothing is bound and a provider exists. The handler may supply an instance
    // and an item class, and the item class is applied only when an instance was supplied.
    if (FDataInstance || !FDataProvider)
        return;
    void* instance = nullptr;
    TClass itemClass = FDataProvider->ItemClass();
    DoInitInstance(instance, itemClass);
    if (instance) {
        SetDataInstance(instance);
        FDataProvider->SetItemClass(itemClass);
    }
}

void TPmCustomDataSet::DoInitInstance(void*& DataInstance, TClass& ItemClass)
{
    if (OnInitInstance)
        OnInitInstance(this, DataInstance, ItemClass);
}

// ---- data operations ----

void TPmCustomDataSet::DoCountRecords(int& Count)
{
    // Without a bound provider, Count is left unchanged.
    if (BindProvider())
        Count = FDataProvider->GetRecordCount();
}

void TPmCustomDataSet::DoGetFieldData(int Index, TField* Field, Variant& Data)
{
    if (BindProvider())
        FDataProvider->GetFieldValue(Index, Field, Data);
}

void TPmCustomDataSet::DoSetFieldData(int Index, TField* Field, const Variant& Data)
{
    if (BindProvider())
        FDataProvider->SetFieldValue(Index, Field, Data);
}

void TPmCustomDataSet::DoInsertRecord(int Index)
{
    // An unbound dataset cancels the insert before the provider is used.
    if (!BindProvider())
        CancelOperation();
    FDataProvider->InsertItem(Index);
}

void TPmCustomDataSet::DoDeleteRecord(int Index)
{
    if (!BindProvider())
        CancelOperation();
    FDataProvider->DeleteItem(Index);
}

bool TPmCustomDataSet::GetDataReaded() const
{
    // The const_cast is needed because binding may switch a shared provider's instance.
    return const_cast<TPmCustomDataSet*>(this)->BindProvider();
}

bool TPmCustomDataSet::GetDataStored() const
{
    if (!const_cast<TPmCustomDataSet*>(this)->BindProvider())
        return false;
    // At design time rows count as stored only when GetInternalDataInstance returns one.
    if ((ComponentState() & csDesigning) && !GetInternalDataInstance())
        return false;
    return FDataProvider->CanInsertItems();
}

// ---- opening and nesting ----

void TPmCustomDataSet::InternalInitFieldDefs()
{
    // The base class builds the definitions when some already exist, or when the provider cannot
    // be bound and is either missing or auto-detecting. Otherwise the provider describes the
    // fields itself.
    if (FieldDefs()->Count() > 0 || (!BindProvider() && (!FDataProvider || FDataProvider->AutoDetect()))) {
        PmData::TPmCustomData::InternalInitFieldDefs();
        return;
    }
    FDataProvider->InitFieldDefs(FieldDefs());
    UpdateInternalCalcDefs();
}

void TPmCustomDataSet::InternalOpen()
{
    if (DataSetField()) {
        try {
            // A nested dataset binds to the object on the parent's current record. A bind failure
            // is reported, and opening continues with no instance.
            BindDataInstance(ParentInstance());
        } catch (const Exception&) {
            InternalHandleException();
        }
    }
    // The provider's cached field bindings are discarded on every open and close, so bindings from
    // the previous field set are never reused.
    if (FDataProvider)
        FDataProvider->ResetFieldBindings();
    PmData::TPmCustomData::InternalOpen();
}

void TPmCustomDataSet::InternalClose()
{
    PmData::TPmCustomData::InternalClose();
    if (FDataProvider)
        FDataProvider->ResetFieldBindings();
}

void TPmCustomDataSet::CreateFields()
{
    // The flag is set only when no persistent fields exist, letting SetFieldProps hide hidden
    // definitions. It is cleared even if creation throws.
    FCreatingDefaultFields = Fields()->Count() == 0;
    try {
        PmData::TPmCustomData::CreateFields();
    } catch (...) {
        FCreatingDefaultFields = false;
        throw;
    }
    FCreatingDefaultFields = false;
}

void TPmCustomDataSet::SetFieldProps(TField* Field, TFieldDef* FieldDef)
{
    PmData::TPmCustomData::SetFieldProps(Field, FieldDef);
    if (FieldDef->Hidden() && (FCreatingDefaultFields || (ComponentState() & csDesigning)))
        Field->SetVisible(false);
}

TObject* TPmCustomDataSet::ParentInstance() const
{
    TDataSetField* field = DataSetField();
    if (!field)
        return nullptr;
    auto* parent = DynamicAs<TPmCustomDataSet>(field->DataSet());
    // There is no instance while the parent is closed, empty or inserting, because its current
    // record then holds no object.
    if (!parent || !parent->Active() || parent->IsEmpty() || parent->State() == dsInsert)
        return nullptr;
    if (!parent->BindProvider())
        return nullptr;
    Variant value;
    // The field value on the parent's current record is read directly through the parent's
    // provider. Only an object variant yields an instance.
    parent->FDataProvider->GetFieldValue(parent->RecordIndex(), field, value);
    return value.VType() == varObject ? value.AsObject() : nullptr;
}

void TPmCustomDataSet::ParentScrolled()
{
    if (!Active() || !DataSetField())
        return;
    // With definitions in place, the dataset stays open and rebinds to the new parent record after
    // CheckBrowseMode settles pending edits. The record count is then refreshed.
    if (FieldDefs()->Count() > 0) {
        CheckBrowseMode();
        try {
            BindDataInstance(ParentInstance());
        } catch (const Exception&) {
            InternalHandleException();
        }
        UpdateRecordCount();
        return;
    }
    // Without definitions, the dataset is reopened, first asking the parent to create a provider
    // if none is attached.
    Close();
    auto* parent = DynamicAs<TPmCustomDataSet>(DataSetField()->DataSet());
    if (parent && !FDataProvider)
        parent->DoCreateNested(this, DataSetField());
    Open();
}

void TPmCustomDataSet::DoCreateNested(TDataSet* NestedDataSet, TDataSetField* DataSetField)
{
    auto* nested = DynamicAs<TPmCustomDataSet>(NestedDataSet);
    const TClass itemClass = FDataProvider ? FDataProvider->ItemClass() : nullptr;
    if (nested && itemClass && DataSetField) {
        // The class of the nested property, found along the field's full name.
        const QStringList parts = DataSetField->FullName().split(u'.');
        TClass ownerClass = itemClass;
        PPropInfo info = nullptr;
        for (int i = 0; i < parts.size(); ++i) {
            info = GetPropInfo(ownerClass, parts[i]);
            if (!info || info->Kind() != tkClass) {
                info = nullptr;
                break;
            }
            if (i + 1 < parts.size())
                ownerClass = info->PropClass();
        }
        if (info) {
            // The provider class registered for that property becomes the nested provider, owned
            // by the nested dataset. A registered item class, if any, is applied to it.
            const TClass providerClass = PmProp::FindProviderClass(ownerClass, info->Name(), info->PropClass());
            if (providerClass && ::InheritsFrom(providerClass, ClassOf<TPmCustomDataProvider>())) {
                auto* provider = static_cast<TPmCustomDataProvider*>(CreateComponent(providerClass, nested));
                nested->SetDataProvider(provider);
                if (TClass providerItemClass =
                        PmProp::FindProviderItemClass(ownerClass, info->Name(), info->PropClass()))
                    provider->SetItemClass(providerItemClass);
            }
        }
    }
    // The base handler runs in every case, whether or not a provider was created.
    PmData::TPmCustomData::DoCreateNested(NestedDataSet, DataSetField);
}

void TPmCustomDataSet::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent) {
        // Closing first lets a dataset with a file name save its rows while
        // the provider and the instance are still whole.
        if (AComponent == FDataProvider)
            DataProviderFreed(FDataProvider);
        // The provider's instance is cleared only if it still points at the freed component,
        // because a shared provider may hold another dataset's instance.
        if (AComponent == FWatchedInstance) {
            CloseQuietly(this);
            FWatchedInstance = nullptr;
            FDataInstance = nullptr;
            if (FDataProvider && FDataProvider->Instance() == static_cast<TObject*>(AComponent))
                FDataProvider->SetInstance(static_cast<void*>(nullptr));
            ResetFieldDefs();
        }
    }
    PmData::TPmCustomData::Notification(AComponent, Operation);
}

void TPmCustomDataSet::Loaded()
{
    try {
        // Errors from instance initialization are reported without stopping the rest of Loaded.
        InitDataInstance();
    } catch (const Exception&) {
        InternalHandleException();
    }
    PmData::TPmCustomData::Loaded();
}

// ---- TPmDataSet ----

TPmDataSet::TPmDataSet(TComponent* AOwner) : TPmCustomDataSet(AOwner)
{
}

// ---- TPmCommonDataSet ----

TPmCommonDataSet::TPmCommonDataSet(TComponent* AOwner) : TPmCustomDataSet(AOwner)
{
}

TPmCommonDataSet::~TPmCommonDataSet()
{
    // The dataset is closed before the internal provider is freed, so a save on close can still
    // read through it.
    CloseQuietly(this);
    FreeDataProvider();
}

void TPmCommonDataSet::InitDataProvider(TPmCustomDataProvider* Provider)
{
    // FInternalProvider is set before the base setter, which accepts the provider directly because
    // this class's own setter refuses replacement.
    FInternalProvider = Provider;
    Provider->SetName(QStringLiteral("InternalDataProvider"));
    TPmCustomDataSet::SetDataProvider(Provider);
}

void TPmCommonDataSet::FreeDataProvider()
{
    TPmCustomDataProvider* provider = FInternalProvider;
    if (!provider)
        return;
    FInternalProvider = nullptr;
    // The provider is detached before being freed, so it no longer lists this dataset when it goes
    // away.
    DetachProvider();
    provider->Free();
}

void TPmCommonDataSet::SetDataProvider(TPmCustomDataProvider* Value)
{
    // Only setting the same provider again is allowed; any other value throws.
    if (Value == DataProvider())
        return;
    throw EDatabaseError(QStringLiteral("The data provider of %1 cannot be replaced").arg(ClassName()));
}

TClass TPmCommonDataSet::ItemClass() const
{
    return FInternalProvider ? FInternalProvider->ItemClass() : nullptr;
}

void TPmCommonDataSet::SetItemClass(TClass Value)
{
    if (FInternalProvider)
        FInternalProvider->SetItemClass(Value);
}

// ---- TPmCustomList, TPmList ----

TPmCustomList::TPmCustomList(TComponent* AOwner) : TPmCustomList(AOwner, new TPmListProvider(nullptr))
{
}

TPmCustomList::TPmCustomList(TComponent* AOwner, TPmCustomDataProvider* Provider) : TPmCommonDataSet(AOwner)
{
    InitDataProvider(Provider);
}

TPmCustomList::TPmCustomList(TComponent* AOwner, TList* ADataInstance, TClass AItemClass)
    : TPmCustomList(AOwner)
{
    // The item class is set on the internal provider before the list is bound.
    SetItemClass(AItemClass);
    SetDataInstance(ADataInstance);
}

void TPmCustomList::DoInitInstance(void*& DataInstance, TClass& ItemClass)
{
    if (!OnInitInstance)
        return;
    auto* list = static_cast<TList*>(static_cast<TObject*>(DataInstance));
    OnInitInstance(this, list, ItemClass);
    // If the handler clears the list pointer, DataInstance becomes null.
    DataInstance = list ? static_cast<TObject*>(list) : nullptr;
}

TPmList::TPmList(TComponent* AOwner) : TPmCustomList(AOwner)
{
}

TPmList::TPmList(TComponent* AOwner, TList* ADataInstance, TClass AItemClass)
    : TPmCustomList(AOwner, ADataInstance, AItemClass)
{
}

// ---- TPmCustomTable, TPmTable ----

TPmCustomTable::TPmCustomTable(TComponent* AOwner) : TPmCustomList(AOwner)
{
    // The table creates its own list with true passed to TObjectList, and frees it in the
    // destructor through FreeDataInstance.
    CreateDataInstance(new TObjectList(true));
}

TPmCustomTable::TPmCustomTable(TComponent* AOwner, TClass AItemClass) : TPmCustomTable(AOwner)
{
    SetItemClass(AItemClass);
}

TPmCustomTable::TPmCustomTable(TComponent* AOwner, TPmCustomDataProvider* Provider, TObjectList* List)
    : TPmCustomList(AOwner, Provider)
{
    CreateDataInstance(List);
}

TPmCustomTable::~TPmCustomTable()
{
    CloseQuietly(this);
    FreeDataInstance();
}

void TPmCustomTable::CreateDataInstance(TObjectList* List)
{
    FList = List;
    // The pointer is converted to TObject* before it becomes void*, which matches the cast back in
    // InstanceComponent.
    TPmCustomDataSet::SetDataInstance(static_cast<TObject*>(List));
}

void TPmCustomTable::FreeDataInstance()
{
    if (!FList)
        return;
    // The list is unbound before being freed, so neither the dataset nor the provider keeps a
    // pointer to the freed list.
    BindDataInstance(nullptr);
    TObjectList* list = FList;
    FList = nullptr;
    list->Free();
}

void TPmCustomTable::ResetDataInstance()
{
    // The owned list stays bound; resetting only closes the dataset.
    Close();
}

void TPmCustomTable::InitDataInstance()
{
    // The table keeps its own list, so initialization only lets the handler adjust the item class.
    TClass itemClass = ItemClass();
    DoInitTableInstance(itemClass);
    SetItemClass(itemClass);
}

void TPmCustomTable::DoInitTableInstance(TClass& ItemClass)
{
    if (OnInitInstance)
        OnInitInstance(this, ItemClass);
}

TPmTable::TPmTable(TComponent* AOwner) : TPmCustomTable(AOwner)
{
}

TPmTable::TPmTable(TComponent* AOwner, TClass AItemClass) : TPmCustomTable(AOwner, AItemClass)
{
}

// ---- TPmCustomCollection, TPmCollection ----

TPmCustomCollection::TPmCustomCollection(TComponent* AOwner) : TPmCommonDataSet(AOwner)
{
    InitDataProvider(new TPmCollectionProvider(nullptr));
}

TPmCustomCollection::TPmCustomCollection(TComponent* AOwner, TCollection* ADataInstance)
    : TPmCustomCollection(AOwner)
{
    SetDataInstance(ADataInstance);
}

void TPmCustomCollection::SetDataInstance(TCollection* Value)
{
    // The value is converted to TObject* before it reaches the void* setter, so
    // InstanceComponent's cast back is valid.
    TPmCustomDataSet::SetDataInstance(static_cast<TObject*>(Value));
}

void TPmCustomCollection::DoInitInstance(void*& DataInstance, TClass& ItemClass)
{
    if (!OnInitInstance)
        return;
    // If the handler clears the collection pointer, DataInstance becomes null.
    auto* collection = static_cast<TCollection*>(static_cast<TObject*>(DataInstance));
    OnInitInstance(this, collection, ItemClass);
    DataInstance = collection ? static_cast<TObject*>(collection) : nullptr;
}

TPmCollection::TPmCollection(TComponent* AOwner) : TPmCustomCollection(AOwner)
{
}

TPmCollection::TPmCollection(TComponent* AOwner, TCollection* ADataInstance)
    : TPmCustomCollection(AOwner, ADataInstance)
{
}

}  // namespace PmList
