#pragma once
// The storage both string list classes share: TStringList is
// TStringListImpl<TStrings> and TWideStringList is TStringListImpl<TWideStrings>
// (the members are compiled once for each in StringListImpl.cpp).
//
// Sorted lists keep their lines in CompareStrings order and find a line by
// bisection; Add on a sorted list honours Duplicates (dupIgnore: returns the
// existing line's index and adds nothing; dupError: EStringListError
// "String list does not allow duplicates"); Insert, Put and Move on a sorted
// list raise "Operation not allowed on sorted list". Comparison is
// locale-aware (UseLocale) and case-insensitive unless CaseSensitive. With
// OwnsObjects the list frees the objects of lines it deletes or clears, and
// all of them when it is destroyed; it owns whatever objects it is given
// (AddObject, Assign, AddStrings), so two owning lists must not share them. OnChanging/OnChange fire around each
// change, and once around an update bracket.

#include "platform/rtl/Strings.h"

#include <functional>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Compares lines Index1 and Index2 of List, for CustomSort.
using TStringListSortCompare = std::function<int(TStringsBase* List, int Index1, int Index2)>;

template <class Base>
class TStringListImpl : public Base
{
public:
    TStringListImpl() = default;
    explicit TStringListImpl(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
    TStringListImpl(QChar QuoteChar, QChar Delimiter, bool StrictDelimiter = false);
    ~TStringListImpl() override;

    int Add(const QString& S) override;
    int AddObject(const QString& S, TObject* AObject) override;
    void Insert(int Index, const QString& S) override;
    void InsertObject(int Index, const QString& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;
    int IndexOf(const QString& S) const override;
    // Bisection in a sorted list: true when found, with Index the line's index
    // (the first of equal lines with dupAccept); otherwise Index is where S
    // would be inserted. On an unsorted list the result is meaningless.
    bool Find(const QString& S, int& Index) const;

    // Sorts by CompareStrings (stable); does nothing while Sorted.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool UseLocale() const { return FUseLocale; }
    void SetUseLocale(bool Value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    int Capacity() const override { return int(FList.capacity()); }
    void SetCapacity(int NewCapacity) override;
    int CompareStrings(const QString& S1, const QString& S2) const override;
    // Also copies Sorted, Duplicates, CaseSensitive and UseLocale from a string list.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    QString Get(int Index) const override;
    int GetCount() const override { return int(FList.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const QString& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const QString& S, TObject* AObject);

private:
    struct TStringItem
    {
        QString FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(int Index) const;
    void Resort();

    std::vector<TStringItem> FList;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FUseLocale = true;
    bool FOwnsObjects = false;
};
