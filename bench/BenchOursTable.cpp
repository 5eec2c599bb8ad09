/*
 * Sets up TPmTable contestants over a list of TRowItem objects that use the bench packet format.
 * MakeRowTable gives a closed table, FillTable puts one item per row into its list, and TableRows
 * copies the items back out as rows so they can be checked. The load contestant empties the table
 * before each run and compares what it loaded with the rows written. The save contestant fills and
 * opens the table once at setup and writes it on every run. For memory, a child process builds and
 * opens the filled table and returns its record count.
 */
#include "bench/BenchOursTable.h"

#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"
#include "bench/BenchRowItem.h"

#include "pack/data/PmList.h"

#include <QFile>
#include <stdexcept>

namespace Bench {

namespace {

const QString kTableKey = QStringLiteral("ours_pmtable");

// A closed table of TRowItem with the bench's packet format.
std::unique_ptr<PmList::TPmTable> MakeRowTable()
{
    auto table = std::make_unique<PmList::TPmTable>(nullptr, ClassOf<TRowItem>());
    UseBenchPacketFormat(*table);
    return table;
}

// Items made straight from the rows, as a program fills its own list before showing it.
template <class RowAt>
void FillTable(PmList::TPmTable& table, int count, RowAt rowAt)
{
    TObjectList* list = table.DataInstance();
    // Capacity is set to the final count, so the list does not grow while items are added.
    list->SetCapacity(count);
    for (int i = 0; i < count; ++i)
        list->Add(new TRowItem(rowAt(i)));
}

std::vector<Row> TableRows(PmList::TPmTable& table)
{
    std::vector<Row> rows;
    TObjectList* list = table.DataInstance();
    rows.reserve(std::size_t(list->Count()));
    for (TObject* item : *list)
        rows.push_back(static_cast<TRowItem*>(item)->ToRow());
    return rows;
}

} // namespace

Contestant OursTableLoad(Context& context)
{
    return GuardedOurs(kTableKey, "TPmTable, LoadFromFile", [&context](Contestant& ours) {
        std::shared_ptr<PmList::TPmTable> table = MakeRowTable();
        const QString file = context.PacketFile();
        // Closing, clearing the items and reopening makes each Run load into an empty table.
        ours.Prepare = [table] {
            table->Close();
            table->DataInstance()->Clear();
            table->Open();
        };
        ours.Run = [table, file] { table->LoadFromFile(file); };
        // The loaded items must checksum the same as the rows written; the answer is then
        // LoadSums, the shape the sqlite3 import reports.
        ours.Result = [table, &context] {
            const std::vector<Row> rows = TableRows(*table);
            RowChecksum loaded, written;
            for (const Row& row : rows)
                loaded.Add(row);
            for (const Row& row : context.Rows())
                written.Add(row);
            if (loaded.Result() != written.Result())
                throw std::runtime_error(QStringLiteral("%1 rows loaded differ from the %2 rows written")
                                             .arg(rows.size())
                                             .arg(context.Rows().size())
                                             .toStdString());
            return LoadSums(rows);
        };
    });
}

Contestant OursTableSave(Context& context)
{
    return GuardedOurs(kTableKey, "TPmTable, SaveToFile", [&context](Contestant& ours) {
        std::shared_ptr<PmList::TPmTable> table = MakeRowTable();
        const std::vector<Row>& rows = context.Rows();
        // The accessor returns a reference into the context's rows, so each item is made from the
        // row where it stands.
        FillTable(*table, int(rows.size()), [&rows](int i) -> const Row& { return rows[std::size_t(i)]; });
        table->Open();
        const QString file = context.WorkDir() + QStringLiteral("/pmtable-save.csv");
        // Removing the file before each Run keeps Result from checksumming an earlier run's
        // output.
        ours.Prepare = [file] { QFile::remove(file); };
        ours.Run = [table, file] { table->SaveToFile(file); };
        ours.Result = [file] { return PacketFileChecksum(file); };
    });
}

Contestant OursTableMemory(Context& context, long long baselineKiB)
{
    return MemoryChildContestant(context, kTableKey, QStringLiteral("TPmTable holding all rows"),
                                 QStringLiteral("pmtable"), Kind::Ours, baselineKiB);
}

int RunTableMemoryChild(int count)
{
    std::unique_ptr<PmList::TPmTable> table = MakeRowTable();
    const RowSource source(count);
    // The rows are built here in the child, so only this process holds them and the table.
    FillTable(*table, source.Count(), [&source](int i) { return source.At(i); });
    table->Open();
    // The table is opened and moved to its last record while all items are held, and its record
    // count becomes the child's rows figure.
    table->Last();
    return table->RecordCount();
}

} // namespace Bench
