// TCustomMemo over QPlainTextEdit; Lines and the widget's text stay one text.
#include "platform/ui/StdCtrls.h"
#include "platform/ui/EventGuard.h"

#include <QPlainTextEdit>

namespace {
// The memo's text breaks lines with CR LF, as on the platform; the Qt
// widget with LF.
QString ToWidgetText(QString Text)
{
    // "a\r\nb" becomes "a\nb"; a lone CR is left as is.
    return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString FromWidgetText(QString Text)
{
    // Each LF becomes CR LF: "a\nb" becomes "a\r\nb".
    return Text.replace(u'\n', QStringLiteral("\r\n"));
}
}  // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
}

TCustomMemo::~TCustomMemo()
{
    DestroyWnd();
    delete FLines;
}

TStrings* TCustomMemo::Lines()
{
    // Lines is built on first use and seeded from the current text.
    if (!FLines) {
        FLines = new TStringList;
        FLines->SetText(GetText());
        FLines->OnChange = [this](TObject*) {
            // Edits to Lines write back as the memo's text. The last two characters, the break
            // after the final line, are chopped when there are lines. FSyncing stops the loop when
            // the memo itself refills Lines.
            if (!FSyncing)
                SetText(FLines->Text().chopped(FLines->Count() > 0 ? 2 : 0));
        };
    }
    return FLines;
}

QWidget* TCustomMemo::CreateWidget(QWidget* ParentWidget)
{
    FMemo = new QPlainTextEdit(ParentWidget);
    return FMemo;
}

void TCustomMemo::CreateWnd()
{
    TWinControl::CreateWnd();
    FSyncing = true;
    FMemo->setPlainText(ToWidgetText(TControl::GetText()));
    FSyncing = false;
    SetScrollBars(FScrollBars);
    SetWordWrap(FWordWrap);
    FMemo->setReadOnly(FReadOnly);
    // Any widget change not made by this class marks the memo modified, refreshes Lines if they
    // exist and raises Change.
    QObject::connect(FMemo, &QPlainTextEdit::textChanged, FMemo, GuardedSlot([this] {
        if (FSyncing)
            return;
        FModified = true;
        if (FLines) {
            FSyncing = true;
            FLines->SetText(FMemo->toPlainText());
            FSyncing = false;
        }
        Change();
    }));
}

unsigned TCustomMemo::DialogCode() const
{
    // Arrows and characters are always wanted. WantReturns adds all keys, and WantTabs adds Tab.
    unsigned code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FWantReturns)
        code |= DLGC_WANTALLKEYS;
    if (FWantTabs)
        code |= DLGC_WANTTAB;
    return code;
}

QString TCustomMemo::GetText() const
{
    // The widget's LF text goes out with CR LF breaks again.
    return FMemo ? FromWidgetText(FMemo->toPlainText()) : TControl::GetText();
}


void TCustomMemo::CMTextChanged()
{
    const QString text = TControl::GetText();
    FSyncing = true;
    // Only differing text is written, since setPlainText clears the widget's undo history and
    // resets the cursor.
    if (FMemo && FMemo->toPlainText() != ToWidgetText(text))
        FMemo->setPlainText(ToWidgetText(text));
    if (FLines)
        FLines->SetText(text);
    // FSyncing covers both the widget and Lines, so neither writes back into the other.
    FSyncing = false;
    FModified = false;
    // Unlike the edit, the memo raises Change even when the text was unchanged.
    Change();
}

void TCustomMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    if (!FMemo)
        return;
    // Scroll bars are either always shown or never shown; ssNone turns both off.
    FMemo->setHorizontalScrollBarPolicy(Value == ssHorizontal || Value == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                                 : Qt::ScrollBarAlwaysOff);
    FMemo->setVerticalScrollBarPolicy(Value == ssVertical || Value == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    if (FMemo)
        FMemo->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (FMemo)
        FMemo->setReadOnly(Value);
}

void TCustomMemo::SelectAll()
{
    if (FMemo)
        FMemo->selectAll();
}
