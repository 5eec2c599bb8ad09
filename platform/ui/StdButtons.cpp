// Labels, buttons, check boxes, radio buttons and group boxes.
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

// ---- TCustomLabel ----

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // A new label is 65 by 17, opaque, and takes its parent's color.
    SetBounds(0, 0, 65, 17);
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    SetParentColor(true);
}

unsigned TCustomLabel::DrawTextFlags() const
{
    unsigned flags = DT_EXPANDTABS;
    if (FWordWrap)
        flags |= DT_WORDBREAK;
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    // Alignment picks one horizontal flag: right, center, or left for any other value.
    flags |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    if (UseRightToLeftReading())
        flags |= DT_RTLREADING;
    return flags;
}

void TCustomLabel::Paint()
{
    TCanvas* c = Canvas();
    const TRect client = ClientRect();
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->FillRect(client);
    }
    // A clear brush keeps DrawText from filling behind the text, which matters when Transparent
    // skipped the fill.
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    TRect measure = client;
    const unsigned flags = DrawTextFlags();
    // The DT_CALCRECT pass works on the copy, measure, so client stays intact for the layout
    // below; its result is the text height.
    const int height = DrawText(c, Caption(), measure, flags | DT_CALCRECT);
    TRect r = client;
    // Layout moves the top: with client Top 0, height 17 and text height 13, centering gives Top
    // 2, and bottom layout gives Bottom minus 13.
    if (FLayout == tlCenter)
        r.Top += (client.Height() - height) / 2;
    else if (FLayout == tlBottom)
        r.Top = client.Bottom - height;
    if (!IsEnabledInTree()) {
        // Disabled text: etched, as the platform draws it.
        OffsetRect(r, 1, 1);
        // The highlight copy sits one pixel down and right; the final DrawText then draws the
        // shadow-colored text at the original place.
        c->Font()->SetColor(clBtnHighlight);
        DrawText(c, Caption(), r, flags);
        OffsetRect(r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
    }
    DrawText(c, Caption(), r, flags);
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize || ComponentState().testFlag(csLoading))
        return;
    TCanvas measure;
    measure.Font()->Assign(Font());
    // With WordWrap the current width is kept and only the height follows the text; otherwise both
    // come from the text.
    TRect r = FWordWrap ? Rect(0, 0, Width(), 0) : Rect(0, 0, 0, 0);
    // An empty caption is measured as one space, so the label keeps one line's height.
    const QString text = Caption().isEmpty() ? QStringLiteral(" ") : Caption();
    DrawText(&measure, text, r, DrawTextFlags() | DT_CALCRECT);
    int left = Left();
    // Right-justified labels keep their right edge: Left 10, Width 100 and text 40 wide give Left
    // 70.
    if (FAlignment == taRightJustify)
        left += Width() - r.Width();
    SetBounds(left, Top(), r.Width(), r.Height());
}

void TCustomLabel::SetAlignment(TAlignment Value) { FAlignment = Value; Invalidate(); }
void TCustomLabel::SetLayout(TTextLayout Value) { FLayout = Value; Invalidate(); }
void TCustomLabel::SetWordWrap(bool Value) { FWordWrap = Value; AdjustBounds(); Invalidate(); }
void TCustomLabel::SetAutoSize(bool Value) { FAutoSize = Value; AdjustBounds(); }
void TCustomLabel::SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }
void TCustomLabel::SetShowAccelChar(bool Value) { FShowAccelChar = Value; AdjustBounds(); Invalidate(); }

void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    // The notification moves with the pointer, so Notification clears FFocusControl when that
    // control is destroyed.
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged()
{
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::CMFontChanged()
{
    TGraphicControl::CMFontChanged();
    AdjustBounds();
}

void TCustomLabel::Click()
{
    TGraphicControl::Click();
    // The base Click runs first; focus then moves only when the target can take it.
    if (FFocusControl && FFocusControl->CanFocus())
        FFocusControl->SetFocus();
}

// ---- TButton ----

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
    // The click comes from the Qt button (mouse, Space), not from the bridge.
    SetControlStyle(ControlStyle() & ~TControlStyle(csClickEvents));
}

QWidget* TButton::CreateWidget(QWidget* ParentWidget)
{
    FButton = new QPushButton(ParentWidget);
    return FButton;
}

void TButton::CreateWnd()
{
    TWinControl::CreateWnd();
    FButton->setText(Caption());
    FButton->setDefault(FDefault);
    // Exceptions from Click go to Application->HandleException instead of leaving through the Qt
    // signal.
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this] {
        try {
            Click();
        } catch (const Exception& e) {
            Application->HandleException(e);
        }
    });
}

