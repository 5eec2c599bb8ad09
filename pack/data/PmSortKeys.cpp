#include "pack/data/PmSortKeys.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace PmData {

// ---------------------------------------------------------------------------
// Large arrays

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kLargeArray = 2 * kHugePage;

size_t MappedLength(size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
#endif

} // namespace

void* PmAllocateLarge(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargeArray) {
        // Mapped one huge page longer than needed, so that the block can
        // start on a huge-page boundary; the ends are given back.
        const size_t length = MappedLength(bytes);
        void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const size_t tail = start + length + kHugePage - (aligned + length))
            munmap(reinterpret_cast<void*>(aligned + length), tail);
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void PmFreeLarge(void* memory, size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargeArray) {
        munmap(memory, MappedLength(bytes));
        return;
    }
#endif
    ::operator delete(memory);
}

namespace {

// ---------------------------------------------------------------------------
// Hashing texts

inline uint64_t Avalanche(uint64_t x)
{
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return x;
}

inline uint64_t MixWord(uint64_t h, uint64_t word)
{
    h = (h ^ word) * 0x9FB21C651E98DF25ull;
    return h ^ (h >> 28);
}

uint64_t HashText(QStringView text)
{
    const char16_t* p = text.utf16();
    qsizetype n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(n);
    for (; n >= 4; n -= 4, p += 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = MixWord(h, word);
    }
    uint64_t tail = 0;
    for (int shift = 0; n > 0; --n, shift += 16)
        tail |= uint64_t(*p++) << shift;
    return Avalanche(MixWord(h, tail));
}

// Simple case folding of one UTF-16 unit; surrogates stay as they are. It
// only groups texts that may well compare equal: the collator decides.
inline char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return char16_t(unsigned(c - u'A') < 26u ? c | 0x20 : c);
    const char32_t folded = QChar::toCaseFolded(char32_t(c));
    return folded <= 0xFFFF ? char16_t(folded) : c;
}

// FoldUnit on four units read as one word, ASCII ones four at a time.
inline uint64_t FoldWord(uint64_t word)
{
    constexpr uint64_t kLanes = 0x0001000100010001ull;
    if ((word & (0xFF80 * kLanes)) == 0) {
        // Per lane: 0x80 set from 'A' up, and from past 'Z' up; no lane carries.
        const uint64_t fromA = word + (0x80 - 'A') * kLanes;
        const uint64_t pastZ = word + (0x80 - 'Z' - 1) * kLanes;
        return word | ((fromA & ~pastZ & 0x80 * kLanes) >> 2);
    }
    uint64_t folded = 0;
    for (int shift = 0; shift < 64; shift += 16)
        folded |= uint64_t(FoldUnit(char16_t(word >> shift))) << shift;
    return folded;
}

// What a text's units are keyed by: the hash of its folded form and, for a
// short ASCII text, which of its letters are upper case. Two such texts of
// the same folded form and the same mask are the same text.
struct TTextShape
{
    uint64_t FoldHash;
    uint64_t CaseMask;
    bool Ascii;  // and at most 64 units long
};

// Up to three units read as one word, the lanes beyond them zero.
inline uint64_t TailWord(const char16_t* p, qsizetype n)
{
    switch (n) {
    case 3: return uint64_t(p[0]) | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 32;
    case 2: return uint64_t(p[0]) | uint64_t(p[1]) << 16;
    case 1: return uint64_t(p[0]);
    default: return 0;
    }
}

TTextShape ShapeOf(QStringView text)
{
    constexpr uint64_t kLanes = 0x0001000100010001ull;
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(size);
    uint64_t mask = 0;
    bool ascii = size <= 64;
    for (qsizetype position = 0; position < size; position += 4) {
        uint64_t word;
        if (size - position >= 4)
            std::memcpy(&word, p + position, sizeof word);
        else
            word = TailWord(p + position, size - position);
        if ((word & (0xFF80 * kLanes)) == 0) {
            const uint64_t fromA = word + (0x80 - 'A') * kLanes;
            const uint64_t pastZ = word + (0x80 - 'Z' - 1) * kLanes;
            const uint64_t upper = fromA & ~pastZ & 0x80 * kLanes;
            word |= upper >> 2;
            // The four lane bits gathered into bits 48..51 by one multiply.
            if (ascii)
                mask |= ((((upper >> 7) * 0x0001000200040008ull) >> 48) & 0xF) << position;
        } else {
            ascii = false;
            word = FoldWord(word);
        }
        h = MixWord(h, word);
    }
    return {Avalanche(h), mask, ascii};
}

