// Our engine's contestants.
//
// ===== SLOTS FOR OURS ======================================================
// Each factory below is a slot. Until the part of the engine it measures exists,
// it returns a pending contestant whose text says what it will measure.
//   ours_pmdata  (sort, filter, locate, walk): TPmData over the row vector
//   ours_pmdata  (load, save):                 packet file <-> TPmData over a vector
//   ours_pmtable (load, save, memory):         packet file <-> TPmTable
// ===========================================================================

#include "bench/BenchOurs.h"

namespace Bench {

namespace {

Contestant Pending(const char* key, const char* title, const char* why)
{
    Contestant slot;
    slot.Key = QString::fromLatin1(key);
    slot.Title = QString::fromLatin1(title);
    slot.Side = Kind::Ours;
    slot.Pending = QString::fromLatin1(why);
    return slot;
}

const char* const kNoPmData = "waits for PmData::TPmData";
const char* const kNoPacket = "waits for packet loading and saving";
const char* const kNoPmTable = "waits for TPmTable";

} // namespace

Contestant OursSort(Context&)
{
    return Pending("ours_pmdata", "TPmData, IndexFieldNames \"Name;Amount DESC\"", kNoPmData);
}

Contestant OursFilter(Context&)
{
    return Pending("ours_pmdata", "TPmData, OnFilterRecord + Filtered, First..Eof", kNoPmData);
}

Contestant OursLocate(Context&)
{
    return Pending("ours_pmdata", "TPmData, Locate loPartialKey + loCaseInsensitive", kNoPmData);
}

Contestant OursWalk(Context&)
{
    return Pending("ours_pmdata", "TPmData, MoveBy(40) with a 40-record buffer ring", kNoPmData);
}

std::vector<Contestant> OursPacketLoad(Context&)
{
    return {Pending("ours_pmdata", "TPmData over a vector, LoadFromFile", kNoPacket),
            Pending("ours_pmtable", "TPmTable, LoadFromFile", kNoPmTable)};
}

std::vector<Contestant> OursPacketSave(Context&)
{
    return {Pending("ours_pmdata", "TPmData over a vector, SaveToFile", kNoPacket),
            Pending("ours_pmtable", "TPmTable, SaveToFile", kNoPmTable)};
}

Contestant OursMemory(Context&, long long)
{
    return Pending("ours_pmtable", "TPmTable holding all rows", kNoPmTable);
}

int RunOursMemoryChild(const QString&, int)
{
    return -1;
}

} // namespace Bench
