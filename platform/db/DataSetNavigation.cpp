// TDataSet: the record buffer ring, navigation, resynchronisation and
// bookmarks.
//
// Invariants: buffers 0 .. FRecordCount-1 hold consecutive records of the
// current order; FBuffers has FBufferCount + 1 entries, so FBuffers[FRecordCount]
// is always a free buffer to fetch into (TempBuffer). Fetching next appends
// (dropping the first buffer when the ring is full, which shifts every index
// down by one); fetching prior prepends (shifting every index up by one).
// deDataSetScroll carries the shift of the buffer indexes, so data links can
// keep their windows on the same records.

#include "platform/db/DataSet.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"

#include <algorithm>
#include <cstring>

using namespace DbConsts;

// ---- buffer ring ----

void TDataSet::ClearBuffers()
{
    // ClearBuffers only resets the counters; the buffers stay allocated. FCurrentRecord -1 means
    // no buffer matches the cursor.
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = true;
    FEOF = true;
}

void TDataSet::ActivateBuffers()
{
    FRecordCount = 1;
    FActiveRecord = 0;
    FCurrentRecord = 0;
    FBOF = false;
    FEOF = false;
}

// The buffer at CurIndex lands at NewIndex and the buffers in between shift one step toward
// CurIndex. For example, (0,3) turns [A,B,C,D] into [B,C,D,A], and (3,0) turns it into [D,A,B,C].
// Only the pointers move.
void TDataSet::MoveBuffer(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    auto first = FBuffers.begin();
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
}

void TDataSet::UpdateBufferCount()
{
    if (ComponentState().testFlag(csDestroying) || !IsCursorOpen())
        return;
    // The ring is as large as the largest window of any link on any data source, and never smaller
    // than 1.
    int most = 1;
    for (TDataSource* source : FDataSources)
        for (TDataLink* link : source->FDataLinks)
            most = std::max(most, link->FBufferCount);
    SetBufferCount(most);
}

void TDataSet::SetBufferCount(int Value)
{
    // A negative count becomes 0.
    if (Value < 0)
        Value = 0;
    if (Value == FBufferCount)
        return;
    auto adjustFirstRecord = [this](int delta) {
        if (delta == 0)
            return;
        for (TDataSource* source : FDataSources)
            for (TDataLink* link : source->FDataLinks)
                if (link->FActive)
                    link->FFirstRecord += delta;
    };
    if (Value < FBufferCount && FRecordCount > 0)
    {
        // Keep the active record and the start of every link's window: drop
        // records from the top only as far as all of them allow.
        int delta = FActiveRecord;
        for (TDataSource* source : FDataSources)
            for (TDataLink* link : source->FDataLinks)
                if (link->FActive && link->FFirstRecord < delta)
                    delta = link->FFirstRecord;
        delta = std::clamp(delta, 0, FRecordCount);
        if (delta > 0)
            std::rotate(FBuffers.begin(), FBuffers.begin() + delta, FBuffers.end());
        FActiveRecord -= delta;
        FCurrentRecord = FCurrentRecord < 0 ? -1 : FCurrentRecord - delta;
        FRecordCount = std::min(FRecordCount - delta, Value);
        // If the active row falls past the kept records, it moves to the last one. For example,
        // active row 6 with delta 0 and Value 2 becomes row 1.
        if (FActiveRecord > FRecordCount - 1)
            FActiveRecord = std::max(FRecordCount - 1, 0);
        if (FCurrentRecord < 0 || FCurrentRecord >= FRecordCount)
            FCurrentRecord = -1;
        adjustFirstRecord(-delta);
    }
    // Value records need Value + 1 buffers for the free fetch slot; a count of 0 keeps none.
    const size_t wanted = Value == 0 ? 0 : size_t(Value) + 1;
    // Buffers are freed from the back, where the rotation put the rows that were dropped.
    while (FBuffers.size() > wanted)
    {
        TRecordBuffer buffer = FBuffers.back();
        FBuffers.pop_back();
        FreeRecordBuffer(buffer);
    }
    try
    {
        while (FBuffers.size() < wanted)
        {
            FBuffers.reserve(wanted);
            FBuffers.push_back(AllocRecordBuffer());
        }
    }
    catch (...)
    {
        // If an allocation fails, the counts reflect only the buffers actually held before the
        // rethrow.
        FBufferCount = FBuffers.empty() ? 0 : int(FBuffers.size()) - 1;
        FRecordCount = std::min(FRecordCount, FBufferCount);
        throw;
    }
    FBufferCount = Value;
    if (FBufferCount > 0 && FInternalOpenComplete && IsCursorOpen())
    {
        // New rows are filled below first. If the data ends first, rows are filled above, and
        // every prepended record shifts each link's window start up by one.
        GetNextRecords();
        if (FRecordCount > 0 && FRecordCount < FBufferCount)
            adjustFirstRecord(GetPriorRecords());
    }
}

