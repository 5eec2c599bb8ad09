#pragma once
// Pointer and object lists.
//
// TList holds untyped pointers; TObjectList holds objects and, with
// OwnsObjects (the default), frees them when they leave the list by Delete,
// Remove, Clear, replacement or the list's own destruction (Extract hands an
// object out without freeing it). TListOf<T> and TObjectListOf<T> are the
// typed forms over classes T of the TObject tree; each is a class of its own,
// so a container can be told apart from the others with Is/dynamic_cast, and
// each is also the untyped list it extends.
//
// Index errors raise EListError "List index out of bounds (%d)".

#include "platform/rtl/Object.h"

#include <functional>
#include <vector>

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Compare function for Sort: negative, zero or positive.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

// Range-for over a list's items as Item*.
template <class Item>
struct TListIterator
{
    void* const* P;
    Item* operator*() const { return static_cast<Item*>(*P); }
    TListIterator& operator++() { ++P; return *this; }
    bool operator==(const TListIterator& o) const { return P == o.P; }
};

class TList : public TObject
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TList() = default;
    ~TList() override;

    int Count() const { return int(FList.size()); }
    // Growing adds nullptr entries; shrinking deletes from the end.
    void SetCount(int NewCount);
    int Capacity() const { return int(FList.capacity()); }
    void SetCapacity(int NewCapacity);

    void* Items(int Index) const;
    void SetItems(int Index, void* Item);
    void* operator[](int Index) const { return Items(Index); }

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Removes the first occurrence; returns its former index or -1.
    int Remove(void* Item);
    // Removes the first occurrence without the "deleted" notification.
    void* Extract(void* Item);
    void Clear();
    int IndexOf(const void* Item) const;
    void* First() const;  // EListError on an empty list
    void* Last() const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Removes nullptr entries.
    void Pack();
    // Stable sort by Compare.
    void Sort(const TListSortCompare& Compare);
    // Replaces the contents with Source's.
    void Assign(const TList* Source);

    // Direct read access for fast loops.
    void* const* List() const { return FList.data(); }
    void* const* begin() const { return FList.data(); }
    void* const* end() const { return FList.data() + FList.size(); }

protected:
    // Called after an item was added, and before the reference to a removed
    // item is dropped (lnExtracted for Extract, lnDeleted otherwise).
    virtual void Notify(void* Ptr, TListNotification Action);
    void CheckIndex(int Index) const;

private:
    std::vector<void*> FList;
};

class TObjectList : public TList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TObjectList() = default;
    Q_INVOKABLE explicit TObjectList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
    // Clears here, while Notify still frees owned objects.
    ~TObjectList() override { Clear(); }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    TObject* Items(int Index) const { return static_cast<TObject*>(TList::Items(Index)); }
    void SetItems(int Index, TObject* Item) { TList::SetItems(Index, Item); }
    TObject* operator[](int Index) const { return Items(Index); }
    int Add(TObject* Item) { return TList::Add(Item); }
    void Insert(int Index, TObject* Item) { TList::Insert(Index, Item); }
    int Remove(TObject* Item) { return TList::Remove(Item); }
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
    int IndexOf(const TObject* Item) const { return TList::IndexOf(Item); }
    TObject* First() const { return static_cast<TObject*>(TList::First()); }
    TObject* Last() const { return static_cast<TObject*>(TList::Last()); }
    // The index of the first item of class AClass (exactly, or a descendant
    // unless AExact), starting at AStartAt; -1 when none.
    int FindInstanceOf(TClass AClass, bool AExact = true, int AStartAt = 0) const;

    TListIterator<TObject> begin() const { return {TList::begin()}; }
    TListIterator<TObject> end() const { return {TList::end()}; }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool FOwnsObjects = true;
};

// Typed access over one of the untyped lists; the base of the typed lists.
template <class T, class Base>
class TTypedList : public Base
{
public:
    using Base::Base;

    T* Items(int Index) const { return static_cast<T*>(TList::Items(Index)); }
    void SetItems(int Index, T* Item) { TList::SetItems(Index, Item); }
    T* operator[](int Index) const { return Items(Index); }
    int Add(T* Item) { return TList::Add(Item); }
    void Insert(int Index, T* Item) { TList::Insert(Index, Item); }
    int Remove(T* Item) { return TList::Remove(Item); }
    T* Extract(T* Item) { return static_cast<T*>(TList::Extract(Item)); }
    int IndexOf(const T* Item) const { return TList::IndexOf(Item); }
    T* First() const { return static_cast<T*>(TList::First()); }
    T* Last() const { return static_cast<T*>(TList::Last()); }
    void Sort(const std::function<int(T*, T*)>& Compare)
    {
        TList::Sort([&](void* a, void* b) { return Compare(static_cast<T*>(a), static_cast<T*>(b)); });
    }
    TListIterator<T> begin() const { return {TList::begin()}; }
    TListIterator<T> end() const { return {TList::end()}; }
    // The class the items are declared with.
    static TClass ItemClass() { return &T::staticMetaObject; }
};

// A list of T* (T a class of the TObject tree) that never frees its items.
template <class T>
class TListOf : public TTypedList<T, TList>
{
public:
    TListOf() = default;
};

// A list of T* that owns its items while OwnsObjects (the default).
template <class T>
class TObjectListOf : public TTypedList<T, TObjectList>
{
public:
    TObjectListOf() = default;
    explicit TObjectListOf(bool AOwnsObjects) : TTypedList<T, TObjectList>(AOwnsObjects) {}
};
