#pragma once
// Brackets of the grid as scopes: each opens its bracket when made and
// closes it when the scope ends, on every exit path, so a raising handler
// or dataset never leaves the grid with a bracket open.

#include "pack/grid/PmDataSetScopes.h"
#include "pack/grid/PmGrids.h"

#include <exception>

namespace PmGrids {

// The selection bracket: the outermost close notifies a changed selection.
class TPmGridSelectScope
{
public:
    explicit TPmGridSelectScope(TPmCustomDBGrid* Grid) : FGrid(Grid) { FGrid->BeginSelect(); }
    ~TPmGridSelectScope() { FGrid->EndSelect(); }
    TPmGridSelectScope(const TPmGridSelectScope&) = delete;
    TPmGridSelectScope& operator=(const TPmGridSelectScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
};

// The order bracket; nothing without a grid. Closing the outermost bracket
// carries the order to the dataset, which may refuse it: that error must
// reach whoever changed the markers, so the destructor may throw, except
// while another error is already unwinding (that one goes on, and the
// bracket still closes).
class TPmGridOrderScope
{
public:
    explicit TPmGridOrderScope(TPmCustomDBGrid* Grid) : FGrid(Grid), FUnwinding(std::uncaught_exceptions())
    {
        if (FGrid)
            FGrid->BeginOrderUpdate();
    }
    ~TPmGridOrderScope() noexcept(false)
    {
        if (!FGrid)
            return;
        if (std::uncaught_exceptions() == FUnwinding) {
            FGrid->EndOrderUpdate();
            return;
        }
        try {
            FGrid->EndOrderUpdate();
        } catch (...) {
        }
    }
    TPmGridOrderScope(const TPmGridOrderScope&) = delete;
    TPmGridOrderScope& operator=(const TPmGridOrderScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
    int FUnwinding;
};

// Position tracking: the cursor goes back to its record and screen row.
class TPmGridPositionScope
{
public:
    explicit TPmGridPositionScope(TPmCustomDBGrid* Grid) : FGrid(Grid) { FGrid->DisablePosition(); }
    ~TPmGridPositionScope() { FGrid->EnablePosition(); }
    TPmGridPositionScope(const TPmGridPositionScope&) = delete;
    TPmGridPositionScope& operator=(const TPmGridPositionScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
};

// A link's active record moved to buffer row Record for a read.
class TPmLinkRecordScope
{
public:
    TPmLinkRecordScope(TDataLink* Link, int Record) : FLink(Link), FSaved(Link->ActiveRecord())
    {
        FLink->SetActiveRecord(Record);
    }
    ~TPmLinkRecordScope() { FLink->SetActiveRecord(FSaved); }
    TPmLinkRecordScope(const TPmLinkRecordScope&) = delete;
    TPmLinkRecordScope& operator=(const TPmLinkRecordScope&) = delete;

private:
    TDataLink* FLink;
    int FSaved;
};

}  // namespace PmGrids
