/*
 * Implements the pointer list over a std::vector<void*> and the object list that frees the objects
 * it owns. Every change that adds or drops an entry goes through the virtual Notify, and only for
 * non-null pointers. Notify is called after an item is stored (lnAdded) and after it has left the
 * vector on removal (lnDeleted, or lnExtracted for Extract). Exchange, Move, Pack and Sort only
 * reorder or drop nulls and send nothing. TObjectList turns lnDeleted into Free while it owns its
 * objects, so Delete, Remove, Clear, a shrinking SetCount and replacement through SetItems all
 * free what they drop.
 */
#include "platform/rtl/Lists.h"

#include <algorithm>

namespace {

// Fills the %1 placeholder of format with value and raises EListError.
[[noreturn]] void ListError(const char* format, int value)
{
    throw EListError(QString::fromLatin1(format).arg(value));
}

} // namespace

// ---- TList ----

TList::~TList()
{
    // In the base destructor virtual calls reach only TList::Notify, so entries leave without any
    // derived reaction; a derived list that must react to removals clears in its own destructor,
    // as TObjectList does.
    Clear();
}

void TList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListError("List index out of bounds (%1)", Index);
}

void TList::SetCount(int NewCount)
{
    if (NewCount < 0)
        ListError("List count out of bounds (%1)", NewCount);
    // Growing pads with nullptr, which sends nothing; shrinking goes through Delete, so each
    // dropped non-null item is notified, last index first.
    if (NewCount > Count())
        FList.resize(size_t(NewCount), nullptr);
    else
        while (Count() > NewCount)
            Delete(Count() - 1);
}

void TList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        ListError("List capacity out of bounds (%1)", NewCapacity);
    // std::vector may ignore shrink_to_fit, so a request at or below the current capacity can
    // leave Capacity unchanged.
    if (NewCapacity > int(FList.capacity()))
        FList.reserve(size_t(NewCapacity));
    else
        FList.shrink_to_fit();
}

void* TList::Items(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)];
}

void TList::SetItems(int Index, void* Item)
{
    CheckIndex(Index);
    void* old = FList[size_t(Index)];
    // Storing the pointer already there returns early, so an owning list does not free an object
    // it keeps.
    if (old == Item)
        return;
    FList[size_t(Index)] = Item;
    if (old)
        Notify(old, lnDeleted);
    if (Item)
        Notify(Item, lnAdded);
}

int TList::Add(void* Item)
{
    FList.push_back(Item);
    if (Item)
        Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item)
{
    if (Index < 0 || Index > Count())
        ListError("List index out of bounds (%1)", Index);
    // An Index equal to Count appends.
    FList.insert(FList.begin() + Index, Item);
    if (Item)
        Notify(Item, lnAdded);
}

void TList::Delete(int Index)
{
    CheckIndex(Index);
    void* item = FList[size_t(Index)];
    FList.erase(FList.begin() + Index);
    if (item)
        Notify(item, lnDeleted);
}

int TList::Remove(void* Item)
{
    int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* Item)
{
    int index = IndexOf(Item);
    if (index < 0)
        return nullptr;
    // Erases directly instead of calling Delete, so the item is reported as lnExtracted and an
    // owning list does not free it.
    FList.erase(FList.begin() + index);
    if (Item)
        Notify(Item, lnExtracted);
    return Item;
}

void TList::Clear()
{
    // Items leave one by one from the end, so a freed object that looks at
    // the list sees it consistent.
    while (!FList.empty()) {
        void* item = FList.back();
        FList.pop_back();
        if (item)
            Notify(item, lnDeleted);
    }
    FList.shrink_to_fit();
}

int TList::IndexOf(const void* Item) const
{
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void* TList::First() const { return Items(0); }

void* TList::Last() const { return Items(Count() - 1); }

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // Both indices are checked before anything moves, so a bad NewIndex raises with the list
    // unchanged; NewIndex counts positions after the item is taken out, e.g. moving 0 to 2 in
    // [a,b,c] gives [b,c,a].
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* item = FList[size_t(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

void TList::Pack()
{
    // Null entries never received lnAdded, so they are dropped without a notification.
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    // Compare(a, b) < 0 serves as the strict ordering; stable_sort keeps items that compare equal
    // in their present order.
    std::stable_sort(FList.begin(), FList.end(),
                     [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::Assign(const TList* Source)
{
    // Without this return, Clear would empty the source before anything was copied.
    if (Source == this)
        return;
    Clear();
    if (!Source)
        return;
    FList.reserve(Source->FList.size());
    // Each copy goes through Add, so every non-null item receives lnAdded on this list.
    for (void* item : Source->FList)
        Add(item);
}

void TList::Notify(void*, TListNotification) {}

// ---- TObjectList ----

void TObjectList::Notify(void* Ptr, TListNotification Action)
{
    // Only lnDeleted frees; lnExtracted leaves the object alive for the caller of Extract.
    if (FOwnsObjects && Action == lnDeleted)
        static_cast<TObject*>(Ptr)->Free();
    TList::Notify(Ptr, Action);
}

int TObjectList::FindInstanceOf(TClass AClass, bool AExact, int AStartAt) const
{
    // A negative AStartAt starts at 0 and null entries are skipped; with AExact false an instance
    // of a descendant of AClass matches too.
    for (int i = std::max(AStartAt, 0); i < Count(); ++i) {
        TObject* item = Items(i);
        if (!item)
            continue;
        if (AExact ? item->ClassType() == AClass : item->InheritsFrom(AClass))
            return i;
    }
    return -1;
}
