// The masked edit: the mask becomes the line edit's input mask, so typing,
// overwriting and skipping literals are Qt's; Text and validation follow the
// platform's rules (EditMask.cpp).
#include "platform/ui/Mask.h"

#include <QLineEdit>

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // ApplyMask runs after the base call so FEdit exists; text set before the window was created
    // waits in FPendingText and goes into the widget here.
    ApplyMask();
}

void TCustomMaskEdit::ApplyMask()
{
    if (!FEdit)
        return;
    const QString text = FPendingText;
    // An empty mask clears Qt's input mask, so the widget takes plain text.
    FEdit->setInputMask(FMask.IsEmpty() ? QString() : FMask.QtMask);
    SetWidgetText(FMask.IsEmpty() ? text : MaskTextToEditText(FMask, text));
}

void TCustomMaskEdit::SetEditMask(const TEditMask& Value)
{
    if (Value == FEditMask)
        return;
    // Text is read before FMask changes, since GetText converts through the mask in force; the
    // text then carries over to the new mask.
    FPendingText = GetText();
    FEditMask = Value;
    FMask = ParseEditMask(Value);
    ApplyMask();
}

QString TCustomMaskEdit::EditText() const
{
    if (FMask.IsEmpty())
        return GetText();
    if (FEdit)
        return FEdit->displayText();
    return MaskTextToEditText(FMask, FPendingText);
}

void TCustomMaskEdit::SetEditText(const QString& Value)
{
    if (FMask.IsEmpty()) {
        SetText(Value);
        return;
    }
    // FPendingText holds Text itself, the value GetText returns while no window exists.
    FPendingText = MaskEditTextToText(FMask, Value);
    if (FEdit) {
        SetWidgetText(Value);
        Change();
    }
}

QString TCustomMaskEdit::GetText() const
{
    if (FMask.IsEmpty())
        return TCustomEdit::GetText();
    return FEdit ? MaskEditTextToText(FMask, FEdit->displayText()) : FPendingText;
}

void TCustomMaskEdit::CMTextChanged()
{
    if (FMask.IsEmpty()) {
        TCustomEdit::CMTextChanged();
        return;
    }
    // Kept as the mask reads it back, so Text is the same before and after
    // the window exists.
    FPendingText = MaskEditTextToText(FMask, MaskTextToEditText(FMask, TControl::GetText()));
    if (FEdit) {
        SetWidgetText(MaskTextToEditText(FMask, FPendingText));
        Change();
    }
    // Text set from code never counts as an edit, so ValidateEdit and Reset ignore it until the
    // user types.
    SetModified(false);
}

void TCustomMaskEdit::ValidateEdit()
{
    // Unmasked or unchanged text passes without a check.
    if (IsMasked() && Modified() && !MaskEditTextIsValid(FMask, EditText()))
        throw EDBEditError(QString::fromLatin1(SMaskEditErr));
}

void TCustomMaskEdit::Reset()
{
    if (!IsMasked() || !Modified())
        return;
    // FEnterText was taken in DoEnter, so this brings back the text shown when the control got
    // focus.
    if (FEdit)
        SetWidgetText(FEnterText);
    SetModified(false);
    Change();
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomEdit::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE && IsMasked() && Modified()) {
        Reset();
        Key = 0;
    }
}

void TCustomMaskEdit::DoEnter()
{
    FEnterText = EditText();
    TCustomEdit::DoEnter();
}

void TCustomMaskEdit::DoExit()
{
    // ValidateEdit runs first, so an invalid text raises before the base exit handling runs.
    ValidateEdit();
    TCustomEdit::DoExit();
}
