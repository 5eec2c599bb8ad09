// Our engine's contestants.
//
// ===== SLOTS FOR OURS ======================================================
//   ours_pmdata  (sort, filter, locate, walk): TPmData over the row vector
//   ours_pmdata  (load, save):                 packet file <-> TPmData over a vector
//   ours_pmtable (load, save, memory):         packet file <-> TPmTable (BenchOursTable.cpp)
// Packet contestants stay pending while a probe finds that SaveToFile writes nothing.
// ===========================================================================

#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"
#include "bench/BenchOursTable.h"

#include "pack/data/PmDataEvents.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QFile>
#include <stdexcept>

namespace Bench {

namespace {

// A contestant listed only with its key, title, side and the reason it does not run yet.
Contestant Pending(const char* key, const char* title, const char* why)
{
    Contestant slot;
    slot.Key = QString::fromLatin1(key);
    slot.Title = QString::fromLatin1(title);
    slot.Side = Kind::Ours;
    slot.Pending = QString::fromLatin1(why);
    return slot;
}

const char* const kNoPacketFiles = "waits for TPmCustomData::LoadFromFile and SaveToFile";

// Whether the engine writes packet files yet: one row saved to a scratch file.
bool PacketFilesReady(const QString& workDir)
{
    // The static makes the probe run once per process, on the first call; later calls reuse that
    // answer whatever directory they pass.
    static const bool ready = [&workDir] {
        const std::vector<Row> rows{RowSource(1).At(0)};
        const QString probe = workDir + QStringLiteral("/probe.csv");
        // Removing the file first keeps a leftover probe from an earlier run from counting as
        // written.
        QFile::remove(probe);
        try {
            std::unique_ptr<PmData::TPmData> dataSet = MakeRowDataSet(rows);
            dataSet->Open();
            dataSet->SaveToFile(probe);
        } catch (const std::exception&) {
        }
        // A save that threw, or wrote nothing, leaves the size at 0, so both read as not ready.
        const bool written = QFile(probe).size() > 0;
        QFile::remove(probe);
        return written;
    }();
    return ready;
}

Contestant Guard(const char* title, const std::function<void(Contestant&)>& setup)
{
    // Every contestant made here uses the key "ours_pmdata".
    return GuardedOurs(QStringLiteral("ours_pmdata"), title, setup);
}

// Every id from the first record to the last, in the dataset's order.
Answer WalkIds(PmData::TPmData& dataSet, TField* id)
{
    Answer ids;
    // Moves the dataset's cursor; an empty dataset gives an empty answer.
    dataSet.First();
    while (!dataSet.Eof()) {
        ids.push_back(id->AsInteger());
        dataSet.Next();
    }
    return ids;
}

// An open TPmData over the context's rows, shared by the contestant's closures.
struct OpenRows
{
    explicit OpenRows(const std::vector<Row>& rows) : DataSet(MakeRowDataSet(rows))
    {
        // The fields are found only after Open, so RowFields looks them up on the opened dataset.
        DataSet->Open();
        Fields = std::make_unique<RowFields>(*DataSet);
    }

