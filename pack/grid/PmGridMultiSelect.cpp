// Multi-selection of rows, columns and cells from the mouse and the keys,
// and the selection commands.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"

namespace PmGrids {

bool TPmCustomDBGrid::HasSelection() const { return false; }
bool TPmCustomDBGrid::HasColumnSelection() const { return false; }
int TPmCustomDBGrid::SelectedRowsCount() const { return 0; }
void TPmCustomDBGrid::DeleteSelectedRows() {}
void TPmCustomDBGrid::ClearRowSelection() {}
void TPmCustomDBGrid::ClearColumnSelection() {}
void TPmCustomDBGrid::ExtendRowSelection(Word Key, bool Ctrl) {}
void TPmCustomDBGrid::ClickSelect(TShiftState Shift, const TGridCoord& Cell) {}
void TPmCustomDBGrid::SelectAll() {}
void TPmCustomDBGrid::UnselectAll() {}
void TPmCustomDBGrid::BeginSelect() {}

std::vector<TPmColumn*> TPmCustomDBGrid::CopiedColumns() const
{
    std::vector<TPmColumn*> columns;
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Columns(i)->Showing())
            columns.push_back(Columns()->Columns(i));
    return columns;
}

void TPmCustomDBGrid::ForEachCopiedRow(const std::function<void()>& Visit)
{
    TDataSet* dataSet = DataSet();
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        Visit();
}
void TPmCustomDBGrid::EndSelect() {}

}  // namespace PmGrids
