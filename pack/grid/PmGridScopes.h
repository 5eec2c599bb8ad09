#pragma once
// Brackets of the grid as scopes: each opens its bracket when made and
// closes it when the scope ends, on every exit path, so a raising handler
// or dataset never leaves the grid with a bracket open.

#include "pack/grid/PmGrids.h"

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
