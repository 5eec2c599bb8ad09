#pragma once
// TCollection and TCollectionItem: an ordered, owning list of items of one
// item class, each with an ID that stays with the item while it moves.
//
// Items are created through the collection (Add, Insert), which runs the
// item class's own Q_INVOKABLE constructor taking the collection; the
// collection announces the item (Notify cnAdded, Update) once it is fully
// constructed. An item constructed directly with `new TMyItem(collection)`
// is announced from the base constructor, before its own fields are set.
//
// Update(Item) reports a change of one item, Update(nullptr) a change of the
// whole collection; inside BeginUpdate/EndUpdate (nested, counted) changes
// are held back and the outermost EndUpdate reports one whole change.

#include "platform/rtl/Persistent.h"

#include <vector>

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

using TCollectionItemClass = TClass;

class TCollectionItem : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (nullptr: out of any collection).
    virtual void SetCollection(TCollection* Value);
    // Unique within the collection, kept when the item moves; never reused.
    int ID() const { return FID; }
    // Position in the collection, -1 outside one. Setting it moves the item
    // (EListError "List index out of bounds (%d)" for a bad position) and
    // reports a change of the whole collection.
    int Index() const;
    virtual void SetIndex(int Value);
    // The text shown for the item in lists; the default is the class name.
    QString DisplayName() const { return GetDisplayName(); }
    virtual void SetDisplayName(const QString& Value);

    TPersistent* GetOwner() const override;
    // "<collection path>[<index>]"
    QString GetNamePath() const override;
    void BeforeDestruction() override;

protected:
    virtual QString GetDisplayName() const;
    // Reports a change of this item, or of the whole collection when AllItems.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    // ItemClass must descend from TCollectionItem (EClassError otherwise).
    Q_INVOKABLE explicit TCollection(TClass ItemClass);
    ~TCollection() override;

    TClass ItemClass() const { return FItemClass; }
    int Count() const { return int(FItems.size()); }
    int Capacity() const { return int(FItems.capacity()); }
    void SetCapacity(int Value);
    // EListError "List index out of bounds (%d)" for a bad index.
    TCollectionItem* Items(int Index) const;
    // Assigns Value to the item at Index.
    void SetItems(int Index, TCollectionItem* Value);
    TCollectionItem* operator[](int Index) const { return Items(Index); }

    TCollectionItem* Add();
    // Adds an item and moves it to Index (0..Count).
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    void Exchange(int Index1, int Index2);
    TCollectionItem* FindItemID(int ID) const;
    int NextID() const { return FNextID; }

    void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // From another collection: clears this one and adds a copy of every item
    // (each item's Assign), all inside one update bracket.
    void Assign(TPersistent* Source) override;
    QString GetNamePath() const override;

    template <class T>
    T* AddItem() { return As<T>(Add()); }
    template <class T>
    T* ItemAs(int Index) const { return As<T>(Items(Index)); }

protected:
    // Item added (cnAdded, after it was inserted), about to be taken out
    // (cnExtracting, still in place) or about to be deleted (cnDeleting).
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    // Item changed, or the whole collection when Item is nullptr.
    virtual void Update(TCollectionItem* Item);
    // Reports a whole change unless updates are held back.
    void Changed();
    // The property name under which the owner publishes this collection, for
    // GetNamePath; the default finds it through the owner's published properties.
    virtual QString PropName() const;

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void AnnounceItem(TCollectionItem* Item);
    void CheckIndex(int Index) const;

    TClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
    int FCreating = 0;  // >0 while Add/Insert construct an item
};

// A collection that belongs to an object (its owner for names and editors).
class TOwnedCollection : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TOwnedCollection(TPersistent* AOwner, TClass ItemClass);
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};
