// The grid's total rows: when the totals are computed, over which rows, and
// what a total cell shows.
//
// A computation is one pass over the dataset with the controls disabled and
// the grid's position kept: each visited record's values are read once and
// handed to every total that takes part. The pass always puts the cursor
// back, enables the controls and lowers the busy flag, also when a handler
// or the dataset raises. Selected-row totals visit only the selected
// bookmarks, never the whole dataset.

#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace PmGrids {

namespace {

// One total that takes part in a computation, with the "selected" option
// of its row kind (none for kinds that do not follow the selection).
struct TTotalPart
{
    TPmColumnTotalValue* Total;
    bool FollowsSelection;
};

}  // namespace

TPmGridTotals* TPmCustomDBGrid::Totals() const
{
    if (!FTotals)
        FTotals = std::make_unique<TPmGridTotals>(const_cast<TPmCustomDBGrid*>(this));
    return FTotals.get();
}

void TPmCustomDBGrid::DoTotalCalcValue(TPmColumnTotalValue* Total, TCalcPass Pass, Variant& Value)
{
    if (OnTotalCalcValue)
        OnTotalCalcValue(this, Total, Pass, Value);
}

void TPmCustomDBGrid::InvalidateTotals()
{
    if (FTotalOffset <= 0 || !HandleAllocated())
        return;
    for (int row = std::max(0, RowCount() - FTotalOffset); row < RowCount(); ++row)
        InvalidateRow(row);
}

// ---- the computation ----

void TPmCustomDBGrid::LoadTotals() { ComputeTotals(false); }

void TPmCustomDBGrid::CalcTotals(bool Selected)
{
    if (FInUpdateTotals)
        return;
    bool computed = false;
    {
        TFlagScope busy(FInUpdateTotals);
        computed = ComputeTotals(Selected);
    }
    // The rows that follow the selection show or hide with it.
    if (Selected)
        SetOptionsEx(FOptionsEx);
    // Only totals that were computed are news.
    if (computed)
        TotalsUpdated();
}

