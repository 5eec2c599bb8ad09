// Keyboard input of the data-aware grid.
//
// Every vertical move goes through the dataset cursor, never through the
// generic grid's rows: Up and Down step one record (Down past the last one
// appends when the grid and the dataset allow inserting), Page Up and Page
// Down scroll a page, Ctrl+Home and Ctrl+End reach the ends of the dataset.
// Horizontal moves skip hidden columns; Tab wraps to the next (Shift: the
// previous) record at the row's ends and leaves the grid at the dataset's.
//
// Keys the grid does not handle here (F2, Enter, Escape inside the editor)
// go on to the generic grid. A handled key is set to 0.
//
// An unmodified new record is never posted by a key: Up on an appended one
// cancels it, and Down on one does not append another.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

namespace PmGrids {

QString TPmGridInputTexts::DeleteRecordQuestion = QStringLiteral("Delete record?");
QString TPmGridInputTexts::DeleteRecordsQuestion = QStringLiteral("Delete all selected records?");

namespace {

bool UnmodifiedInsert(TDataSet* DataSet, TPmGridDataLink* Link)
{
    return DataSet->State() == dsInsert && !DataSet->Modified() && !Link->IsModified();
}

}  // namespace

bool TPmCustomDBGrid::CanInsertRecords() const
{
    TDataSet* dataSet = DataSet();
    return FOptions.testFlag(dgEditing) && !FOptions.testFlag(dgAllowInsertOff) && !FReadOnly
           && !DataLink()->ReadOnly() && dataSet && dataSet->CanModify();
}

int TPmCustomDBGrid::FirstDataCol() const { return FIndicatorOffset + FFixedCols; }

void TPmCustomDBGrid::MoveToRecordEdge(bool Last)
{
    TDataSet* dataSet = DataSet();
    if (Last)
        dataSet->Last();
    else
        dataSet->First();
}

bool TPmCustomDBGrid::TabToNextCell(bool Forward)
{
    const int step = Forward ? 1 : -1;
    const int first = FirstDataCol();
    const int last = ColCount() - 1;
    if (last < first)
        return false;
    int col = Col();
    bool wrapped = false;
    for (int tries = 0; tries <= last - first; ++tries) {
        col += step;
        if (col > last) {
            col = first;
            wrapped = true;
        } else if (col < first) {
            col = last;
            wrapped = true;
        }
        if (TabStops(col) && ColWidths(col) + GridLineWidth() > 0) {
            // At the dataset's ends Tab leaves the grid.
            if (wrapped && DataSet()->MoveBy(step) == 0)
                return false;
            MoveCol(col, 0);
            return true;
        }
    }
    return false;
}

void TPmCustomDBGrid::DeleteRecords()
{
    TDataSet* dataSet = DataSet();
    if (FOptions.testFlag(dgAllowDeleteOff) || HasColumnSelection() || FReadOnly || DataLink()->ReadOnly()
        || !dataSet || dataSet->IsEmpty() || !dataSet->CanModify())
        return;
    const int selected = SelectedRowsCount();
    if (FOptions.testFlag(dgConfirmDelete)) {
        const QString& question =
            selected < 2 ? TPmGridInputTexts::DeleteRecordQuestion : TPmGridInputTexts::DeleteRecordsQuestion;
        if (MessageDlg(question, mtConfirmation, mbOKCancel, 0) != mrOk)
            return;
    }
    if (selected == 0) {
        dataSet->Delete();
        UpdateTreeView(true);
    } else {
        DeleteSelectedRows();
    }
}

void TPmCustomDBGrid::KeyDown(Word& Key, TShiftState Shift)
{
    FLastShiftState = Shift;
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || !CanGridAcceptKey(Key, Shift))
        return;
    if (!DataLink()->Active()) {
        NavigateKey(Key, Shift);
        return;
    }
    if (TreeKeyDown(Key, Shift)) {  // tree mode's expand and collapse keys (PmGridTree.cpp)
        Key = 0;
        return;
    }
    const bool ctrl = Shift.testFlag(ssCtrl);
    const bool shift = Shift.testFlag(ssShift);
    const bool alt = Shift.testFlag(ssAlt);
    const bool rowSelect = FOptions.testFlag(dgRowSelect);
    const bool rowScroll = rowSelect && FOptions.testFlag(dgRowScroll);
    const bool extended = FOptions.testFlag(dgMultiSelect) && FOptions.testFlag(dgExtendedSelect);
    TDataSet* dataSet = DataSet();
    TPmGridDataLink* link = DataLink();
    const Word key = Key;
    Key = 0;

