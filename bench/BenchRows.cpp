/*
 * Generates the bench rows deterministically. Each row's generator state is seeded from its index
 * and the run seed, and two SplitMix draws pick its words, their case, date, quantity and code.
 * The amount comes instead from a stride permutation of 1..N cents, so all amounts differ. One
 * index, the needle, takes a word outside the list. The search key, filter threshold and packet
 * text follow from these same rules.
 */
#include "bench/BenchRows.h"

#include <numeric>

namespace Bench {

namespace {

// Plain words of letters only: a locale-aware collation and SQLite's NOCASE order
// them alike, so every contestant can be held to the same answer.
const char* const kWords[] = {
    "amber", "anchor", "apple", "arrow", "aspen", "autumn", "badger", "bamboo", "basil",
    "beacon", "birch", "bison", "blossom", "boulder", "bramble", "breeze", "bronze", "brook",
    "cactus", "canyon", "cedar", "chalk", "cherry", "cinder", "clover", "cobalt", "comet",
    "copper", "coral", "cotton", "crane", "crystal", "cypress", "dahlia", "delta", "desert",
    "dune", "eagle", "ember", "falcon", "fern", "fjord", "flint", "forest", "fox", "frost",
    "garnet", "glacier", "granite", "harbor", "hazel", "heron", "hickory", "holly", "honey",
    "horizon", "iris", "ivory", "jade", "jasmine", "juniper", "kelp", "kestrel", "lagoon",
    "lark", "laurel", "lava", "lemon", "lilac", "linen", "lotus", "lynx", "magnolia", "maple",
    "marble", "meadow", "mesa", "mint", "mist", "moss", "nectar", "nutmeg", "oak", "oasis",
    "obsidian", "ocean", "olive", "onyx", "orchid", "osprey", "otter", "pearl", "pebble",
    "pepper", "pine", "plum", "poppy", "prairie", "quartz", "quill", "rain", "raven", "reed",
    "ridge", "river", "robin", "saffron", "sage", "salmon", "sand", "sapphire", "scarlet",
    "shadow", "sierra", "silver", "slate", "sparrow", "spruce", "storm", "summit", "swan",
    "thistle", "thunder", "tide", "timber", "topaz", "tulip", "tundra", "umber", "valley",
    "velvet", "violet", "walnut", "willow", "wind", "winter", "wren", "yarrow", "zephyr",
    "zinc",
};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
const char* const kNeedleWord = "quokka";

// Advances the state by a fixed increment and scrambles the result, so successive calls give
// separate 64-bit draws.
std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QString MixCase(const char* word, unsigned pattern)
{
    QString text = QString::fromLatin1(word);
    // The low two bits choose the case. 0 leaves the word as is, 1 capitalises the first letter, 2
    // makes it all upper case, and 3 raises every second letter from index 1: "amber" becomes
    // "aMbEr".
    switch (pattern & 3) {
    case 0:
        break;
    case 1:
        text[0] = text[0].toUpper();
        break;
    case 2:
        text = text.toUpper();
        break;
    default:
        for (qsizetype i = 1; i < text.size(); i += 2)
            text[i] = text[i].toUpper();
        break;
    }
    return text;
}

} // namespace

// A count below 1 becomes 1.
RowSource::RowSource(int count, std::uint64_t seed) : FCount(count < 1 ? 1 : count), FSeed(seed)
{
    // A stride coprime to N near N times the golden ratio scatters the amounts.
    FStride = std::uint64_t(FCount * 0.6180339887) | 1;
    // The stride starts odd and grows in steps of 2. Coprime to N, i * stride mod N visits each of
    // 0..N-1 once. For N = 10: 10 * 0.618 gives 6, | 1 gives 7, and gcd(7, 10) is 1.
    while (std::gcd(FStride, std::uint64_t(FCount)) != 1)
        FStride += 2;
    // For N = 1000 the needle is index 989. For N = 1 it is 0.
    FNeedle = FCount - FCount / 100 - 1;
    if (FNeedle < 0)
        FNeedle = 0;
}

Row RowSource::At(int index) const
{
    // Each index has its own starting state, so any row can be made alone and in any order.
    std::uint64_t state = FSeed ^ (std::uint64_t(index) * 0xD1B54A32D192ED03ull);
    const std::uint64_t a = SplitMix(state);
    const std::uint64_t b = SplitMix(state);

    Row row;
    row.Id = index + 1;
    const char* first = index == FNeedle ? kNeedleWord : kWords[a % kWordCount];
    const char* second = kWords[(a >> 16) % kWordCount];
    // Different bit ranges of the first draw pick the two words and their two case patterns.
    row.Name = MixCase(first, unsigned(a >> 40)) + QLatin1Char(' ') + MixCase(second, unsigned(a >> 42));
    // Each of 1..N cents occurs exactly once. For N = 10, stride 7 and i = 0: 7919 mod 10 is 9,
    // giving 10 cents, an amount of 0.10.
    const std::uint64_t cents = (std::uint64_t(index) * FStride + 7919) % std::uint64_t(FCount) + 1;
    row.Amount = double(cents) / 100.0;
    // Dates fall in the 9000 days from 2000-01-01 onward.
    row.Date = QDate(2000, 1, 1).addDays(qint64(b % 9000));
    row.Quantity = int((b >> 16) % 1000);
    // Two letters and a dash, then a number from 1000 to 9999.
    const char code[] = {char('A' + (b >> 26) % 26), char('A' + (b >> 31) % 26), '-', 0};
    row.Code = QString::fromLatin1(code) + QString::number(1000 + (b >> 36) % 9000);
    return row;
}

std::vector<Row> RowSource::All() const
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(FCount));
    for (int i = 0; i < FCount; ++i)
        rows.push_back(At(i));
    return rows;
}

QString RowSource::LocateKey() const
{
    // The needle's first word in a case of its own and the start of its second word.
    const QString name = At(FNeedle).Name;
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    // The key is "qUoKkA " followed by the first two letters of the second word in lower case. A
    // name "QUOKKA Maple" gives "qUoKkA ma", which only a case-insensitive search matches.
    return QStringLiteral("qUoKkA ") + name.mid(space + 1, 2).toLower();
}

double RowSource::FilterThreshold() const
{
    // Amounts are 1..N cents, so the amounts below (F + 0.5) / 100 are exactly cents 1..F, with F
    // = N / 10. For N = 1000 the threshold is 1.005, which keeps 0.01 through 1.00.
    return (double(FilterCount()) + 0.5) / 100.0;
}

QByteArray RowSource::PacketHeader()
{
    return ColumnNames().join(QLatin1Char(',')).toLatin1();
}

QByteArray RowSource::PacketLine(const Row& row)
{
    QByteArray line;
    line.reserve(64);
    line += QByteArray::number(row.Id);
    line += ',';
    line += row.Name.toLatin1();
    line += ',';
    // Fifteen significant digits print whole-cent amounts such as 12.34 exactly.
    line += QByteArray::number(row.Amount, 'g', 15);
    line += ',';
    line += row.Date.toString(Qt::ISODate).toLatin1();
    line += ',';
    line += QByteArray::number(row.Quantity);
    line += ',';
    line += row.Code.toLatin1();
    return line;
}

} // namespace Bench