// Folded forms kept side by side, so that matching a text against the form
// it hashes to reads compact memory rather than some earlier record's text.
class TFoldedForms
{
public:
    TFoldedForms() : FStart(1, 0) {}

    int32_t Count() const { return int32_t(FStart.size() - 1); }

    void Add(QStringView text)
    {
        const size_t start = FUnits.size();
        qsizetype n = text.size();
        FUnits.resize(start + size_t(n));
        const char16_t* p = text.utf16();
        char16_t* q = FUnits.data() + start;
        for (; n >= 4; n -= 4, p += 4, q += 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            word = FoldWord(word);
            std::memcpy(q, &word, sizeof word);
        }
        for (; n > 0; --n)
            *q++ = FoldUnit(*p++);
        FStart.push_back(FUnits.size());
    }

    bool Matches(int32_t form, QStringView text) const
    {
        const size_t start = FStart[size_t(form)];
        qsizetype n = text.size();
        if (size_t(n) != FStart[size_t(form) + 1] - start)
            return false;
        const char16_t* p = text.utf16();
        const char16_t* q = FUnits.data() + start;
        for (; n >= 4; n -= 4, p += 4, q += 4) {
            uint64_t x, y;
            std::memcpy(&x, p, sizeof x);
            std::memcpy(&y, q, sizeof y);
            if (FoldWord(x) != y)
                return false;
        }
        for (; n > 0; --n)
            if (FoldUnit(*p++) != *q++)
                return false;
        return true;
    }

private:
    TPmLargeVector<char16_t> FUnits;
    TPmLargeVector<size_t> FStart;  // and the end of the last form
};

bool IsAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Open addressing from 64-bit hashes to the ids 0, 1, 2... in the order they
// were added. The caller keeps what an id stands for and answers equality;
// the table keeps each id's hash so that it grows without hashing again.
class TIdTable
{
public:
    TIdTable() : FSlots(1024, TSlot{0, -1}), FMask(1023) {}

    int32_t Count() const { return int32_t(FHashes.size()); }

    // The id of an equal entry, or a new id (== Count() before the call).
    template <class Equal>
    int32_t FindOrAdd(uint64_t hash, Equal&& equal)
    {
        const uint32_t tag = uint32_t(hash >> 32);
        size_t i = size_t(hash) & FMask;
        for (; FSlots[i].Id >= 0; i = (i + 1) & FMask)
            if (FSlots[i].Tag == tag && equal(FSlots[i].Id))
                return FSlots[i].Id;
        const int32_t id = Count();
        FSlots[i] = {tag, id};
        FHashes.push_back(hash);
        if (FHashes.size() * 2 > FSlots.size())
            Grow();
        return id;
    }

private:
    struct TSlot
    {
        uint32_t Tag;
        int32_t Id;
    };

    void Grow()
    {
        TPmLargeVector<TSlot> grown(FSlots.size() * 2, TSlot{0, -1});
        FMask = grown.size() - 1;
        for (int32_t id = 0; id < Count(); ++id) {
            size_t i = size_t(FHashes[size_t(id)]) & FMask;
            while (grown[i].Id >= 0)
                i = (i + 1) & FMask;
            grown[i] = {uint32_t(FHashes[size_t(id)] >> 32), id};
        }
        FSlots.swap(grown);
    }

    TPmLargeVector<TSlot> FSlots;
    TPmLargeVector<uint64_t> FHashes;
    size_t FMask;
};

// Open addressing from (folded form, case mask) to a unit: one probe finds
// a short ASCII text's unit without reading any earlier text.
class TCaseTable
{
public:
    TCaseTable() : FSlots(1024, TSlot{0, -1, 0}), FMask(1023) {}