    // Shift with a vertical key extends the row selection from its anchor.
    if (extended && shift && !alt
        && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT
            || (ctrl && (key == VK_HOME || key == VK_END)))) {
        ExtendRowSelection(key, ctrl);
        return;
    }
    if (GridFunctionKey(key, Shift))
        return;

    if (ctrl && !alt) {
        switch (key) {
        case VK_UP:
        case VK_PRIOR:
            MoveDataSetBy(-link->ActiveRecord());
            return;
        case VK_DOWN:
        case VK_NEXT:
            MoveDataSetBy(link->RecordCount() - 1 - link->ActiveRecord());
            return;
        case VK_HOME:
            MoveToRecordEdge(false);
            return;
        case VK_END:
            MoveToRecordEdge(true);
            return;
        case VK_LEFT:
            if (rowScroll)
                SetLeftCol(std::max(FirstDataCol(), LeftCol() - std::max(1, VisibleColCount())));
            else
                MoveCol(FirstDataCol(), 1);
            return;
        case VK_RIGHT:
            if (rowScroll)
                SetLeftCol(LeftCol() + std::max(1, VisibleColCount()));
            else
                MoveCol(ColCount() - 1, -1);
            return;
        case VK_INSERT:
        case 'C':
            if (extended)
                CopyToClipboard(shift);
            else
                Key = key;
            return;
        case VK_DELETE:
            if (!shift)
                DeleteRecords();
            return;
        case 'A':
            if (extended && !shift)
                SelectAll();
            else
                Key = key;
            return;
        case 'Z':
            if (extended && !shift)
                ClearSelection();
            else
                Key = key;
            return;
        case 'F':
            if (Search()->Active())
                ShowSearchPanel();
            else
                Key = key;
            return;
        default:
            break;
        }
    }

    switch (key) {
    case VK_TAB:
        if (alt || !FOptions.testFlag(dgTabs)) {
            Key = key;
            return;
        }
        ClearColumnSelection();
        if (!TabToNextCell(!shift))
            Key = key;  // leaves the grid
        return;
    case VK_ESCAPE:
        if (SearchPanelVisible() && !EditorMode() && !HasSelection()) {
            CloseSearchPanel();
            return;
        }
        if (EditorMode()) {
            Key = key;
            NavigateKey(Key, Shift);  // the editor's text goes back to the cell
        }
        link->Reset();
        ClearSelection();
        if (FOptions.testFlag(dgAlwaysShowEditor))
            InvalidateEditor();
        else
            HideEditor();
        Key = 0;
        return;
    case VK_PRIOR:
    case VK_NEXT:
        ClearRowSelection();
        GridModeScroll(key == VK_PRIOR ? -PageSize() : PageSize(), true);
        return;
    case VK_HOME:
    case VK_END: {
        const bool end = key == VK_END;
        if (rowScroll) {
            SetLeftCol(end ? ColCount() - 1 : FirstDataCol());
            return;
        }
        const int edge = end ? ColCount() - 1 : FirstDataCol();
        int col = edge;
        while (col >= FirstDataCol() && col < ColCount() && ColWidths(col) + GridLineWidth() <= 0)
            col += end ? -1 : 1;
        if (rowSelect || Col() == col) {
            ClearSelection();
            MoveToRecordEdge(end);
        } else {
            MoveCol(edge, end ? -1 : 1);
        }
        return;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = key == VK_RIGHT ? 1 : -1;
        if (rowScroll)
            SetLeftCol(std::max(FirstDataCol(), LeftCol() + step));
        else if (rowSelect)
            dataSet->MoveBy(step);
        else
            MoveCol(Col() + step, step);
        return;
    }
    case VK_UP:
        if (UnmodifiedInsert(dataSet, link) && (link->Eof() || link->ActiveRecord() == link->RecordCount() - 1))
            dataSet->Cancel();
        else
            dataSet->Prior();
        return;
    case VK_DOWN:
        if (UnmodifiedInsert(dataSet, link)) {
            // An empty new record at the end stays as it is; elsewhere it goes.
            if (!(link->Eof() || link->ActiveRecord() == link->RecordCount() - 1))
                dataSet->Cancel();
            return;
        }
        dataSet->Next();
        if (dataSet->Eof() && CanInsertRecords()) {
            PerformDelayed();
            dataSet->Append();
        }
        return;
    case VK_INSERT:
        if (!ctrl && !shift && CanInsertRecords()) {
            ClearSelection();
            PerformDelayed();
            dataSet->Insert();
        }
        return;
    default:
        Key = key;
        NavigateKey(Key, Shift);
        return;
    }
}

void TPmCustomDBGrid::KeyPress(QChar& Key)
{
    // Space toggles the check box of the current cell.
    if (Key == QChar(u' ') && DataLink()->Active() && !EditorMode()) {
        TPmColumn* column = SelectedColumn();
        if (column && column->CheckBox() && CanToggleCheckBox(column)) {
            TCustomControl::KeyPress(Key);
            if (Key.isNull())
                return;
            column->ToggleCheckBoxValue();
            Key = QChar();
            return;
        }
    }
    TCustomGrid::KeyPress(Key);
}

bool TPmCustomDBGrid::CanToggleCheckBox(TPmColumn* Column) const
{
    return Column->ShowEdit() && (!Column->Field() || FOptions.testFlag(dgEditing));
}

}  // namespace PmGrids