void TButton::UpdateFocusPolicy()
{
    // Without TabStop the button can still take focus by mouse, but not by Tab.
    if (FWidget)
        FWidget->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TButton::CMTextChanged()
{
    if (FButton)
        FButton->setText(Caption());
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    if (FButton)
        FButton->setDefault(Value);
}

void TButton::Click()
{
    // ModalResult reaches the form before the base Click runs, so code run by that click can still
    // change the form's result.
    if (FModalResult != mrNone)
        if (TCustomForm* form = ParentForm())
            form->SetModalResult(FModalResult);
    TWinControl::Click();
}

bool TButton::CMDialogKey(Word Key, TShiftState Shift)
{
    // A disabled or hidden button leaves the key to others; true means this button used the key.
    if (!IsEnabledInTree() || !Visible())
        return false;
    // Enter presses the focused button, or the default one when no button has the focus.
    const bool enter = Key == VK_RETURN
                       && (Focused() || (FDefault && !Is<TButton>(Screen->ActiveControl())));
    // Escape presses only a button marked Cancel.
    if (enter || (Key == VK_ESCAPE && FCancel)) {
        Click();
        return true;
    }
    return false;
}

// ---- TCustomCheckBox ----

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetControlStyle(ControlStyle() & ~TControlStyle(csClickEvents));
}

QWidget* TCustomCheckBox::CreateWidget(QWidget* ParentWidget)
{
    FCheck = new QCheckBox(ParentWidget);
    return FCheck;
}

void TCustomCheckBox::CreateWnd()
{
    TWinControl::CreateWnd();
    FCheck->setText(Caption());
    FCheck->setTristate(FAllowGrayed);
    // The stored state goes into the widget before the signal is connected, so this does not call
    // Click.
    FCheck->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked
                                                                                 : Qt::Unchecked);
    // Re-applies the stored alignment now that the widget exists.
    SetAlignment(FAlignment);
    QObject::connect(FCheck, &QCheckBox::stateChanged, FCheck, [this](int state) {
        // FSetting is set while SetState writes the widget; SetState calls Click itself, so the
        // handler skips a second call.
        if (FSetting)
            return;
        FState = state == Qt::Checked ? cbChecked : state == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        try {
            Click();
        } catch (const Exception& e) {
            Application->HandleException(e);
        }
    });
}

void TCustomCheckBox::UpdateFocusPolicy()
{
    if (FWidget)
        FWidget->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TCustomCheckBox::CMTextChanged()
{
    if (FCheck)
        FCheck->setText(Caption());
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    // Grayed falls back to unchecked unless AllowGrayed is set.
    if (Value == cbGrayed && !FAllowGrayed)
        Value = cbUnchecked;
    // An unchanged state returns before Click, so repeated sets fire only once.
    if (Value == FState)
        return;
    FState = Value;
    if (FCheck) {
        FSetting = true;
        FCheck->setCheckState(Value == cbChecked ? Qt::Checked : Value == cbGrayed ? Qt::PartiallyChecked
                                                                                 : Qt::Unchecked);
        FSetting = false;
    }
    Click();
}

void TCustomCheckBox::SetAllowGrayed(bool Value)
{
    FAllowGrayed = Value;
    if (FCheck)
        FCheck->setTristate(Value);
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    // The caption stands right of the box unless aligned left.
    if (FCheck)
        FCheck->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetControlStyle(ControlStyle() & ~TControlStyle(csClickEvents));
}

QWidget* TRadioButton::CreateWidget(QWidget* ParentWidget)
{
    FRadio = new QRadioButton(ParentWidget);
    return FRadio;
}

void TRadioButton::CreateWnd()
{
    TWinControl::CreateWnd();
    FRadio->setText(Caption());
    FRadio->setChecked(FChecked);
    // Both checking and unchecking update FChecked, but only becoming checked calls Click.
    QObject::connect(FRadio, &QRadioButton::toggled, FRadio, [this](bool on) {
        if (FSetting)
            return;
        FChecked = on;
        if (on) {
            try {
                Click();
            } catch (const Exception& e) {
                Application->HandleException(e);
            }
        }
    });
}

void TRadioButton::UpdateFocusPolicy()
{
    // Radio buttons take focus by Tab and by mouse, whatever TabStop says.
    if (FWidget)
        FWidget->setFocusPolicy(Qt::StrongFocus);
}

void TRadioButton::CMTextChanged()
{
    if (FRadio)
        FRadio->setText(Caption());
}

void TRadioButton::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    // Checking one unchecks the others of the same parent.
    if (Value && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = DynamicAs<TRadioButton>(Parent()->Controls(i)); other && other != this)
                other->SetChecked(false);
    // The widget is written under FSetting, so the toggled handler does not repeat the Click
    // below; siblings were unchecked with SetChecked(false), which neither loops nor clicks.
    if (FRadio) {
        FSetting = true;
        FRadio->setChecked(Value);
        FSetting = false;
    }
    if (Value)
        Click();
}

// ---- TCustomGroupBox ----

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
    // csAcceptsControls lets other controls be placed inside the group box.
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

QWidget* TCustomGroupBox::CreateWidget(QWidget* ParentWidget)
{
    FGroup = new QGroupBox(Caption(), ParentWidget);
    return FGroup;
}

void TCustomGroupBox::CMTextChanged()
{
    if (FGroup)
        FGroup->setTitle(Caption());
    // Children are realigned after each caption change.
    Realign();
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const
{
    TCanvas measure;
    measure.Font()->Assign(Font());
    const int h = measure.TextHeight(QStringLiteral("0"));
    // The height of "0" in the control's font reserves the caption band, inside a 2-pixel inset:
    // 0,0,185,105 with text height 13 gives 2,15,183,103.
    Rect = TRect(Rect.Left + 2, Rect.Top + h + 2, Rect.Right - 2, Rect.Bottom - 2);
}
