// Editing by typing: when the grid lets a key change the current cell.
//
// A key that would change the editor's text asks CanEditModify first. The
// answer comes from the whole chain that could refuse the write (dgEditing,
// the grid's ReadOnly, the link, the column, the field, the dataset), and a
// refusal is quiet: the key is dropped, no exception, the record stays in
// browse. A yes puts the record in edit before the key reaches the editor,
// so the editor already shows the record being edited and the key lands in
// it as typed, replacing the selected text. A change that reaches the grid
// without having asked (a paste from the editor's own menu) puts the record
// in edit keeping the editor's text (EditKeepingText).

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace PmGrids {

bool TPmCustomDBGrid::CanWriteColumn(TPmColumn* Column) const
{
    TField* field = Column ? Column->Field() : nullptr;
    if (FReadOnly || !DataLink()->Active() || DataLink()->ReadOnly() || !field || Column->ReadOnly()
        || !field->CanModify())
        return false;
    if (field->OnSetText)
        return true;
    switch (field->DataType()) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo:
    case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray:
    case ftReference: case ftDataSet: case ftWideMemo:
        return false;
    default:
        return true;
    }
}

bool TPmCustomDBGrid::CanEditWrite()
{
    return TCustomGrid::CanEditWrite() && CanWriteColumn(SelectedColumn());
}

bool TPmCustomDBGrid::CanEditModify()
{
    if (!CanEditWrite())
        return false;
    if (!DataLink()->Editing())
        DataLink()->Edit();
    return DataLink()->Editing();
}

bool TPmCustomDBGrid::EditKeepingText()
{
    if (DataLink()->Editing())
        return true;
    if (!CanEditWrite())
        return false;
    ++FKeepEditText;
    try {
        DataLink()->Edit();
    } catch (...) {
        --FKeepEditText;
        throw;
    }
    --FKeepEditText;
    return DataLink()->Editing();
}

}  // namespace PmGrids
