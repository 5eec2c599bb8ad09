// TInplaceEdit: the grid's masked edit over the current cell.
//
// The grid owns every decision about the edit: it creates it (CreateEditor),
// fills it (UpdateContents reads the grid's GetEditText, GetEditMask and
// GetEditLimit), places and hides it (Move, Hide), and receives its text
// (SetEditText after every change). The edit only decides which keys are its
// own: a key that moves between cells goes to the grid's KeyDown, unless the
// caret still has somewhere to go inside the text.

#include "platform/ui/InplaceEdit.h"

#include <QWidget>

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner)
{
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetAutoSelect(false);  // the grid selects what it wants when it fills the edit
    SetVisible(false);
}

void TInplaceEdit::SetGrid(TCustomGrid* Value)
{
    FGrid = Value;
    SetParent(Value);
}

bool TInplaceEdit::Visible() const
{
    return TCustomMaskEdit::Visible();
}

void TInplaceEdit::Move(const TRect& Loc)
{
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    UpdateLoc(Loc);
    if (!Visible()) {
        SetVisible(true);
        Invalidate();
    }
}

void TInplaceEdit::UpdateLoc(const TRect& Loc)
{
    if (PosEqual(Loc))
        return;
    FCellRect = Loc;
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    BoundsChanged();
}

bool TInplaceEdit::PosEqual(const TRect& Rect) const
{
    return Visible() && Rect == FCellRect;
}

void TInplaceEdit::Hide()
{
    if (!Visible())
        return;
    SetVisible(false);
    FCellRect = TRect();
}

void TInplaceEdit::BoundsChanged() {}

void TInplaceEdit::UpdateContents()
{
    if (!FGrid)
        return;
    const int col = FGrid->Col(), row = FGrid->Row();
    // The mask first: the text is then read through it.
    FFilling = true;
    SetEditMask(FGrid->GetEditMask(col, row));
    SetMaxLength(FGrid->GetEditLimit());
    SetText(FGrid->GetEditText(col, row));
    FFilling = false;
    SetReadOnly(!FGrid->CanEditWrite());
    SetModified(false);
    SelectAll();
}

void TInplaceEdit::TypeChar(QChar Ch)
{
    KeyPress(Ch);
    if (Ch.isNull())
        return;
    SetSelText(QString(Ch));
    SetModified(true);
}

void TInplaceEdit::Restore(const QString& Text)
{
    FFilling = true;
    SetText(Text);
    FFilling = false;
    SetModified(false);
    SelectAll();
}

bool TInplaceEdit::EditCanModify()
{
    return FGrid && FGrid->CanEditModify();
}

void TInplaceEdit::Deselect()
{
    SetSelStart(Text().size());
    SetSelLength(0);
}

bool TInplaceEdit::CaretAtStart() const
{
    return SelStart() == 0 && SelLength() == 0;
}

bool TInplaceEdit::CaretAtEnd() const
{
    return SelStart() + SelLength() >= Text().size() && SelLength() == 0;
}

unsigned TInplaceEdit::DialogCode() const
{
    unsigned code = TCustomMaskEdit::DialogCode() | DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FGrid && (FGrid->Options() & goTabs))
        code |= DLGC_WANTTAB;
    return code;
}

void TInplaceEdit::SendToGrid(Word& Key, TShiftState Shift)
{
    if (FGrid)
        FGrid->KeyDown(Key, Shift);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == 0 || !FGrid)
        return;
    const bool plain = !(Shift & (ssShift | ssCtrl | ssAlt));
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
        SendToGrid(Key, Shift);
        break;
    case VK_LEFT:
    case VK_HOME:
        // Leaving the text to the left moves to the cell before.
        if (plain && CaretAtStart())
            SendToGrid(Key, Shift);
        break;
    case VK_RIGHT:
    case VK_END:
        if (plain && CaretAtEnd())
            SendToGrid(Key, Shift);
        break;
    case VK_TAB:
        if (!(Shift & ssAlt))
            SendToGrid(Key, Shift);
        break;
    case VK_INSERT:
    case VK_DELETE:
        if (Shift & ssCtrl)
            SendToGrid(Key, Shift);
        else if ((Key == VK_DELETE || (Shift & ssShift)) && !EditCanModify())
            Key = 0;  // Delete, Shift+Delete (cut) and Shift+Insert (paste) change the text
        break;
    case 'V':
    case 'X':
        if ((Shift & ssCtrl) && !EditCanModify())
            Key = 0;
        break;
    default:
        break;
    }
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    if (!FGrid) {
        TCustomMaskEdit::KeyPress(Key);
        return;
    }
    if (Key == QChar('\r') || Key == QChar('\n') || Key == QChar(27) || Key == QChar('\t')) {
        // Enter, Escape and Tab are the grid's.
        FGrid->KeyPress(Key);
        Key = QChar();
        return;
    }
    const bool editing = Key == QChar('\b') || Key.isPrint();
    if (editing && (!FGrid->CanEditAcceptKey(Key) || !EditCanModify())) {
        Key = QChar();
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyUp(Key, Shift);
    if (Key != 0 && FGrid)
        FGrid->KeyUp(Key, Shift);
}

void TInplaceEdit::DblClick()
{
    TCustomMaskEdit::DblClick();
    if (FGrid)
        FGrid->DblClick();
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos)
{
    // The wheel scrolls the grid, which moves the edit along.
    if (FGrid)
        return FGrid->DoMouseWheel(Shift, WheelDelta, MousePos);
    return TCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TInplaceEdit::Change()
{
    TCustomMaskEdit::Change();
    if (FGrid && !FFilling && Visible() && FGrid->FInplaceCol >= 0)
        FGrid->SetEditText(FGrid->FInplaceCol, FGrid->FInplaceRow, Text());
}
