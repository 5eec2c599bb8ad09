// Windows of record texts for the item model.
//
// Contract: every read that moves the cursor runs inside one TReadScope,
// which disables the dataset's controls and, on every exit path, puts the
// cursor back on its record and the record back on its buffer row before
// enabling them again. A value that fails to read shows empty and is
// reported once per window to Application->HandleException; the rest of the
// window is still read, so a failing value costs one report, not one per
// paint.

#include "pack/models/PmItemRows.h"
#include "pack/models/PmItemModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdio>

namespace PmModels {

// ---- TPmItemModelLink ----

TPmItemModelLink::TPmItemModelLink(TPmItemModel* AModel) : FModel(AModel) {}

void TPmItemModelLink::ActiveChanged() { FModel->LinkActiveChanged(Active()); }

void TPmItemModelLink::CheckBrowseMode()
{
    if (!TPmItemRows::Reading())
        FModel->LinkCheckBrowseMode();
}

void TPmItemModelLink::DataSetChanged()
{
    if (!TPmItemRows::Reading())
        FModel->LinkDataSetChanged();
}

// The cursor moved: no record changed, the model's rows stay as they are.
void TPmItemModelLink::DataSetScrolled(int Distance)
{
    if (!TPmItemRows::Reading())
        FModel->LinkCheckBrowseMode();
}

void TPmItemModelLink::LayoutChanged()
{
    if (!TPmItemRows::Reading())
        FModel->LinkLayoutChanged();
}

void TPmItemModelLink::RecordChanged(TField* Field)
{
    if (!TPmItemRows::Reading())
        FModel->LinkRecordChanged(Field);
}

// ---- the read scope ----

// Disables the dataset's controls and remembers where the cursor stands; the
// destructor puts it back and enables the controls again.
class TReadScope
{
public:
    TReadScope(TDataSet* DataSet, TDataLink* Link) : FDataSet(DataSet), FLink(Link)
    {
        ++TPmItemRows::FReadingDepth;
        FDataSet->DisableControls();
        if (!FDataSet->IsEmpty()) {
            FBookmark = FDataSet->BookmarkAvailable() ? FDataSet->GetBookmark() : TBookmark();
            FRecNo = FDataSet->RecNo();
        }
        FActive = FLink->ActiveRecord();
    }

    ~TReadScope()
    {
        try {
            FLink->SetActiveRecord(FActive);
            if (!FBookmark.isEmpty())
                FDataSet->GotoBookmarkInPlace(FBookmark);
            else if (FRecNo > 0)
                FDataSet->SetRecNo(FRecNo);
        } catch (const Exception& E) {
            Application->HandleException(E);
        } catch (const std::exception& E) {
            Application->HandleException(Exception(QString::fromLocal8Bit(E.what())));
        }
        FDataSet->EnableControls();
        --TPmItemRows::FReadingDepth;
    }

    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

private:
    TDataSet* FDataSet;
    TDataLink* FLink;
    TBookmark FBookmark;
    int FRecNo = -1;
    int FActive = 0;
};

// ---- TPmItemRows ----

TPmItemRows::TPmItemRows(TPmItemModelLink* Link, int WindowSize) : FLink(Link), FWindowSize(WindowSize)
{
    FLink->SetBufferCount(FWindowSize);
}

void TPmItemRows::SetColumns(std::vector<TField*> Fields, std::vector<bool> Booleans)
{
    FFields = std::move(Fields);
    FBooleans = std::move(Booleans);
    Clear();
}

void TPmItemRows::SetWindowSize(int Value)
{
    FWindowSize = Value;
    FLink->SetBufferCount(Value);
    Clear();
}

void TPmItemRows::Clear()
{
    for (TWindow& window : FWindows) {
        window.Count = 0;
        window.Cells.clear();
    }
}

const TPmItemCell* TPmItemRows::Cell(int Row, int Column, int RowCount)
{
    if (Column < 0 || Column >= int(FFields.size()) || Row < 0 || Row >= RowCount)
        return nullptr;
    const size_t columns = FFields.size();
    for (TWindow& window : FWindows)
        if (Row >= window.First && Row < window.First + window.Count) {
            window.Used = ++FClock;
            return &window.Cells[size_t(Row - window.First) * columns + size_t(Column)];
        }
    TWindow& window = ReadWindow(Row, RowCount);
    if (Row < window.First || Row >= window.First + window.Count)
        return nullptr;
    return &window.Cells[size_t(Row - window.First) * columns + size_t(Column)];
}

TPmItemRows::TWindow& TPmItemRows::ReadWindow(int Row, int RowCount)
{
    TWindow& window = FWindows[0].Used <= FWindows[1].Used ? FWindows[0] : FWindows[1];
    window.Count = 0;
    window.Cells.clear();
    window.Used = ++FClock;
    TDataSet* dataSet = FLink->DataSet();
    if (!FLink->Active() || dataSet->IsEmpty())
        return window;
    if (dataSet->State() != dsBrowse || FInPlace) {
        // An edit or insert is under way: moving would post or cancel it, so
        // only the buffered rows are read, where they stand.
        ReadBuffersInPlace(window);
        return window;
    }
    EnsureWidestLink();
    // Most of the window below Row: views read on downwards.
    const int first = std::max(0, Row - FWindowSize / 8);
    const int centre = std::min(first + (FWindowSize - 1) / 2, RowCount - 1);
    TReadScope scope(dataSet, FLink);
    const bool moved = MoveTo(centre);
    if (moved)
        ReadBuffers(window, centre);
    if (Row < window.First || Row >= window.First + window.Count) {
        // A record the dataset could not reach shows empty until it changes,
        // rather than being sought again at every paint.
        window.First = Row;
        window.Count = 1;
        window.Cells.assign(FFields.size(), TPmItemCell());
    }
    return window;
}

void TPmItemRows::ReadBuffers(TWindow& Window, int Active)
{
    const int active = FLink->ActiveRecord();
    const int count = FLink->RecordCount();
    const size_t columns = FFields.size();
    Window.First = Active - active;
    Window.Count = count;
    Window.Cells.assign(size_t(count) * columns, TPmItemCell());
    bool reported = false;
    for (int v = 0; v < count; ++v) {
        FLink->SetActiveRecord(v);
        ReadRow(&Window.Cells[size_t(v) * columns], reported);
    }
    FLink->SetActiveRecord(active);
    // Rows before the first record the link holds are not part of the window.
    if (Window.First < 0) {
        const int drop = -Window.First;
        Window.Cells.erase(Window.Cells.begin(), Window.Cells.begin() + ptrdiff_t(size_t(drop) * columns));
        Window.First = 0;
        Window.Count -= drop;
    }
}

void TPmItemRows::ReadBuffersInPlace(TWindow& Window)
{
    // Each buffer by its own record number: an inserted record has none and
    // is not a row yet.
    TDataSet* dataSet = FLink->DataSet();
    if (!Numbered())
        return;
    const int active = FLink->ActiveRecord();
    std::vector<std::pair<int, int>> rows;
    for (int v = 0; v < FLink->RecordCount(); ++v) {
        FLink->SetActiveRecord(v);
        const int recNo = dataSet->RecNo();
        if (recNo > 0)
            rows.emplace_back(v, recNo - 1);
    }
    FLink->SetActiveRecord(active);
    if (rows.empty())
        return;
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end(),
                                                 [](const auto& A, const auto& B) { return A.second < B.second; });
    const size_t columns = FFields.size();
    Window.First = low->second;
    Window.Count = high->second - low->second + 1;
    Window.Cells.assign(size_t(Window.Count) * columns, TPmItemCell());
    bool reported = false;
    for (const auto& [v, row] : rows) {
        FLink->SetActiveRecord(v);
        ReadRow(&Window.Cells[size_t(row - Window.First) * columns], reported);
    }
    FLink->SetActiveRecord(active);
}

