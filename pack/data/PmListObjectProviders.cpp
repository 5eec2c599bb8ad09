// Providers over object containers: lists, single objects and collections.

#include "pack/data/PmList.h"

#include "platform/db/FieldDefs.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Lists.h"

namespace PmList {

// ---- TPmCustomArrayProvider ----

bool TPmCustomArrayProvider::CanInsertItems() const
{
    // All four must hold: InsertItem cancels on a pivot layout, a null array or a non-owning
    // provider, and CreateItem needs an item class to build the new element.
    return Instance() && !PivotTable() && OwnsObjects() && ItemClass();
}

void TPmCustomArrayProvider::InsertItem(int Index)
{
    CheckNotPivot();
    if (!Instance() || !OwnsObjects())
        CancelOperation();
    // The item exists before the array grows, so a failed CreateItem leaves the array untouched.
    TObject* item = CreateItem();
    try {
        // If the array insert throws, the new item is freed and the exception passes on, so a
        // failed insert leaves no unreferenced object behind.
        ArrayInsert(Index, item);
    } catch (...) {
        FreeObject(item);
        throw;
    }
}

void TPmCustomArrayProvider::DeleteItem(int Index)
{
    CheckNotPivot();
    if (!Instance())
        CancelOperation();
    // Fetched before ArrayDelete, because afterwards Index names the element that moved down into
    // its place.
    TObject* item = ArrayItem(Index);
    ArrayDelete(Index);
    // A non-owning provider leaves the removed item alive for whoever else holds it.
    if (OwnsObjects())
        FreeObject(item);
}

// ---- TPmListProvider ----

TPmListProvider::TPmListProvider(TComponent* AOwner) : TPmCustomListProvider(AOwner)
{
}

TList* TPmListProvider::List() const
{
    // SetInstance ran CheckInstance against TList (GetDataClass), so any non-null instance here is
    // a TList or a descendant.
    return static_cast<TList*>(InstanceObject());
}

TClass TPmListProvider::GetDataClass() const
{
    return ClassOf<TList>();
}

TClass TPmListProvider::GetDefaultItemClass() const
{
    // A non-null default means ItemClass never reaches the detected class and AutoDetect is false
    // for this provider; an item class set explicitly still overrides it.
    return ClassOf<TObject>();
}

int TPmListProvider::GetItemCount() const
{
    const TList* list = List();
    return list ? list->Count() : 0;
}

TObject* TPmListProvider::GetItem(int Index) const
{
    // Unlike GetItemCount this does not test for a null list; a list must be bound and Index in
    // range.
    return static_cast<TObject*>(List()->Items(Index));
}

bool TPmListProvider::ContainerOwnership(bool* Owns) const
{
    // Only an object list carries its own flag; for a plain TList this returns false and
    // GetOwnsObjects falls back to the provider's OwnsObjects setting.
    const auto* list = DynamicAs<TObjectList>(List());
    if (!list)
        return false;
    if (Owns)
        *Owns = list->OwnsObjects();
    return true;
}

bool TPmListProvider::CanInsertItems() const
{
    return List() && !PivotTable() && OwnsObjects() && ItemClass();
}

void TPmListProvider::InsertItem(int Index)
{
    CheckNotPivot();
    TList* list = List();
    if (!list || !OwnsObjects())
        CancelOperation();
    TObject* item = CreateItem();
    try {
        // Same cleanup as the array provider: the item is freed if the list cannot take it.
        list->Insert(Index, item);
    } catch (...) {
        FreeObject(item);
        throw;
    }
}

void TPmListProvider::DeleteItem(int Index)
{
    CheckNotPivot();
    TList* list = List();
    if (!list)
        CancelOperation();
    // Read before Delete, since afterwards Index refers to the next item.
    TObject* item = GetItem(Index);
    list->Delete(Index);
    // An owning object list has freed the item already.
    if (OwnsObjects() && !ContainerOwnership(nullptr))
        FreeObject(item);
}

// ---- TPmObjectProvider ----

TPmObjectProvider::TPmObjectProvider(TComponent* AOwner) : TPmCustomListProvider(AOwner)
{
}

TClass TPmObjectProvider::GetDataClass() const
{
    return ClassOf<TObject>();
}

TClass TPmObjectProvider::DetectItemClass() const
{
    const TObject* object = InstanceObject();
    // With no item class set, the columns follow the class of whatever object is bound.
    return object ? object->ClassType() : nullptr;
}

int TPmObjectProvider::GetItemCount() const
{
    return InstanceObject() ? 1 : 0;
}

TObject* TPmObjectProvider::GetItem(int Index) const
{
    // Any index other than 0 yields nullptr, which GetFieldValue reports as null.
    return Index == 0 ? InstanceObject() : nullptr;
}

void TPmObjectProvider::InsertItem(int Index)
{
    // A single bound object cannot gain or lose records, so both operations cancel silently.
    CancelOperation();
}

void TPmObjectProvider::DeleteItem(int Index)
{
    CancelOperation();
}

// ---- TPmCollectionProvider ----

TPmCollectionProvider::TPmCollectionProvider(TComponent* AOwner) : TPmCustomListProvider(AOwner)
{
}

TCollection* TPmCollectionProvider::Collection() const
{
    // The static cast relies on CheckInstance having checked the object against TCollection.
    return static_cast<TCollection*>(InstanceObject());
}

TClass TPmCollectionProvider::GetDataClass() const
{
    return ClassOf<TCollection>();
}

TClass TPmCollectionProvider::DetectItemClass() const
{
    const TCollection* collection = Collection();
    // The collection's own item class is what auto detection picks up when none is set.
    return collection ? collection->ItemClass() : nullptr;
}

int TPmCollectionProvider::GetItemCount() const
{
    const TCollection* collection = Collection();
    return collection ? collection->Count() : 0;
}

TObject* TPmCollectionProvider::GetItem(int Index) const
{
    // No null test; a collection must be bound and Index in range.
    return Collection()->Items(Index);
}

bool TPmCollectionProvider::CanInsertItems() const
{
    // No OwnsObjects or item class test: the collection makes the new item itself in Insert.
    return Collection() && !PivotTable();
}

void TPmCollectionProvider::InsertItem(int Index)
{
    CheckNotPivot();
    TCollection* collection = Collection();
    if (!collection)
        CancelOperation();
    // The collection creates an item of its own item class at Index.
    collection->Insert(Index);
}

void TPmCollectionProvider::DeleteItem(int Index)
{
    CheckNotPivot();
    TCollection* collection = Collection();
    if (!collection)
        CancelOperation();
    // The collection removes the item itself; the provider frees nothing here.
    collection->Delete(Index);
}

// ---- TPmFieldDefsProvider ----

TPmFieldDefsProvider::TPmFieldDefsProvider(TComponent* AOwner) : TPmCollectionProvider(AOwner)
{
}

TClass TPmFieldDefsProvider::GetDataClass() const
{
    // Narrows the container check, so only a TFieldDefs can be bound.
    return ClassOf<TFieldDefs>();
}

TClass TPmFieldDefsProvider::GetDefaultItemClass() const
{
    // The default takes precedence over the class detected from the collection.
    return ClassOf<TFieldDef>();
}

}  // namespace PmList
