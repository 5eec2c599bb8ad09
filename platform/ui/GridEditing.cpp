// TCustomGrid's editor bracket: when the in-place edit shows, what it holds,
// and where the text it edits goes.
//
// EditorMode is the wish to edit; the editor window shows only while
// CanEditShow agrees and the current cell is in view. The editor is filled
// from GetEditText once per cell (FInplaceCol / FInplaceRow record for which
// cell); every change of its text goes to SetEditText at once, and once more
// when it leaves the cell. InvalidateEditor makes it read the cell again.

#include "platform/ui/Grids.h"
#include "platform/ui/InplaceEdit.h"

#include <QWidget>

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditShow()
{
    return (FOptions & goEditing) && !(FOptions & goRowSelect) && FEditorMode &&
           !(ComponentState() & csDesigning) && RowCount() > FFixedRows && ColCount() > FFixedCols;
}

bool TCustomGrid::CanEditAcceptKey(QChar)
{
    return true;
}

bool TCustomGrid::CanEditWrite()
{
    return FOptions & goEditing;
}

bool TCustomGrid::CanEditModify()
{
    return CanEditWrite();
}

QString TCustomGrid::GetEditText(int, int)
{
    return QString();
}

void TCustomGrid::SetEditText(int, int, const QString&) {}

int TCustomGrid::GetEditLimit()
{
    return 0;
}

QString TCustomGrid::GetEditMask(int, int)
{
    return QString();
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    FEditorMode = true;
    UpdateEdit();
    if (!FInplaceEdit || !FInplaceEdit->Visible())
        FEditorMode = (FOptions & goAlwaysShowEditor) && CanEditShow();
}

void TCustomGrid::HideEditor()
{
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    if (!FInplaceEdit || !FInplaceEdit->Visible())
        return;
    FInplaceEdit->SelectAll();
    FInplaceEdit->TypeChar(Ch);
}

void TCustomGrid::InvalidateEditor()
{
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow()) {
        if (FInplaceEdit && FInplaceEdit->Visible())
            HideEdit();
        return;
    }
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
    }
    const bool wasFocused = Focused() || FInplaceEdit->Focused();
    if (FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y) {
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        FEditOriginal = FInplaceEdit->Text();
    }
    FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
    if (wasFocused && FInplaceEdit->Visible() && !FInplaceEdit->Focused())
        FInplaceEdit->SetFocus();
}

void TCustomGrid::HideEdit()
{
    if (!FInplaceEdit)
        return;
    UpdateText();
    FInplaceCol = -1;
    FInplaceRow = -1;
    const bool hadFocus = FInplaceEdit->Focused();
    if (FInplaceEdit->Visible()) {
        FInplaceEdit->Hide();
        InvalidateCell(FCurrent.X, FCurrent.Y);
    }
    if (hadFocus && CanFocus())
        SetFocus();
}

void TCustomGrid::UpdateText()
{
    if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0 && FInplaceEdit->Modified()) {
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
        FInplaceEdit->SetModified(false);
    }
}