bool TPmCustomDBGrid::ComputeTotals(bool Selected)
{
    TDataSet* dataSet = FDataLink->Active() ? DataSet() : nullptr;
    if (dataSet && dataSet->State() != dsBrowse)
        return false;  // the grid asks again once the edit is posted
    TPmGridTotals* totals = Totals();
    if (!totals->CalcValues())
        return false;

    // Pass cpReset: which totals take part.
    const TPmGridOptionsEx options = FOptionsEx;
    const bool invisible = options.testFlag(dgCalcInvisibleRows);
    struct TKind
    {
        TPmGridOptionsEx Shown, FollowsSelection;
    };
    const TKind kinds[] = {{dgTotalHeader, dgTotalHeaderSelected},
                           {dgTotalValues, dgTotalValuesSelected},
                           {dgTotalFooter, dgTotalFooterSelected}};
    std::vector<TTotalPart> parts;
    std::vector<TPmColumnTotalValue*> captions;
    for (int c = 0; c < Columns()->Count(); ++c) {
        TPmColumn* column = Columns()->Columns(c);
        for (int k = 0; k < 3; ++k) {
            const TKind& kind = kinds[k];
            if (!(options & kind.Shown) && !invisible)
                continue;
            const bool follows = bool(options & kind.FollowsSelection);
            if (Selected && !follows)
                continue;
            auto visit = [&](TPmColumnTotalValue* total) {
                if (total->CalcTotal(cpReset, Selected))
                    parts.push_back({total, follows});
                else if (total->TotalResult() == trCaption)
                    captions.push_back(total);
            };
            if (k == 0)
                visit(column->TotalHeader());
            else if (k == 2)
                visit(column->TotalFooter());
            else
                for (int i = 0; i < column->TotalValues()->Count(); ++i)
                    visit(column->TotalValues()->Values(i));
        }
    }

    if (!parts.empty() && dataSet && !dataSet->IsEmpty()) {
        dataSet->CheckBrowseMode();
        TPmBookmarkList* selection = SelectedRows();
        selection->Refresh();
        TPmGridPositionScope position(this);
        const bool rowsSelected = selection->Count() > 0;
        const bool columnsOnly = Selected && totals->SelectedCols() && !totals->SelectedRows();
        const bool visitSelected = !columnsOnly
                                   && (Selected
                                       || (options.testFlag(dgCalcSelectedRows)
                                           && (!options.testFlag(dgCalcWholeDataSet) || rowsSelected)));
        const bool visitAll = !visitSelected
                              && (columnsOnly
                                  || (options.testFlag(dgCalcWholeDataSet)
                                      && (!options.testFlag(dgCalcSelectedRows) || !rowsSelected)));
        auto gather = [&](bool RowSelected) {
            bool accept = true;
            if (OnTotalCalcQuery)
                OnTotalCalcQuery(this, dataSet, accept);
            if (!accept)
                return;
            for (const TTotalPart& part : parts)
                if (Selected || !part.FollowsSelection || RowSelected)
                    part.Total->CalcTotal(cpCalcRec, Selected);
        };
        if (visitSelected) {
            for (int i = 0; i < selection->Count(); ++i) {
                dataSet->GotoBookmark(selection->Items(i));
                gather(true);
            }
        } else if (visitAll) {
            // Only the row kinds that follow the selection ask for the
            // row's state, so the search runs only when one does.
            const bool asks = !Selected && std::any_of(parts.begin(), parts.end(),
                                                       [](const TTotalPart& p) { return p.FollowsSelection; });
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
                gather(columnsOnly || (asks && rowsSelected && selection->CurrentRowSelected()));
        }
    }

    for (const TTotalPart& part : parts)
        part.Total->CalcTotal(cpFinal, Selected);
    for (TPmColumnTotalValue* caption : captions)
        caption->Column()->TotalChanged(caption);
    if (Selected)
        InvalidateGrid();
    return true;
}

// The selection settled: the totals learn it, and those that follow it
// are computed again.
void TPmCustomDBGrid::SelectionSettled()
{
    TPmGridTotals* totals = Totals();
    totals->SetSelected(SelectedRows()->Count() > 0, ColsSelection() && SelectedCols()->Count() > 0);
    const TPmGridOptionsEx options = FOptionsEx;
    if (!options.testFlag(dgAutoUpdateTotals) || !totals->CalcValues())
        return;
    if (!totals->Visible() && !(options & (dgCalcInvisibleRows | dgSelectedAutoHidden)))
        return;
    if (options.testFlag(dgCalcSelectedRows))
        CalcTotals(false);
    else if (options & (dgTotalHeaderSelected | dgTotalValuesSelected | dgTotalFooterSelected))
        CalcTotals(true);
    else
        InvalidateTotals();  // captions and formats may have a "|" half for the selection
}

// ---- what a total cell shows ----

QString TPmCustomDBGrid::GetTotalText(TPmColumn* Column, int Index, TTextKind Kind)
{
    TPmColumnTotal* total = Column ? Column->TotalRows(Index) : nullptr;
    if (!total || !total->Visible())
        return QString();
    QString text;
    if (dynamic_cast<TPmColumnTotalFields*>(total)) {
        // Every fields row shares one object: it reads the record of its row.
        TPmTotalDataLink* link = Totals()->DataLink();
        const int record = Index - FTotalHeader - FTotalValues;
        if (link->Active() && record >= 0 && record < link->RecordCount()) {
            const int saved = link->ActiveRecord();
            link->SetActiveRecord(record);
            try {
                text = total->DisplayText();
            } catch (...) {
                link->SetActiveRecord(saved);
                throw;
            }
            link->SetActiveRecord(saved);
        }
    } else {
        text = total->DisplayText();
    }
    if (OnTotalGetText)
        OnTotalGetText(this, Column, Index, text, Kind);
    return text;
}

}  // namespace PmGrids