    // The unit of the entry, or makeUnit()'s answer stored as a new entry.
    template <class MakeUnit>
    int32_t FindOrAdd(int32_t form, uint64_t caseMask, MakeUnit&& makeUnit)
    {
        size_t i = Home(form, caseMask);
        for (; FSlots[i].Form >= 0; i = (i + 1) & FMask)
            if (FSlots[i].Form == form && FSlots[i].CaseMask == caseMask)
                return FSlots[i].Unit;
        const int32_t unit = makeUnit();
        FSlots[i] = {caseMask, form, unit};
        if (++FCount * 10 > FSlots.size() * 7)
            Grow();
        return unit;
    }

private:
    struct TSlot
    {
        uint64_t CaseMask;
        int32_t Form;  // -1: free
        int32_t Unit;
    };

    size_t Home(int32_t form, uint64_t caseMask) const
    {
        return size_t(Avalanche(caseMask ^ (uint64_t(uint32_t(form)) * 0x9E3779B97F4A7C15ull))) & FMask;
    }

    void Grow()
    {
        TPmLargeVector<TSlot> old(FSlots.size() * 2, TSlot{0, -1, 0});
        old.swap(FSlots);
        FMask = FSlots.size() - 1;
        for (const TSlot& slot : old) {
            if (slot.Form < 0)
                continue;
            size_t i = Home(slot.Form, slot.CaseMask);
            while (FSlots[i].Form >= 0)
                i = (i + 1) & FMask;
            FSlots[i] = slot;
        }
    }

    TPmLargeVector<TSlot> FSlots;
    size_t FMask;
    size_t FCount = 0;
};

// ---------------------------------------------------------------------------
// Radix sort

// Stable LSD radix sort of items on the bits [shift, shift + bits) of their
// keys, 11 bits a pass; a pass whose digit is the same in every key is
// skipped, so a narrow range of keys costs few passes.
template <class T, class KeyOf>
void RadixSort(TPmLargeVector<T>& items, int shift, int bits, KeyOf keyOf)
{
    constexpr int kDigitBits = 11;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    const size_t count = items.size();
    if (bits <= 0 || count < 2)
        return;
    const uint64_t mask = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    auto digitKey = [&](const T& item) { return (keyOf(item) >> shift) & mask; };
    if (count < 256) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& a, const T& b) { return digitKey(a) < digitKey(b); });
        return;
    }

    const int passes = (bits + kDigitBits - 1) / kDigitBits;
    std::vector<uint32_t> counts(size_t(passes) * kBuckets, 0);
    for (const T& item : items) {
        const uint64_t key = digitKey(item);
        for (int p = 0; p < passes; ++p)
            ++counts[size_t(p) * kBuckets + ((key >> (p * kDigitBits)) & (kBuckets - 1))];
    }

    TPmLargeVector<T> buffer(count);
    T* from = items.data();
    T* to = buffer.data();
    for (int p = 0; p < passes; ++p) {
        uint32_t* bucket = counts.data() + size_t(p) * kBuckets;
        const int digitShift = p * kDigitBits;
        if (bucket[(digitKey(from[0]) >> digitShift) & (kBuckets - 1)] == count)
            continue;
        uint32_t offset = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const uint32_t n = bucket[b];
            bucket[b] = offset;
            offset += n;
        }
        for (size_t i = 0; i < count; ++i) {
            const T& item = from[i];
            to[bucket[(digitKey(item) >> digitShift) & (kBuckets - 1)]++] = item;
        }
        std::swap(from, to);
    }
    if (from != items.data())
        std::copy(from, from + count, items.data());
}

} // namespace

// ---------------------------------------------------------------------------
// TPmTextCollator

TPmTextCollator::TPmTextCollator() : FCollator(QLocale())
{
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
    FFolding = FCollator.locale().language() == QLocale::C;
}