void TDataSet::SetCurrentRecord(int Index)
{
    if (FCurrentRecord == Index)
        return;
    // The buffer's bookmark flag picks how the cursor is placed: on the record itself, or at the
    // start or end of the data. A unidirectional dataset only records the index.
    if (!FIsUniDirectional)
    {
        TRecordBuffer buffer = FBuffers[Index];
        switch (GetBookmarkFlag(buffer))
        {
        case bfCurrent:
        case bfInserted:
            InternalSetToRecord(buffer);
            break;
        case bfBOF:
            InternalFirst();
            break;
        case bfEOF:
            InternalLast();
            break;
        }
    }
    FCurrentRecord = Index;
}

bool TDataSet::GetNextRecord()
{
    TGetMode mode = gmNext;
    if (FRecordCount > 0)
    {
        // The cursor is placed on the last buffered record before the next one is fetched into the
        // free buffer.
        SetCurrentRecord(FRecordCount - 1);
        // The record an insert stands before is still to be shown after it.
        if (FState == dsInsert && FCurrentRecord == FActiveRecord && GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
            mode = gmCurrent;
    }
    const bool ok = GetRecord(FBuffers[FRecordCount], mode, true) == grOK;
    if (ok)
    {
        // With a full ring, the first buffer is moved to the free slot and dropped, so the new
        // record stays at FRecordCount - 1. For example, [A,B,C,N] becomes [B,C,N,A]. The active
        // index is not changed here; MoveBy accounts for the shift.
        if (FRecordCount == 0)
            ActivateBuffers();
        else if (FRecordCount < FBufferCount)
            ++FRecordCount;
        else
            MoveBuffer(0, FRecordCount);
        FCurrentRecord = FRecordCount - 1;
    }
    else
        CursorPosChanged();
    return ok;
}

bool TDataSet::GetPriorRecord()
{
    if (FRecordCount > 0)
        SetCurrentRecord(0);
    const bool ok = GetRecord(FBuffers[FRecordCount], gmPrior, true) == grOK;
    if (ok)
    {
        if (FRecordCount == 0)
            ActivateBuffers();
        else
        {
            // The fetched record moves to the top. With a full ring the last record ends in the
            // free slot and drops out, and the active index is left to the caller.
            MoveBuffer(FRecordCount, 0);
            if (FRecordCount < FBufferCount)
            {
                // Nothing dropped: the active record keeps its record.
                ++FRecordCount;
                ++FActiveRecord;
            }
        }
        FCurrentRecord = 0;
    }
    else
        CursorPosChanged();
    return ok;
}

int TDataSet::GetNextRecords()
{
    // Fetches continue until the ring is full or a fetch fails; the count of records added is
    // returned.
    int count = 0;
    while (FRecordCount < FBufferCount && GetNextRecord())
        ++count;
    return count;
}

int TDataSet::GetPriorRecords()
{
    int count = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord())
        ++count;
    // This count equals the shift of every buffer index, which SetBufferCount passes on to the
    // links.
    return count;
}

// ---- navigation ----

void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    // CheckBrowseMode has already posted or cancelled any edit, so the ring can be rebuilt from
    // scratch.
    ClearBuffers();
    try
    {
        InternalFirst();
        GetNextRecord();
        GetNextRecords();
    }
    catch (...)
    {
        // BOF is set and the change is announced even if a fetch fails, so the links redraw
        // whatever was loaded.
        FBOF = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    FBOF = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try
    {
        InternalLast();
        GetPriorRecord();
        GetPriorRecords();
    }
    catch (...)
    {
        // As in First, EOF is set and the change announced on failure, so the links show what was
        // loaded.
        FEOF = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    FEOF = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
}

int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    int result = 0;
    DoBeforeScroll();
    // No move is tried forward at EOF or backward at BOF. A distance of 0 fires only the
    // before-scroll event, and the function returns 0.
    if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF))
    {
        FBOF = false;
        FEOF = false;
        int scrollCount = 0;
        try
        {
            while (Distance > 0)
            {
                if (FActiveRecord < FRecordCount - 1)
                    ++FActiveRecord;
                else
                {
                    // Whether the ring is full is read before the fetch, because a fetch into a
                    // full ring drops the first buffer and shifts every index down by one.
                    const bool full = FRecordCount == FBufferCount;
                    if (!GetNextRecord())
                    {
                        FEOF = true;
                        break;
                    }
                    // Example: 3 buffers holding [A,B,C] with active row 2. MoveBy(2) fetches D,
                    // giving [B,C,D], then E, giving [C,D,E]. The result is 2, the active row
                    // stays 2 and the scroll count is -2.
                    if (full)
                        --scrollCount;
                    FActiveRecord = FRecordCount - 1;
                }
                --Distance;
                ++result;
            }
            while (Distance < 0)
            {
                if (FActiveRecord > 0)
                    --FActiveRecord;
                else
                {
                    if (!GetPriorRecord())
                    {
                        FBOF = true;
                        break;
                    }
                    // A prior fetch always shifts every index up by one, full ring or not.
                    ++scrollCount;
                    FActiveRecord = 0;
                }
                ++Distance;
                --result;
            }
        }
        catch (...)
        {
            // The shift already done is reported even on failure, so the links stay on their
            // records.
            DataEvent(deDataSetScroll, scrollCount);
            throw;
        }
        DataEvent(deDataSetScroll, scrollCount);
        DoAfterScroll();
    }
    return result;
}