    std::unique_ptr<PmData::TPmData> DataSet;
    std::unique_ptr<RowFields> Fields;
    // Written through volatile so the read of the shown value in Run cannot be dropped as unused.
    volatile long long Shown = 0;
};

} // namespace

Contestant GuardedOurs(const QString& key, const char* title, const std::function<void(Contestant&)>& setup)
{
    // Called twice so a failed contestant starts clean, without closures a partly run setup had
    // already set.
    auto ours = [&key, title] {
        Contestant contestant;
        contestant.Key = key;
        contestant.Title = QString::fromLatin1(title);
        contestant.Side = Kind::Ours;
        return contestant;
    };
    Contestant contestant = ours();
    try {
        setup(contestant);
    } catch (const std::exception& e) {
        Contestant failed = ours();
        const std::string message = e.what();
        // The failed contestant's Run rethrows the setup's message, so the failure surfaces when
        // the task runs it.
        failed.Run = [message] { throw std::runtime_error(message); };
        return failed;
    }
    return contestant;
}

Contestant OursSort(const std::vector<Row>& rows)
{
    return Guard("TPmData, IndexFieldNames \"Name;Amount DESC\"", [&rows](Contestant& ours) {
        auto state = std::make_shared<OpenRows>(rows);
        // Clearing the index returns to stored order, so every timed Run sorts from the same
        // starting point.
        ours.Prepare = [state] { state->DataSet->SetIndexFieldNames(QString()); };
        ours.Run = [state] {
            state->DataSet->SetIndexFieldNames(QStringLiteral("Name;Amount DESC"));
            // Reading the first record's Id after the index is set stands for a grid showing its
            // first row.
            state->Shown = state->Fields->Id->AsInteger();
        };
        // Walks the whole sorted order, so the answer checks the ordering and not only the first
        // row.
        ours.Result = [state] { return WalkIds(*state->DataSet, state->Fields->Id); };
    });
}

Contestant OursFilter(Context& context)
{
    return Guard("TPmData, OnFilterRecord + Filtered, First..Eof", [&context](Contestant& ours) {
        auto state = std::make_shared<OpenRows>(context.Rows());
        auto ids = std::make_shared<Answer>();
        const double threshold = context.Source().FilterThreshold();
        TField* amount = state->Fields->Amount;
        // Set once at setup; the test is strict, so a record whose Amount equals the threshold is
        // left out.
        state->DataSet->OnFilterRecord = [amount, threshold](TDataSet*, bool& accept) {
            accept = amount->AsFloat() < threshold;
        };
        // Filtered goes off and the ids are emptied so each Run turns the filter on from scratch
        // and collects a fresh list.
        ours.Prepare = [state, ids] {
            state->DataSet->SetFiltered(false);
            ids->clear();
        };
        ours.Run = [state, ids] {
            PmData::TPmData& dataSet = *state->DataSet;
            TField* id = state->Fields->Id;
            dataSet.SetFiltered(true);
            dataSet.First();
            while (!dataSet.Eof()) {
                ids->push_back(id->AsInteger());
                dataSet.Next();
            }
        };
        ours.Result = [ids] { return *ids; };
    });
}

Contestant OursLocate(Context& context)
{
    return Guard("TPmData, Locate loPartialKey + loCaseInsensitive", [&context](Contestant& ours) {
        auto state = std::make_shared<OpenRows>(context.Rows());
        auto found = std::make_shared<long long>(0);
        // The key is built once at setup so Run times only the search.
        const Variant key(context.Source().LocateKey());
        ours.Prepare = [state, found] {
            // Each search starts from the first record, and found goes back to 0, which stays the
            // answer when nothing matches.
            state->DataSet->First();
            *found = 0;
        };
        ours.Run = [state, found, key] {
            if (state->DataSet->Locate(QStringLiteral("Name"), key, loPartialKey | loCaseInsensitive))
                *found = state->Fields->Id->AsInteger();
        };
        ours.Result = [found] { return Answer{*found}; };
    });
}

Contestant OursWalk(Context& context)
{
    return Guard("TPmData, MoveBy(40) with a 40-record buffer ring", [&context](Contestant& ours) {
        // A grid's view of the dataset: a data source and a link with a window of 40 rows.
        struct GridRows : OpenRows
        {
            // The source and link are wired after OpenRows has opened the dataset, so the link
            // sees an open dataset with a 40-row window.
            explicit GridRows(const std::vector<Row>& rows) : OpenRows(rows)
            {
                Source.SetDataSet(DataSet.get());
                Link.SetDataSource(&Source);
                Link.SetBufferCount(40);
            }
            // The link is detached first, while the data source and the dataset are still alive.
            ~GridRows() { Link.SetDataSource(nullptr); }

            TDataSource Source;
            TDataLink Link;
            RowChecksum Sum;
        };
        auto state = std::make_shared<GridRows>(context.Rows());
        // Each Run starts at the first record with a zeroed checksum.
        ours.Prepare = [state] {
            state->Sum = RowChecksum();
            state->DataSet->First();
        };
        ours.Run = [state] {
            PmData::TPmData& dataSet = *state->DataSet;
            TDataLink& link = state->Link;
            // The cursor sits on the window's last row, so each MoveBy(40) shows 40 new rows;
            // a short last page overlaps the one before and only its new rows count.
            dataSet.MoveBy(link.BufferCount() - 1);
            int lastSeen = 0;
            do {
                // The active record is restored after the window is read so the next MoveBy counts
                // from the record the last one reached.
                const int active = link.ActiveRecord();
                for (int row = 0; row < link.RecordCount(); ++row) {
                    link.SetActiveRecord(row);
                    // RecNo only grows within a walk, so comparing it with the last counted record
                    // skips rows already summed on the page before.
                    if (dataSet.RecNo() > lastSeen) {
                        state->Fields->AddTo(state->Sum);
                        lastSeen = dataSet.RecNo();
                    }
                }
                link.SetActiveRecord(active);
            } while (dataSet.MoveBy(link.BufferCount()) != 0);
        };
        ours.Result = [state] { return state->Sum.Result(); };
    });
}

std::vector<Contestant> OursPacketLoad(Context& context)
{
    const char* const title = "TPmData over a vector, LoadFromFile";
    // Without packet files both our load contestants, the TPmTable one included, come back
    // pending.
    if (!PacketFilesReady(context.WorkDir()))
        return {Pending("ours_pmdata", title, kNoPacketFiles),
                Pending("ours_pmtable", "TPmTable, LoadFromFile", kNoPacketFiles)};
    return {Guard(title,
                  [&context](Contestant& ours) {
                      struct LoadRows
                      {
                          std::vector<Row> Rows;
                          std::unique_ptr<PmData::TPmData> DataSet;
                      };
                      // The vector and the dataset live in the same state, so the storing events'
                      // reference to Rows stays valid as long as the closures hold the state.
                      auto state = std::make_shared<LoadRows>();
                      state->DataSet = MakeStoringRowDataSet(state->Rows);
                      const QString file = context.PacketFile();
                      // Closing, emptying, releasing capacity and reopening makes each Run load
                      // into an empty vector, so its allocations are part of the time.
                      ours.Prepare = [state] {
                          state->DataSet->Close();
                          state->Rows.clear();
                          state->Rows.shrink_to_fit();
                          state->DataSet->Open();
                      };
                      ours.Run = [state, file] { state->DataSet->LoadFromFile(file); };
                      // The loaded rows must checksum the same as the rows written; the answer is
                      // then LoadSums, the same shape the sqlite3 import reports.
                      ours.Result = [state, &context] {
                          RowChecksum loaded, written;
                          for (const Row& row : state->Rows)
                              loaded.Add(row);
                          for (const Row& row : context.Rows())
                              written.Add(row);
                          if (loaded.Result() != written.Result())
                              throw std::runtime_error(QStringLiteral("%1 rows loaded differ from the %2 rows written")
                                                           .arg(state->Rows.size())
                                                           .arg(context.Rows().size())
                                                           .toStdString());
                          return LoadSums(state->Rows);
                      };
                  }),
            OursTableLoad(context)};
}

std::vector<Contestant> OursPacketSave(Context& context)
{
    const char* const title = "TPmData over a vector, SaveToFile";
    if (!PacketFilesReady(context.WorkDir()))
        return {Pending("ours_pmdata", title, kNoPacketFiles),
                Pending("ours_pmtable", "TPmTable, SaveToFile", kNoPacketFiles)};
    return {Guard(title,
                  [&context](Contestant& ours) {
                      auto state = std::make_shared<OpenRows>(context.Rows());
                      // A file of its own, apart from the TPmTable save's file.
                      const QString file = context.WorkDir() + QStringLiteral("/pmdata-save.csv");
                      // Removing the file before each Run keeps Result from checksumming an
                      // earlier run's output.
                      ours.Prepare = [file] { QFile::remove(file); };
                      ours.Run = [state, file] { state->DataSet->SaveToFile(file); };
                      ours.Result = [file] { return PacketFileChecksum(file); };
                  }),
            OursTableSave(context)};
}

Contestant OursMemory(Context& context, long long baselineKiB)
{
    // Only the TPmTable contestant is measured for memory.
    return OursTableMemory(context, baselineKiB);
}

int RunOursMemoryChild(const QString& kind, int count)
{
    // Only "pmtable" is known here; -1 makes RunMemoryChild report an unknown kind.
    if (kind == QLatin1String("pmtable"))
        return RunTableMemoryChild(count);
    return -1;
}

} // namespace Bench
