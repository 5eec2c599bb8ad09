#include "pack/data/PmSortKeys.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace PmData {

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

std::vector<int32_t> TPmTextCollator::Rank(const std::vector<QString>& texts) const
{
    const int count = int(texts.size());
    std::vector<int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int32_t> ranks(count, 0);
    if (count == 0)
        return ranks;

    if (FFolding) {
        // Folded once per text, then compared as plain code units.
        std::vector<QString> folded;
        folded.reserve(count);
        for (const QString& text : texts)
            folded.push_back(text.toCaseFolded());
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return folded[a] < folded[b]; });
        int32_t rank = 0;
        for (int i = 1; i < count; ++i) {
            if (folded[order[i - 1]] != folded[order[i]])
                ++rank;
            ranks[order[i]] = rank;
        }
        return ranks;
    }

    // One collation key per distinct text: comparing keys is a byte
    // comparison, far cheaper than collating the texts at every step.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (const QString& text : texts)
        keys.push_back(FCollator.sortKey(text));
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return keys[a].compare(keys[b]) < 0; });
    int32_t rank = 0;
    for (int i = 1; i < count; ++i) {
        if (keys[order[i - 1]].compare(keys[order[i]]) != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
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

// Ranks from 1 in the order of the sorted keys; equal values share a rank.
template <class T>
void AssignRanks(std::vector<TKeyed<T>>& keys, std::vector<int32_t>& ranks, int32_t first)
{
    std::sort(keys.begin(), keys.end(), [](const TKeyed<T>& a, const TKeyed<T>& b) { return a.Value < b.Value; });
    int32_t rank = first;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i - 1].Value < keys[i].Value)
            ++rank;
        ranks[keys[i].Record] = rank;
    }
}

} // namespace

void TPmSortColumn::Reset(int count)
{
    Values.assign(std::max(count, 0), Variant::Null());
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
    Ranks.assign(count, 0);  // nulls
    bool floats = false, integers = false;
    for (const Variant& value : Values) {
        const TSortKind kind = SortKind(value);
        floats = floats || kind == skFloat;
        integers = integers || kind == skInteger;
    }

    if (floats && !integers) {
        std::vector<TKeyed<double>> keys;
        keys.reserve(count);
        bool nan = false;
        for (int i = 0; i < count; ++i) {
            const Variant& value = Values[i];
            if (value.IsNull())
                continue;
            const double number = value.AsDouble();
            if (std::isnan(number)) {
                Ranks[i] = 1;
                nan = true;
            } else {
                keys.push_back({number, i});
            }
        }
        AssignRanks(keys, Ranks, nan ? 2 : 1);
        return true;
    }

    if (!floats) {
        std::vector<TKeyed<int64_t>> keys;
        keys.reserve(count);
        for (int i = 0; i < count; ++i) {
            const Variant& value = Values[i];
            if (value.IsNull())
                continue;
            keys.push_back({value.VType() == varBoolean ? int64_t(value.AsBoolean()) : value.AsInt64(), i});
        }
        AssignRanks(keys, Ranks, 1);
        return true;
    }

    // Floats, possibly mixed with integers: long double holds every 64-bit
    // integer exactly where the platform has it. NaN orders below every number.
    std::vector<TKeyed<long double>> keys;
    keys.reserve(count);
    bool nan = false;
    for (int i = 0; i < count; ++i) {
        const Variant& value = Values[i];
        switch (SortKind(value)) {
        case skInteger:
            keys.push_back({(long double)(value.VType() == varBoolean ? int64_t(value.AsBoolean()) : value.AsInt64()), i});
            break;
        case skFloat: {
            const double number = value.AsDouble();
            if (std::isnan(number)) {
                Ranks[i] = 1;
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
    // Collate each distinct text once; a null text orders as the empty text.
    const int count = int(Values.size());
    std::vector<int32_t> ids(count);
    std::vector<QString> texts;
    QHash<QString, int32_t> index;
    static const QString empty;
    for (int i = 0; i < count; ++i) {
        const QString& text = Values[i].IsNull() ? empty : Values[i].StringRef();
        auto it = index.constFind(text);
        if (it == index.constEnd()) {
            it = index.insert(text, int32_t(texts.size()));
            texts.push_back(text);
        }
        ids[i] = it.value();
    }
    const std::vector<int32_t> textRanks = collator.Rank(texts);
    Ranks.resize(count);
    for (int i = 0; i < count; ++i)
        Ranks[i] = textRanks[ids[i]];
    return true;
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
    std::vector<int32_t> buffer(count);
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
