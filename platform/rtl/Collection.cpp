/*
 * Keeps an ordered list of items of one class and tells subclasses about each change through
 * Notify and Update. An item joins or leaves only through its SetCollection, which calls the
 * collection's private InsertItem and RemoveItem; these keep FItems and the item's back pointer in
 * step. Add and Insert raise FCreating while the item class's constructor runs, so InsertItem
 * files the new item without announcing it, and Insert announces it once it stands at its place.
 * Changes inside BeginUpdate/EndUpdate are dropped and replaced by one whole change at the
 * outermost EndUpdate.
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Reflection.h"

#include <algorithm>

namespace {

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    // Joining files the item at the end with a fresh ID; inside Add/Insert the announcement waits
    // until construction is done.
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    // When the collection's destructor has already detached the item, FCollection is nullptr and
    // this does nothing.
    SetCollection(nullptr);
}

void TCollectionItem::BeforeDestruction()
{
    // Leave the collection while the item is whole, so Notify(cnExtracting)
    // and Update see all of it.
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (FCollection == Value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : int(it - items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    int current = Index();
    // An item outside any collection, or one already at Value, is left alone without an error.
    if (current < 0 || current == Value)
        return;
    auto& items = FCollection->FItems;
    if (Value < 0 || Value >= int(items.size()))
        ListIndexError(Value);
    // Example: [A,B,C] with B.SetIndex(2) erases slot 1 to give [A,C], then inserts at 2 to give
    // [A,C,B].
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

QString TCollectionItem::GetDisplayName() const
{
    return ClassName();
}

void TCollectionItem::SetDisplayName(const QString&)
{
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FCollection;
}

QString TCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return ClassName();
    // Example: collection path "Form1.Grid.Columns" and index 2 give "Form1.Grid.Columns[2]".
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool AllItems)
{
    // Inside an update bracket the change is dropped, not queued; the outermost EndUpdate reports
    // a whole change instead.
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass)
{
    if (!::InheritsFrom(ItemClass, ClassOf<TCollectionItem>()))
        throw EClassError(QStringLiteral("%1 is not a collection item class")
                              .arg(ItemClass ? ClassNameOf(ItemClass) : QStringLiteral("nil")));
}

TCollection::~TCollection()
{
    // Detaching each item first makes its own SetCollection(nullptr) a no-op, so no RemoveItem
    // reaches this half-destroyed collection.
    FUpdateCount = 1;  // no updates while going away
    while (!FItems.empty()) {
        TCollectionItem* item = FItems.back();
        FItems.pop_back();
        item->FCollection = nullptr;
        item->Free();
    }
}

void TCollection::SetCapacity(int Value)
{
    if (Value > int(FItems.capacity()))
        FItems.reserve(size_t(Value));
}

void TCollection::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
}

TCollectionItem* TCollection::Items(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

void TCollection::SetItems(int Index, TCollectionItem* Value)
{
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::Add()
{
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    // The item is announced only once its own constructor has run and it
    // stands at its place.
    ++FCreating;
    TCollectionItem* item;
    try {
        item = CreateCollectionItem(FItemClass, this);
    } catch (...) {
        --FCreating;
        throw;
    }
    --FCreating;
    // The constructor appended the item. Example: with 3 items, Insert(1) finds it at slot 3 and
    // moves it to 1; Insert(3) leaves it where it is.
    if (Index < Count() - 1) {
        FItems.pop_back();
        FItems.insert(FItems.begin() + Index, item);
    }
    AnnounceItem(item);
    return item;
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs only grow, so an ID is never reused, even after its item is deleted.
    Item->FID = FNextID++;
    if (FCreating == 0)
        AnnounceItem(Item);
}

void TCollection::AnnounceItem(TCollectionItem* Item)
{
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    Notify(Item, cnExtracting);
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end())
        FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::Delete(int Index)
{
    TCollectionItem* item = Items(Index);
    // The item leaves the list while it is freed, through SetCollection(nullptr), which also sends
    // cnExtracting.
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    try {
        // The loop ends only because each freed item takes itself out of FItems.
        while (!FItems.empty())
            FItems.back()->Free();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
    Changed();
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == ID)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    // An unmatched EndUpdate at zero still reports a whole change.
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Assign(TPersistent* Source)
{
    if (auto* source = DynamicAs<TCollection>(Source)) {
        if (source == this)
            return;
        BeginUpdate();
        try {
            // The nested Clear raises the count again, so only the final EndUpdate below reports.
            Clear();
            for (TCollectionItem* item : source->FItems)
                Add()->Assign(item);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

QString TCollection::PropName() const
{
    TPersistent* owner = GetOwner();
    if (!owner)
        return QString();
    for (PPropInfo info : GetPropList(owner))
        if (info->Kind() == tkClass && GetObjectProp(owner, info) == this)
            return info->Name();
    return QString();
}

QString TCollection::GetNamePath() const
{
    TPersistent* owner = GetOwner();
    if (!owner)
        return ClassName();
    QString ownerPath = owner->GetNamePath();
    if (ownerPath.isEmpty())
        return ClassName();
    QString name = PropName();
    // Example: owner path "Form1.Grid" and property "Columns" give "Form1.Grid.Columns"; with no
    // owner, an empty owner path or no matching property, the class name is used.
    return name.isEmpty() ? ClassName() : ownerPath + u'.' + name;
}

// ---- TOwnedCollection ----

TOwnedCollection::TOwnedCollection(TPersistent* AOwner, TClass ItemClass)
    : TCollection(ItemClass), FOwner(AOwner)
{
}
