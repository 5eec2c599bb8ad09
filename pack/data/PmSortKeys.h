#pragma once
// Sort keys for the index list: every record's sort values are fetched once
// per rebuild and reduced to integer ranks, so that ordering a million
// records compares integers instead of variants and locale texts.

#include <QCollator>
#include <QString>

#include "platform/rtl/Variant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace PmData {

// Large arrays are placed in huge pages where the system offers them: a sort
// fills tens of megabytes once, and faulting them in page by page costs more
// than the sorting. Small arrays come from the heap as usual.
void* PmAllocateLarge(size_t bytes);
void PmFreeLarge(void* memory, size_t bytes) noexcept;

template <class T>
struct TPmLargeAllocator
{
    using value_type = T;

    TPmLargeAllocator() noexcept = default;
    template <class U>
    TPmLargeAllocator(const TPmLargeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(PmAllocateLarge(count * sizeof(T))); }
    void deallocate(T* memory, size_t count) noexcept { PmFreeLarge(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const TPmLargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using TPmLargeVector = std::vector<T, TPmLargeAllocator<T>>;

// Orders texts case-insensitively by the user's locale. Compare() and the
// bulk ranking in Rank() always agree, so a list sorted by ranks stays
// sorted for bisection with Compare().
class TPmTextCollator
{
public:
    TPmTextCollator();

    // -1, 0 or 1.
    int Compare(const QString& a, const QString& b) const;
    // The same order over views, for callers that hold no strings.
    int Compare(QStringView a, QStringView b) const;

    // The rank of each text value among the given ones, from 0; values that
    // compare equal share a rank, and a null ranks as the empty text.
    TPmLargeVector<int32_t> Rank(const TPmLargeVector<Variant>& texts) const;

private:
    QCollator FCollator;
    // The C locale's collator ignores the case setting in its sort keys,
    // so it is replaced by a plain case-folded comparison there.
    bool FFolding = false;
};

// The values of one sort field for every record, fetched once per rebuild.
// Rank() reduces them to integers when their order is a plain total order:
// all texts and nulls (case-insensitive by locale, null as empty text), or all
// numbers, dates, booleans (as 0 and 1) and nulls (null lowest). Any other mix
// stays unranked and is ordered pair by pair by the caller, because such an
// order need not be transitive.
class TPmSortColumn
{
public:
    void Reset(int count);

    TPmLargeVector<Variant> Values;
    TPmLargeVector<int32_t> Ranks;

    // Fills Ranks; false when the values cannot be ranked.
    bool Rank(const TPmTextCollator& collator);

private:
    bool RankNumbers();
    bool RankTexts(const TPmTextCollator& collator);
};

// Writes the record numbers 0..count-1 to items ordered by keys[record], a
// key of keyBits bits; equal keys keep record order.
void PmSortRecordsByKey(const TPmLargeVector<uint64_t>& keys, int keyBits, int32_t* items);

// Stable merge sort of record numbers that stays within its bounds whatever
// the comparison answers, so an inconsistent user comparison can only give a
// strange order, never a crash.
void PmMergeSort(int32_t* items, int count, const std::function<bool(int32_t, int32_t)>& less);

} // namespace PmData