int TPmTextCollator::Compare(const QString& a, const QString& b) const
{
    const int result = FFolding ? a.toCaseFolded().compare(b.toCaseFolded()) : FCollator.compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int TPmTextCollator::Compare(QStringView a, QStringView b) const
{
    // Qt's case-insensitive comparison folds each unit as toCaseFolded does.
    const int result = FFolding ? a.compare(b, Qt::CaseInsensitive) : FCollator.compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Texts are gathered into units, texts known to compare equal, and only one
// sort key is made per unit: a key costs about three comparisons. Texts that
// differ in letter case alone usually compare equal, so a text new to the
// ranking is compared with the units of its case-folded form; the collator
// decides, since some locales tell such texts apart (Danish "aa" and "aA",
// Turkish "I" and "i"). Units whose keys are equal share a rank all the same.
// A text seen before finds its unit by its form and case mask when it is
// short ASCII, else by its exact text, so each distinct text is compared once.
TPmLargeVector<int32_t> TPmTextCollator::Rank(const TPmLargeVector<Variant>& texts) const
{
    const int count = int(texts.size());
    auto textAt = [&](int i) {
        const Variant& value = texts[size_t(i)];
        return value.IsNull() ? QStringView() : QStringView(value.StringRef());
    };
    struct TUnit
    {
        QStringView Text;
        int32_t Next;  // the next unit of the same folded form, or -1
    };
    constexpr int kMaxTries = 8;  // units of one folded form compared with a new text
    TPmLargeVector<TUnit> units;
    TPmLargeVector<QCollatorSortKey> keys;
    TPmLargeVector<QString> folded;  // the folding path's keys
    TFoldedForms formText;
    TPmLargeVector<int32_t> firstUnit;  // per folded form
    TIdTable forms;
    TCaseTable cased;
    TIdTable exact;  // texts that are not short ASCII
    TPmLargeVector<QStringView> exactText;
    TPmLargeVector<int32_t> exactUnit;

    auto unitOf = [&](int32_t form, QStringView text) {
        QString textFolded;
        int tries = 0;
        for (int32_t u = firstUnit[size_t(form)]; u >= 0 && tries < kMaxTries; u = units[size_t(u)].Next, ++tries) {
            const QStringView unitText = units[size_t(u)].Text;
            bool same;
            if (!FFolding) {
                same = FCollator.compare(unitText, text) == 0;
            } else if (IsAscii(unitText) && IsAscii(text)) {
                same = true;  // ASCII letters fold to lower case alone
            } else {
                if (textFolded.isNull())
                    textFolded = text.toString().toCaseFolded();
                same = textFolded == folded[size_t(u)];
            }
            if (same)
                return u;
        }
        const int32_t unit = int32_t(units.size());
        units.push_back({text, -1});
        if (firstUnit[size_t(form)] < 0) {
            firstUnit[size_t(form)] = unit;
        } else {
            TUnit& first = units[size_t(firstUnit[size_t(form)])];
            units.back().Next = first.Next;
            first.Next = unit;
        }
        if (FFolding)
            folded.push_back(textFolded.isNull() ? text.toString().toCaseFolded() : std::move(textFolded));
        else
            keys.push_back(FCollator.sortKey(QString::fromRawData(text.data(), text.size())));
        return unit;
    };

    // Each text's unit, turned into its rank at the end.
    TPmLargeVector<int32_t> ranks(static_cast<size_t>(std::max(count, 0)), 0);
    for (int i = 0; i < count; ++i) {
        const QStringView text = textAt(i);
        const TTextShape shape = ShapeOf(text);
        const int32_t form = forms.FindOrAdd(shape.FoldHash, [&](int32_t known) { return formText.Matches(known, text); });
        if (form == formText.Count()) {
            formText.Add(text);
            firstUnit.push_back(-1);
        }
        if (shape.Ascii) {
            ranks[size_t(i)] = cased.FindOrAdd(form, shape.CaseMask, [&] { return unitOf(form, text); });
            continue;
        }
        const int32_t id = exact.FindOrAdd(HashText(text), [&](int32_t known) { return exactText[size_t(known)] == text; });
        if (id == int32_t(exactText.size())) {
            exactText.push_back(text);
            exactUnit.push_back(unitOf(form, text));
        }
        ranks[size_t(i)] = exactUnit[size_t(id)];
    }

    const int unitCount = int(units.size());
    TPmLargeVector<int32_t> order(static_cast<size_t>(unitCount));
    std::iota(order.begin(), order.end(), 0);
    TPmLargeVector<int32_t> unitRanks(static_cast<size_t>(unitCount), 0);
    auto assign = [&](auto differ) {
        int32_t rank = 0;
        for (int i = 1; i < unitCount; ++i) {
            if (differ(order[size_t(i - 1)], order[size_t(i)]))
                ++rank;
            unitRanks[size_t(order[size_t(i)])] = rank;
        }
    };
    if (FFolding) {
        // Folded once per unit, then compared as plain code units.
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return folded[size_t(a)] < folded[size_t(b)]; });
        assign([&](int32_t a, int32_t b) { return folded[size_t(a)] != folded[size_t(b)]; });
    } else {
        // Comparing keys is a byte comparison, far cheaper than collating.
        std::sort(order.begin(), order.end(),
                  [&](int32_t a, int32_t b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
        assign([&](int32_t a, int32_t b) { return keys[size_t(a)].compare(keys[size_t(b)]) != 0; });
    }
    for (int32_t& rank : ranks)
        rank = unitRanks[size_t(rank)];
    return ranks;
}

// ---------------------------------------------------------------------------
// TPmSortColumn

namespace {

enum TSortKind : uint8_t { skNull, skInteger, skFloat, skText, skOther };

TSortKind SortKind(const Variant& value)
{
    switch (value.VType()) {
    case varNull: return skNull;
    case varBoolean:
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64: return skInteger;
    case varUInt64: return value.AsUInt64() > uint64_t(INT64_MAX) ? skFloat : skInteger;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: return skFloat;
    case varString:
    case varOleStr:
    case varUString: return skText;
    default: return skOther;
    }
}

// A value and its record, sorted together so the sort reads memory in order.
template <class T>
struct TKeyed
{
    T Value;
    int32_t Record;
};

// Ranks from first in the order of the sorted keys; equal values share a rank.
template <class T>
void AssignSortedRanks(const TPmLargeVector<TKeyed<T>>& keys, TPmLargeVector<int32_t>& ranks, int32_t first)
{
    int32_t rank = first;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i - 1].Value < keys[i].Value)
            ++rank;
        ranks[size_t(keys[i].Record)] = rank;
    }
}