void TPmItemRows::ReadRow(TPmItemCell* Cells, bool& Reported)
{
    for (size_t c = 0; c < FFields.size(); ++c) {
        TField* field = FFields[c];
        if (!field)
            continue;
        try {
            Cells[c].Text = field->DisplayText();
            if (FBooleans[c] && !field->IsNull())
                Cells[c].Check = field->AsBoolean() ? 1 : 0;
        } catch (const Exception& E) {
            if (!Reported)
                Application->HandleException(E);
            Reported = true;
        }
    }
}

bool TPmItemRows::Numbered() const
{
    // A filtered dataset numbers its records before the filter skips them.
    TDataSet* dataSet = FLink->DataSet();
    return dataSet->IsSequenced() && !dataSet->Filtered() && dataSet->RecordCount() >= 0;
}

bool TPmItemRows::MoveTo(int Row)
{
    TDataSet* dataSet = FLink->DataSet();
    if (Numbered() && dataSet->RecNo() > 0) {
        dataSet->SetRecNo(Row + 1);
        if (dataSet->RecNo() == Row + 1)
            return true;
    }
    // Without record numbers: from the first record.
    dataSet->First();
    return dataSet->MoveBy(Row) == Row;
}

bool TPmItemRows::Visit(int Row, int RowCount, const std::function<void()>& Read)
{
    TDataSet* dataSet = FLink->DataSet();
    if (!FLink->Active() || Row < 0 || Row >= RowCount || dataSet->IsEmpty())
        return false;
    if (dataSet->State() != dsBrowse) {
        const int current = Numbered() ? dataSet->RecNo() - 1 : -1;
        const int active = FLink->ActiveRecord();
        const int v = Row - current + active;
        if (current < 0 || v < 0 || v >= FLink->RecordCount())
            return false;
        FLink->SetActiveRecord(v);
        try {
            Read();
        } catch (...) {
            FLink->SetActiveRecord(active);
            throw;
        }
        FLink->SetActiveRecord(active);
        return true;
    }
    TReadScope scope(dataSet, FLink);
    if (!MoveTo(Row))
        return false;
    Read();
    return true;
}

int TPmItemRows::CountRecords()
{
    TDataSet* dataSet = FLink->DataSet();
    if (!FLink->Active())
        return 0;
    const int count = dataSet->RecordCount();
    if (Numbered())
        return std::max(count, 0);
    if (dataSet->State() != dsBrowse)
        return -1;
    TReadScope scope(dataSet, FLink);
    dataSet->First();
    int walked = 0;
    while (!dataSet->Eof()) {
        ++walked;
        dataSet->Next();
    }
    return walked;
}

// The link's rows are the dataset's buffers only while no other link asks
// for more of them; a wider link makes this one as wide.
void TPmItemRows::EnsureWidestLink()
{
    TDataSet* dataSet = FLink->DataSet();
    int widest = FWindowSize;
    for (int s = 0; s < dataSet->DataSourceCount(); ++s) {
        TDataSource* source = dataSet->DataSources(s);
        for (int l = 0; l < source->DataLinkCount(); ++l)
            widest = std::max(widest, source->DataLinks(l)->BufferCount());
    }
    if (widest > FLink->BufferCount())
        FLink->SetBufferCount(widest);
}

} // namespace PmModels
