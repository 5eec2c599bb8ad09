// TCustomEdit over QLineEdit. The widget holds the text once it exists;
// before that the control keeps it.
#include "platform/ui/StdCtrls.h"
#include "platform/ui/EventGuard.h"

#include <QLineEdit>

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

QWidget* TCustomEdit::CreateWidget(QWidget* ParentWidget)
{
    FEdit = new QLineEdit(ParentWidget);
    return FEdit;
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    // A MaxLength of 0 means no limit. The widget then gets 32767, QLineEdit's own default
    // maximum.
    FEdit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    FEdit->setReadOnly(FReadOnly);
    FEdit->setFrame(FBorderStyle != bsNone);
    // Only null versus non-null matters here: any password character selects Password echo mode.
    FEdit->setEchoMode(FPasswordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // Settings stored while there was no widget are applied now. The text goes in before the
    // signals below are connected, so filling the widget neither marks it modified nor fires
    // OnChange.
    SetAlignment(FAlignment);
    SetWidgetText(TControl::GetText());
    // textEdited fires only for user edits, not for setText, so FModified tracks typing alone.
    QObject::connect(FEdit, &QLineEdit::textEdited, FEdit, [this] { FModified = true; });
    // textChanged also fires for programmatic changes. FSettingText mutes those, because
    // CMTextChanged fires Change itself.
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, GuardedSlot([this] {
        if (!FSettingText)
            Change();
    }));
}

// Setters that must reach the widget go through here, and it creates the widget on demand. Getters
// test FEdit instead and return defaults, so reading never creates a widget.
QLineEdit* TCustomEdit::LineEdit()
{
    HandleNeeded();
    return FEdit;
}

QString TCustomEdit::GetText() const
{
    // Once the widget exists its text is the one that counts; before that, the control's stored
    // text does.
    return FEdit ? FEdit->text() : TControl::GetText();
}

void TCustomEdit::SetWidgetText(const QString& Value)
{
    if (!FEdit)
        return;
    // Brackets setText so the textChanged slot skips Change for this write.
    FSettingText = true;
    FEdit->setText(Value);
    FSettingText = false;
}

void TCustomEdit::CMTextChanged()
{
    // The stored text is case-converted before it is pushed. With ecUpperCase, "abc" reaches the
    // widget as "ABC".
    QString text = TControl::GetText();
    if (FCharCase == ecUpperCase)
        text = text.toUpper();
    else if (FCharCase == ecLowerCase)
        text = text.toLower();
    // Change fires only when the widget text really differs, so setting the same text twice raises
    // one event.
    if (FEdit && FEdit->text() != text) {
        SetWidgetText(text);
        Change();
    }
    // A programmatic text change leaves the control unmodified.
    FModified = false;
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::KeyPress(QChar& Key)
{
    // The base handler runs first and may alter Key; CharCase then applies to what is left, so
    // typed characters follow the case rule.
    TWinControl::KeyPress(Key);
    if (FCharCase == ecUpperCase)
        Key = Key.toUpper();
    else if (FCharCase == ecLowerCase)
        Key = Key.toLower();
}

void TCustomEdit::DoEnter()
{
    // Selecting before the base DoEnter lets OnEnter handlers already see the text selected.
    if (FAutoSelect && FEdit)
        FEdit->selectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::SetMaxLength(int Value)
{
    // Negative values clamp to 0, which is no limit.
    FMaxLength = std::max(0, Value);
    if (FEdit)
        FEdit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TCustomEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (FEdit)
        FEdit->setReadOnly(Value);
}

void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    FCharCase = Value;
    // Switching back to ecNormal leaves the current text as it is. Upper or lower case converts
    // the existing text at once.
    if (Value != ecNormal)
        CMTextChanged();
}

void TCustomEdit::SetPasswordChar(QChar Value)
{
    FPasswordChar = Value;
    if (FEdit)
        FEdit->setEchoMode(Value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    if (FEdit)
        FEdit->setFrame(Value != bsNone);
}

void TCustomEdit::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    if (!FEdit)
        return;
    Qt::Alignment align = Qt::AlignVCenter;
    // Vertical centring is always kept. For example, taCenter gives AlignVCenter | AlignHCenter.
    align |= Value == taRightJustify ? Qt::AlignRight : Value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    FEdit->setAlignment(align);
}

bool TCustomEdit::Modified() const
{
    return FModified;
}

void TCustomEdit::SetModified(bool Value)
{
    FModified = Value;
}

int TCustomEdit::SelStart() const
{
    if (!FEdit)
        return 0;
    // With a selection this is its start; without one, the caret position.
    return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
}

void TCustomEdit::SetSelStart(int Value)
{
    if (LineEdit())
        FEdit->setCursorPosition(Value);
}

int TCustomEdit::SelLength() const
{
    // Counted in UTF-16 code units of the selected text.
    return FEdit ? int(FEdit->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int Value)
{
    if (!LineEdit())
        return;
    // The new selection starts at the current SelStart. SelStart 2 with Value 3 selects characters
    // 2 to 4.
    FEdit->setSelection(SelStart(), Value);
}

QString TCustomEdit::SelText() const
{
    return FEdit ? FEdit->selectedText() : QString();
}

void TCustomEdit::SetSelText(const QString& Value)
{
    // insert replaces any selected text with Value at the caret.
    if (LineEdit())
        FEdit->insert(Value);
}

void TCustomEdit::SelectAll()
{
    if (LineEdit())
        FEdit->selectAll();
}

void TCustomEdit::ClearSelection()
{
    // QLineEdit::del removes the character right of the cursor when nothing is selected, hence the
    // check.
    if (FEdit && FEdit->hasSelectedText())
        FEdit->del();
}

void TCustomEdit::CopyToClipboard()
{
    if (FEdit)
        FEdit->copy();
}

void TCustomEdit::CutToClipboard()
{
    if (FEdit)
        FEdit->cut();
}

void TCustomEdit::PasteFromClipboard()
{
    // Pasting creates the widget; copy and cut do nothing without one, as there is nothing to
    // take.
    if (LineEdit())
        FEdit->paste();
}

bool TCustomEdit::CanUndo() const
{
    // Without a widget there is no history, so this is false.
    return FEdit && FEdit->isUndoAvailable();
}

void TCustomEdit::Undo()
{
    if (FEdit)
        FEdit->undo();
}