template <class T>
void AssignRanks(TPmLargeVector<TKeyed<T>>& keys, TPmLargeVector<int32_t>& ranks, int32_t first)
{
    std::sort(keys.begin(), keys.end(), [](const TKeyed<T>& a, const TKeyed<T>& b) { return a.Value < b.Value; });
    AssignSortedRanks(keys, ranks, first);
}

// Unsigned keys rank by a radix sort on the bits in which they differ.
void AssignRanks(TPmLargeVector<TKeyed<uint64_t>>& keys, TPmLargeVector<int32_t>& ranks, int32_t first)
{
    if (keys.empty())
        return;
    uint64_t low = ~uint64_t(0), high = 0;
    for (const TKeyed<uint64_t>& key : keys) {
        low = std::min(low, key.Value);
        high = std::max(high, key.Value);
    }
    for (TKeyed<uint64_t>& key : keys)
        key.Value -= low;
    RadixSort(keys, 0, std::bit_width(high - low), [](const TKeyed<uint64_t>& key) { return key.Value; });
    AssignSortedRanks(keys, ranks, first);
}

// Unsigned images that order as the numbers do.
inline uint64_t OrderedBits(int64_t value)
{
    return uint64_t(value) ^ (uint64_t(1) << 63);
}

inline uint64_t OrderedBits(double value)
{
    if (value == 0)
        value = 0;  // -0 equals 0
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return bits & (uint64_t(1) << 63) ? ~bits : bits | (uint64_t(1) << 63);
}

inline int64_t IntegerValue(const Variant& value)
{
    return value.VType() == varBoolean ? int64_t(value.AsBoolean()) : value.AsInt64();
}

} // namespace

void TPmSortColumn::Reset(int count)
{
    Values.assign(size_t(std::max(count, 0)), Variant::Null());
    Ranks.clear();
}

bool TPmSortColumn::Rank(const TPmTextCollator& collator)
{
    bool texts = false, numbers = false;
    for (const Variant& value : Values) {
        switch (SortKind(value)) {
        case skText: texts = true; break;
        case skInteger:
        case skFloat: numbers = true; break;
        case skOther: return false;
        default: break;
        }
    }
    if (texts && numbers)
        return false;
    return texts ? RankTexts(collator) : RankNumbers();
}