void TDataSet::Resync(TResyncMode Mode)
{
    // The fetch goes into the free buffer, so the records shown stay intact until a record is
    // found.
    TRecordBuffer temp = FBuffers[FRecordCount];
    if (Mode.testFlag(rmExact))
    {
        CursorPosChanged();
        if (GetRecord(temp, gmCurrent, true) != grOK)
            DatabaseError(QString::fromUtf8(SRecordNotFound), this);
    }
    else if (GetRecord(temp, gmCurrent, false) != grOK && GetRecord(temp, gmNext, false) != grOK
             && GetRecord(temp, gmPrior, false) != grOK)
    {
        // When no record is found at the current, next or prior position, the dataset is shown as
        // empty.
        ClearBuffers();
        DataEvent(deDataSetChange, 0);
        return;
    }
    // This is the number of records to keep above the resynced one. With rmCenter and 5 buffers it
    // is (5-1)/2 = 2; otherwise it is the old active row.
    int count = Mode.testFlag(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    // The found record becomes the only buffered record. Each prior fetch below raises
    // FActiveRecord, so the active row stays on it.
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    try
    {
        while (count > 0 && GetPriorRecord())
            --count;
        // Rows are filled below first, then above if the data ran out below.
        GetNextRecords();
        GetPriorRecords();
    }
    catch (...)
    {
        DataEvent(deDataSetChange, 0);
        throw;
    }
    DataEvent(deDataSetChange, 0);
}

void TDataSet::UpdateCursorPos()
{
    if (FRecordCount > 0)
        SetCurrentRecord(FActiveRecord);
}

void TDataSet::Refresh()
{
    // The before-refresh event fires before any pending edit is posted or cancelled.
    DoBeforeRefresh();
    CheckBrowseMode();
    UpdateCursorPos();
    InternalRefresh();
    Resync(TResyncMode());
    DoAfterRefresh();
}

// ---- bookmarks ----

bool TDataSet::BookmarkAvailable() const
{
    // An inserted record is flagged bfInserted, not bfCurrent, so it has no bookmark.
    return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty()
           && GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const
{
    TBookmark bookmark;
    if (BookmarkAvailable())
        GetBookmarkData(ActiveBuffer(), bookmark);
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& Value)
{
    // An empty bookmark does nothing and fires no events.
    if (Value.isEmpty())
        return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(Value);
    // rmExact raises SRecordNotFound when the record is gone; rmCenter puts it mid-window.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
}

void TDataSet::GotoBookmarkInPlace(const TBookmark& Value)
{
    if (Value.isEmpty())
        return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(Value);
    // Without rmCenter the resynced record keeps the old active row index.
    Resync(rmExact);
    DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const
{
    return false;
}

int TDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const
{
    // An empty bookmark sorts after any non-empty one, and two empty ones are equal.
    if (Bookmark1.isEmpty() || Bookmark2.isEmpty())
    {
        if (Bookmark1.isEmpty() && Bookmark2.isEmpty())
            return 0;
        return Bookmark1.isEmpty() ? 1 : -1;
    }
    // Bytes are compared over the shorter length first; on a tie the shorter bookmark comes first,
    // so "ab" against "abc" gives -1.
    const int n = std::min(Bookmark1.size(), Bookmark2.size());
    const int c = std::memcmp(Bookmark1.constData(), Bookmark2.constData(), size_t(n));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return Bookmark1.size() == Bookmark2.size() ? 0 : (Bookmark1.size() < Bookmark2.size() ? -1 : 1);
}

// ---- searching ----

bool TDataSet::FindRecord(bool Restart, bool GoForward)
{
    return false;
}

bool TDataSet::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    return false;
}

Variant TDataSet::Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields)
{
    return Variant::Null();
}
