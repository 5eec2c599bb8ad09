/*
 * Implements the string list shared by the narrow and wide families as one template over its base,
 * holding a vector of string and object pairs. Each change goes between Changing and Changed,
 * which fire OnChanging and OnChange only while UpdateCount is zero. Sorted lists keep their order
 * through a binary Find that AddObject uses for the insertion point, and they refuse the edits
 * that would break that order. Comparison follows the case-sensitivity and locale settings, and
 * changing either one re-sorts a sorted list.
 */
#include "platform/rtl/StringListImpl.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtils.h"
#include "platform/rtl/WideStrings.h"

#include <algorithm>
#include <typeinfo>

template <class Base>
TStringListImpl<Base>::TStringListImpl(QChar QuoteChar, QChar Delimiter, bool StrictDelimiter)
{
    this->SetQuoteChar(QuoteChar);
    this->SetDelimiter(Delimiter);
    this->SetStrictDelimiter(StrictDelimiter);
}

template <class Base>
TStringListImpl<Base>::~TStringListImpl()
{
    // Handlers are cleared first so freeing owned objects fires no events, and the list is emptied
    // before those objects are freed.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects) {
        std::vector<TStringItem> items;
        items.swap(FList);
        for (auto& item : items)
            FreeObject(item.FObject);
    }
}

template <class Base>
void TStringListImpl<Base>::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= int(FList.size()))
        this->IndexError(Index);
}

template <class Base>
QString TStringListImpl<Base>::Get(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FString;
}

template <class Base>
TObject* TStringListImpl<Base>::GetObject(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FObject;
}

template <class Base>
void TStringListImpl<Base>::Changing()
{
    if (this->UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

template <class Base>
void TStringListImpl<Base>::Changed()
{
    if (this->UpdateCount() == 0 && OnChange)
        OnChange(this);
}

template <class Base>
void TStringListImpl<Base>::SetUpdateState(bool Updating)
{
    // Maps the start and end of an update to the two notifications, each still suppressed while
    // UpdateCount is nonzero.
    if (Updating)
        Changing();
    else
        Changed();
}

template <class Base>
int TStringListImpl<Base>::CompareStrings(const QString& S1, const QString& S2) const
{
    // Four comparisons: locale-aware or not, each either case-sensitive or not.
    if (FUseLocale)
        return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
    return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

template <class Base>
bool TStringListImpl<Base>::Find(const QString& S, int& Index) const
{
    // Binary search for the first line not less than S; when S is absent, Index is where it would
    // go, so in [a, c] the string b gives 1.
    bool found = false;
    int low = 0, high = int(FList.size()) - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = CompareStrings(FList[size_t(mid)].FString, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Setting low to mid ends the loop at once, since high is now mid minus one, so
                // Index is that match; with dupAccept the search goes on left, so in [a, b, b, c]
                // b gives 1, the first equal line.
                if (FDuplicates != dupAccept)
                    low = mid;
            }
        }
    }
    Index = low;
    return found;
}

template <class Base>
int TStringListImpl<Base>::IndexOf(const QString& S) const
{
    // Sorted lists use Find, so a match follows the same CompareStrings that ordered them.
    if (FSorted) {
        int index;
        return Find(S, index) ? index : -1;
    }
    // Equality needs no collation order: case-sensitive comparison is equal
    // only for identical texts, the case-insensitive one only for texts that
    // are equal ignoring case (TextUtils.cpp), which is checked first and
    // cheaply.
    const int count = int(FList.size());
    for (int i = 0; i < count; ++i) {
        const QString& line = FList[size_t(i)].FString;
        bool same = FCaseSensitive ? line == S
                                   : line.compare(S, Qt::CaseInsensitive) == 0
                                         && (!FUseLocale || AnsiCompareText(line, S) == 0);
        if (same)
            return i;
    }
    return -1;
}

template <class Base>
int TStringListImpl<Base>::Add(const QString& S)
{
    return AddObject(S, nullptr);
}

template <class Base>
int TStringListImpl<Base>::AddObject(const QString& S, TObject* AObject)
{
    // Unsorted lists append; sorted ones insert where Find points, which puts a dupAccept
    // duplicate before the equal lines already there.
    int index = int(FList.size());
    if (FSorted && Find(S, index)) {
        // dupIgnore returns the existing line's index and adds nothing; dupError goes to Error.
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            this->Error(QStringLiteral("String list does not allow duplicates"), 0);
    }
    InsertItem(index, S, AObject);
    return index;
}

template <class Base>
void TStringListImpl<Base>::Insert(int Index, const QString& S)
{
    InsertObject(Index, S, nullptr);
}

template <class Base>
void TStringListImpl<Base>::InsertObject(int Index, const QString& S, TObject* AObject)
{
    // Inserting at a chosen place could break a sorted list's order. Index may equal Count, which
    // appends.
    if (FSorted)
        this->Error(QStringLiteral("Operation not allowed on sorted list"), 0);
    if (Index < 0 || Index > int(FList.size()))
        this->IndexError(Index);
    InsertItem(Index, S, AObject);
}

template <class Base>
void TStringListImpl<Base>::InsertItem(int Index, const QString& S, TObject* AObject)
{
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Put(int Index, const QString& S)
{
    if (FSorted)
        this->Error(QStringLiteral("Operation not allowed on sorted list"), 0);
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].FString = S;
    Changed();
}

template <class Base>
void TStringListImpl<Base>::PutObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].FObject = AObject;
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    // The object is taken before erase because the item is gone afterwards.
    TObject* object = FList[size_t(Index)].FObject;
    FList.erase(FList.begin() + Index);
    // Freed after it left the list, so its destructor sees the list without it.
    if (FOwnsObjects)
        FreeObject(object);
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Clear()
{
    // An empty list fires no notifications.
    if (FList.empty())
        return;
    Changing();
    std::vector<TStringItem> items;
    items.swap(FList);
    if (FOwnsObjects)
        for (auto& item : items)
            FreeObject(item.FObject);
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    if (FSorted)
        this->Error(QStringLiteral("Operation not allowed on sorted list"), 0);
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    // The item is removed before it is reinserted, so it ends at NewIndex of the final list: [a,
    // b, c] with Move(0, 2) gives [b, c, a].
    TStringItem item = std::move(FList[size_t(CurIndex)]);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, std::move(item));
    Changed();
}