bool TPmSortColumn::RankNumbers()
{
    const int count = int(Values.size());
    Ranks.assign(size_t(count), 0);  // nulls
    bool floats = false, integers = false;
    for (const Variant& value : Values) {
        const TSortKind kind = SortKind(value);
        floats = floats || kind == skFloat;
        integers = integers || kind == skInteger;
    }

    if (floats && !integers) {
        TPmLargeVector<TKeyed<uint64_t>> keys;
        keys.reserve(size_t(count));
        bool nan = false;
        for (int i = 0; i < count; ++i) {
            const Variant& value = Values[size_t(i)];
            if (value.IsNull())
                continue;
            const double number = value.AsDouble();
            if (std::isnan(number)) {
                Ranks[size_t(i)] = 1;
                nan = true;
            } else {
                keys.push_back({OrderedBits(number), i});
            }
        }
        AssignRanks(keys, Ranks, nan ? 2 : 1);
        return true;
    }

    if (!floats) {
        TPmLargeVector<TKeyed<uint64_t>> keys;
        keys.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const Variant& value = Values[size_t(i)];
            if (!value.IsNull())
                keys.push_back({OrderedBits(IntegerValue(value)), i});
        }
        AssignRanks(keys, Ranks, 1);
        return true;
    }

    // Floats mixed with integers: long double holds every 64-bit integer
    // exactly where the platform has it. NaN orders below every number.
    TPmLargeVector<TKeyed<long double>> keys;
    keys.reserve(size_t(count));
    bool nan = false;
    for (int i = 0; i < count; ++i) {
        const Variant& value = Values[size_t(i)];
        switch (SortKind(value)) {
        case skInteger:
            keys.push_back({(long double)IntegerValue(value), i});
            break;
        case skFloat: {
            const double number = value.AsDouble();
            if (std::isnan(number)) {
                Ranks[size_t(i)] = 1;
                nan = true;
            } else {
                keys.push_back({(long double)number, i});
            }
            break;
        }
        default: break;
        }
    }
    AssignRanks(keys, Ranks, nan ? 2 : 1);
    return true;
}

bool TPmSortColumn::RankTexts(const TPmTextCollator& collator)
{
    Ranks = collator.Rank(Values);
    return true;
}

// ---------------------------------------------------------------------------
// Sorting record numbers

void PmSortRecordsByKey(const TPmLargeVector<uint64_t>& keys, int keyBits, int32_t* items)
{
    const int count = int(keys.size());
    if (count == 0)
        return;
    const int recordBits = std::bit_width(uint32_t(count - 1));
    if (keyBits + recordBits <= 64) {
        // The record in the low bits: one 8-byte word a record.
        TPmLargeVector<uint64_t> packed(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            packed[size_t(i)] = (recordBits ? keys[size_t(i)] << recordBits : 0) | uint64_t(i);
        RadixSort(packed, recordBits, keyBits, [](uint64_t word) { return word; });
        const uint64_t recordMask = (uint64_t(1) << recordBits) - 1;
        for (int i = 0; i < count; ++i)
            items[i] = int32_t(packed[size_t(i)] & recordMask);
        return;
    }
    TPmLargeVector<TKeyed<uint64_t>> keyed(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keyed[size_t(i)] = {keys[size_t(i)], i};
    RadixSort(keyed, 0, keyBits, [](const TKeyed<uint64_t>& key) { return key.Value; });
    for (int i = 0; i < count; ++i)
        items[i] = keyed[size_t(i)].Record;
}

// ---------------------------------------------------------------------------
// PmMergeSort

void PmMergeSort(int32_t* items, int count, const std::function<bool(int32_t, int32_t)>& less)
{
    if (count < 2)
        return;
    const int run = 16;
    for (int start = 0; start < count; start += run) {
        const int end = std::min(start + run, count);
        for (int i = start + 1; i < end; ++i) {
            const int32_t value = items[i];
            int j = i;
            while (j > start && less(value, items[j - 1])) {
                items[j] = items[j - 1];
                --j;
            }
            items[j] = value;
        }
    }
    TPmLargeVector<int32_t> buffer(static_cast<size_t>(count));
    int32_t* from = items;
    int32_t* to = buffer.data();
    for (int width = run; width < count; width *= 2) {
        for (int left = 0; left < count; left += 2 * width) {
            const int middle = std::min(left + width, count);
            const int right = std::min(left + 2 * width, count);
            int i = left, j = middle, k = left;
            while (i < middle && j < right)
                to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
            while (i < middle)
                to[k++] = from[i++];
            while (j < right)
                to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + count, items);
}

} // namespace PmData
