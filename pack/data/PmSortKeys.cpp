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
    const int result = FFolding ? a.compare(b, Qt::CaseInsensitive) : FCollator.compare(a, b);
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
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return texts[a].compare(texts[b], Qt::CaseInsensitive) < 0;
        });
        int32_t rank = 0;
        for (int i = 1; i < count; ++i) {
            if (texts[order[i - 1]].compare(texts[order[i]], Qt::CaseInsensitive) != 0)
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

struct TNumberKey
{
    bool IsFloat;
    union {
        int64_t Integer;
        double Float;
    };
};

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
    Ranks.assign(count, 0);
    std::vector<TNumberKey> keys(count);
    std::vector<int32_t> order;
    order.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Variant& value = Values[i];
        switch (SortKind(value)) {
        case skInteger:
            keys[i].IsFloat = false;
            keys[i].Integer = value.VType() == varBoolean ? (value.AsBoolean() ? 1 : 0) : value.AsInt64();
            order.push_back(i);
            break;
        case skFloat:
            keys[i].IsFloat = true;
            keys[i].Float = value.AsDouble();
            order.push_back(i);
            break;
        default: break;
        }
    }

    // NaN orders below every number so that the order stays strict.
    auto less = [&keys](int32_t a, int32_t b) {
        const TNumberKey& ka = keys[a];
        const TNumberKey& kb = keys[b];
        if (!ka.IsFloat && !kb.IsFloat)
            return ka.Integer < kb.Integer;
        const bool nanA = ka.IsFloat && std::isnan(ka.Float);
        const bool nanB = kb.IsFloat && std::isnan(kb.Float);
        if (nanA || nanB)
            return nanA && !nanB;
        const long double va = ka.IsFloat ? (long double)ka.Float : (long double)ka.Integer;
        const long double vb = kb.IsFloat ? (long double)kb.Float : (long double)kb.Integer;
        return va < vb;
    };
    std::sort(order.begin(), order.end(), less);
    int32_t rank = 1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && less(order[i - 1], order[i]))
            ++rank;
        Ranks[order[i]] = rank;
    }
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