template <class Base>
void TStringListImpl<Base>::CustomSort(const TStringListSortCompare& Compare)
{
    // A sorted list keeps its own order and fewer than two lines need no sorting; neither case
    // fires notifications.
    if (FSorted || FList.size() < 2)
        return;
    Changing();
    // Sort a permutation (the compare function addresses lines by index),
    // then apply it.
    std::vector<int> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // stable_sort keeps lines that Compare calls equal in their former order; FList stays
    // untouched until the permutation is applied, so the indexes Compare receives stay valid
    // throughout.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<TStringItem> sorted;
    sorted.reserve(FList.size());
    for (int i : order)
        sorted.push_back(std::move(FList[size_t(i)]));
    FList.swap(sorted);
    Changed();
}

template <class Base>
void TStringListImpl<Base>::Sort()
{
    // Returns at once on a sorted list, which is why SetSorted sorts before setting FSorted and
    // Resort clears it first.
    if (FSorted || FList.size() < 2)
        return;
    Changing();
    // Only the library's own classes are known to compare with CompareStrings
    // as written here; a descendant may compare its own way.
    const bool ownCompare = typeid(*this) == typeid(TStringList) || typeid(*this) == typeid(TWideStringList);
    // Keys are used only above 64 lines, with locale comparison, for the library's own classes and
    // where sort keys are available; otherwise CompareStrings orders the items directly.
    if (FUseLocale && FList.size() > 64 && ownCompare && TextSortKeysAvailable()) {
        // Each line's collation key is made once, so a large sort costs one
        // collation per line instead of one per comparison.
        std::vector<TTextSortKey> keys;
        keys.reserve(FList.size());
        for (size_t i = 0; i < FList.size(); ++i)
            keys.push_back(MakeTextSortKey(FList[i].FString, FCaseSensitive, int(i)));
        std::stable_sort(keys.begin(), keys.end(), [this](const TTextSortKey& a, const TTextSortKey& b) {
            return CompareTextSortKeys(a, b, FList[size_t(a.Index)].FString, FList[size_t(b.Index)].FString,
                                       FCaseSensitive) < 0;
        });
        std::vector<TStringItem> sorted;
        sorted.reserve(FList.size());
        for (const TTextSortKey& key : keys)
            sorted.push_back(std::move(FList[size_t(key.Index)]));
        FList.swap(sorted);
    } else {
        std::stable_sort(FList.begin(), FList.end(), [this](const TStringItem& a, const TStringItem& b) {
            return CompareStrings(a.FString, b.FString) < 0;
        });
    }
    Changed();
}

template <class Base>
void TStringListImpl<Base>::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    // Turning Sorted off keeps the current order.
    FSorted = Value;
}

template <class Base>
void TStringListImpl<Base>::Resort()
{
    if (FSorted) {
        FSorted = false;
        SetSorted(true);
    }
}

template <class Base>
void TStringListImpl<Base>::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    // Resort runs after the field changes, so a sorted list is reordered with the new comparison.
    FCaseSensitive = Value;
    Resort();
}

template <class Base>
void TStringListImpl<Base>::SetUseLocale(bool Value)
{
    if (FUseLocale == Value)
        return;
    FUseLocale = Value;
    Resort();
}

template <class Base>
void TStringListImpl<Base>::SetCapacity(int NewCapacity)
{
    if (NewCapacity < int(FList.size()))
        this->Error(QStringLiteral("List capacity out of bounds (%1)"), NewCapacity);
    FList.reserve(size_t(NewCapacity));
}

template <class Base>
void TStringListImpl<Base>::Assign(TPersistent* Source)
{
    Base::Assign(Source);
    // Sort settings are copied only from a list of the same family, after Base::Assign; FSorted is
    // set directly, without calling Sort.
    if (auto* source = dynamic_cast<TStringListImpl<Base>*>(Source)) {
        FCaseSensitive = source->FCaseSensitive;
        FUseLocale = source->FUseLocale;
        FDuplicates = source->FDuplicates;
        FSorted = source->FSorted;
    }
}

// Instantiates the template for both the narrow and the wide base.
template class TStringListImpl<TStrings>;
template class TStringListImpl<TWideStrings>;
