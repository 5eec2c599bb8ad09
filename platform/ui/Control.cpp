// TControl: bounds, alignment requests, inherited font and colour, and the
// mouse handlers the window bridge calls.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <QCursor>
#include <QWidget>

// ---- TSizeConstraints ----

void TSizeConstraints::Changed()
{
    // Running SetBounds with the current bounds sends them through Apply again, so new limits take
    // effect at once.
    if (FControl)
        FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

// Limits clamp to 0, and a maximum of 0 means no maximum.
void TSizeConstraints::SetMaxHeight(int Value) { FMaxHeight = std::max(0, Value); Changed(); }
void TSizeConstraints::SetMaxWidth(int Value) { FMaxWidth = std::max(0, Value); Changed(); }
void TSizeConstraints::SetMinHeight(int Value) { FMinHeight = std::max(0, Value); Changed(); }
void TSizeConstraints::SetMinWidth(int Value) { FMinWidth = std::max(0, Value); Changed(); }

void TSizeConstraints::Apply(int& Width, int& Height) const
{
    // Maxima apply before minima, so a minimum above the maximum wins: with MaxWidth 100 and
    // MinWidth 150, a width of 300 becomes 100 and then 150.
    if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
    if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
    Width = std::max(Width, FMinWidth);
    Height = std::max(Height, FMinHeight);
}

void TSizeConstraints::Assign(TPersistent* Source)
{
    if (auto* c = DynamicAs<TSizeConstraints>(Source)) {
        FMaxHeight = c->FMaxHeight;
        FMaxWidth = c->FMaxWidth;
        FMinHeight = c->FMinHeight;
        FMinWidth = c->FMinWidth;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(new TFont), FConstraints(new TSizeConstraints(this))
{
    // A font change from outside turns ParentFont off; inherited copies and scaling set
    // FUpdatingFont so the control keeps following its parent.
    FFont->OnChange = [this](TObject*) {
        if (!FUpdatingFont)
            FParentFont = false;
        CMFontChanged();
    };
}

TControl::~TControl()
{
    // Leaves the parent's control list before the font and constraints are freed, so the parent
    // keeps no pointer to this control.
    if (FParent)
        FParent->RemoveControl(this);
    delete FConstraints;
    delete FFont;
}

TComponent* TControl::ParentLinkComponent() const
{
    return FParent;
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

TCustomForm* TControl::ParentForm() const
{
    return GetParentForm(const_cast<TControl*>(this));
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    // The control leaves its old parent before joining the new one; nullptr only removes it.
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

bool TControl::IsShownInParent() const
{
    return FVisible && FParent;
}

// ---- bounds ----

bool TControl::CanResize(int& NewWidth, int& NewHeight)
{
    bool resize = true;
    if (OnCanResize)
        OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Negative sizes become 0 before the constraints apply, so a width of -5 ends as 0 or
    // MinWidth.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    FConstraints->Apply(AWidth, AHeight);
    // OnCanResize may change the proposed size or veto it; a veto keeps the old size while the new
    // position still applies.
    if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    // Unchanged bounds return without repainting, events or realigning.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const TRect old = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // FAnchorMove is set while ChangeScale moves the control, so the anchor reference is rebuilt
    // and the parent realigned only once scaling ends.
    if (!FAnchorMove)
        UpdateAnchorRules();
    BoundsChanged(old);
    // OnResize fires only for a change of size and not while the control is loading.
    if ((old.Width() != AWidth || old.Height() != AHeight) && !ComponentState().testFlag(csLoading))
        Resize();
    if (!FAnchorMove)
        RequestAlign();
}

void TControl::BoundsChanged(const TRect& OldBounds)
{
    // A graphic control's old and new places are painted by its parent.
    if (FParent && FVisible && FParent->HandleAllocated()) {
        // Both rectangles are invalidated so the old spot is cleared and the new one drawn.
        FParent->Widget()->update(OldBounds.ToQRect());
        FParent->Widget()->update(BoundsRect().ToQRect());
    }
}

void TControl::SetClientWidth(int Value)
{
    // Keeps the non-client part: with Width 100 and ClientWidth 96, asking for 200 sets Width 204.
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(int Value)
{
    SetHeight(FHeight - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const
{
    // Sums Left and Top up the parent chain; a control with no parent takes its own position as
    // its origin.
    if (!FParent)
        return TPoint(FLeft, FTop);
    const TPoint p = FParent->ClientOrigin();
    return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) const
{
    const TPoint origin = ClientOrigin();
    return TPoint(P.X + origin.X, P.Y + origin.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) const
{
    const TPoint origin = ClientOrigin();
    return TPoint(P.X - origin.X, P.Y - origin.Y);
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) const
{
    TPoint result = P;
    const TControl* control = this;
    // Adds each control's offset while climbing toward AParent; an AParent that is not an ancestor
    // is never met, and reaching the top throws.
    while (control && control != AParent) {
        result.X += control->FLeft;
        result.Y += control->FTop;
        control = control->FParent;
        if (!control && AParent)
            throw EInvalidOperation(QStringLiteral("Control '%1' has no parent window").arg(Name()));
        // With AParent null the climb stops after one step, giving coordinates in the direct
        // parent.
        if (!AParent && control == FParent)
            break;
    }
    return result;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// ---- alignment ----

void TControl::RequestAlign()
{
    if (FParent)
        FParent->Realign();
}

void TControl::UpdateAnchorRules()
{
    if (!FParent)
        return;
    // The bounds and the parent's client size at this moment become the reference the anchors are
    // measured from.
    FAnchorBase = BoundsRect();
    FOriginalParentSize = TSize(FParent->ClientWidth(), FParent->ClientHeight());
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    // An aligned control is anchored to the sides it is aligned to.
    switch (Value) {
    case alTop: FAnchors = TAnchors(akLeft) | akTop | akRight; break;
    case alBottom: FAnchors = TAnchors(akLeft) | akRight | akBottom; break;
    case alLeft: FAnchors = TAnchors(akLeft) | akTop | akBottom; break;
    case alRight: FAnchors = TAnchors(akRight) | akTop | akBottom; break;
    case alClient: FAnchors = TAnchors(akLeft) | akTop | akRight | akBottom; break;
    // Other alignments leave the anchors as they were.
    default: break;
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (Value == FAnchors)
        return;
    FAnchors = Value;
    // New anchors take the current position and parent size as their reference.
    UpdateAnchorRules();
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    // The parent's list runs back to front, so moving to the end puts this control on top; a
    // windowed control's widget is raised to match.
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto* win = DynamicAs<TWinControl>(this); win && win->HandleAllocated())
        win->FWidget->raise();
    Invalidate();
    RequestAlign();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    // The front of the list is the bottom, and a windowed control's widget is lowered to match.
    list.insert(list.begin(), this);
    if (auto* win = DynamicAs<TWinControl>(this); win && win->HandleAllocated())
        win->FWidget->lower();
    Invalidate();
    RequestAlign();
}

// ---- appearance ----

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    // Repaints the area the control covers, then lets the parent realign around the change.
    CMVisibleChanged();
    RequestAlign();
}

void TControl::CMVisibleChanged()
{
    if (FParent && FParent->HandleAllocated())
        FParent->Widget()->update(BoundsRect().ToQRect());
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    CMEnabledChanged();
}

void TControl::CMEnabledChanged()
{
    Invalidate();
}

bool TControl::IsEnabledInTree() const
{
    // Any disabled ancestor disables the control whatever its own flag says.
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled)
            return false;
    return true;
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    FParentFont = Value;
    // Turning ParentFont on copies the parent's font now; turning it off keeps the current font.
    if (Value)
        ApplyParentFont();
}

void TControl::ApplyParentFont()
{
    if (!FParentFont || !FParent)
        return;
    // Keeps the font's OnChange handler from clearing FParentFont; the change still reaches
    // CMFontChanged and so this control's children.
    FUpdatingFont = true;
    FFont->Assign(FParent->Font());
    FUpdatingFont = false;
}

void TControl::CMFontChanged()
{
    Invalidate();
    // Children that inherit the font pick up the new one through ApplyParentFont.
    if (auto* win = DynamicAs<TWinControl>(this))
        for (TControl* child : win->FControls)
            child->CMParentFontChanged();
}

void TControl::CMParentFontChanged()
{
    ApplyParentFont();
}

void TControl::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // An explicit colour ends inheritance from the parent.
    FParentColor = false;
    CMColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (Value)
        ApplyParentColor();
}

void TControl::ApplyParentColor()
{
    // An equal colour returns here, so propagation down the tree stops where nothing changes.
    if (!FParentColor || !FParent || FParent->Color() == FColor)
        return;
    FColor = FParent->Color();
    CMColorChanged();
}

void TControl::CMColorChanged()
{
    Invalidate();
    if (auto* win = DynamicAs<TWinControl>(this))
        for (TControl* child : win->FControls)
            child->CMParentColorChanged();
}

void TControl::CMParentColorChanged()
{
    ApplyParentColor();
}

void TControl::SetBiDiMode(TBiDiMode Value)
{
    if (Value == FBiDiMode)
        return;
    FBiDiMode = Value;
    // An explicit mode ends inheritance, as SetColor does for colour.
    FParentBiDiMode = false;
    CMBiDiModeChanged();
}

void TControl::SetParentBiDiMode(bool Value)
{
    if (Value == FParentBiDiMode)
        return;
    FParentBiDiMode = Value;
    if (Value)
        ApplyParentBiDiMode();
}

void TControl::ApplyParentBiDiMode()
{
    // An equal mode stops propagation at this control.
    if (!FParentBiDiMode || !FParent || FParent->BiDiMode() == FBiDiMode)
        return;
    FBiDiMode = FParent->BiDiMode();
    CMBiDiModeChanged();
}

void TControl::CMBiDiModeChanged()
{
    Invalidate();
    if (auto* win = DynamicAs<TWinControl>(this))
        for (TControl* child : win->FControls)
            child->CMParentBiDiModeChanged();
}

void TControl::CMParentBiDiModeChanged()
{
    ApplyParentBiDiMode();
}

void TControl::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    FCursor = Value;
    CMCursorChanged();
}

void TControl::SetHint(const QString& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    CMHintChanged();
}

void TControl::SetShowHint(bool Value)
{
    if (Value == FShowHint)
        return;
    FShowHint = Value;
    CMHintChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (Value == FPopupMenu)
        return;
    // The notification is moved to the new menu so Notification clears FPopupMenu when that menu
    // is destroyed.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Once loading ends, the inherited font and colour are taken from the parent and the parent
    // realigns with the loaded bounds.
    ApplyParentFont();
    ApplyParentColor();
    RequestAlign();
}

void TControl::SetText(const QString& Value)
{
    // An equal text sends no change notification.
    if (Value == GetText())
        return;
    FText = Value;
    CMTextChanged();
}

void TControl::CMTextChanged()
{
    Invalidate();
}

// ---- painting ----

void TControl::Invalidate()
{
    // Painting goes through the parent's widget, so a hidden control or one whose parent has no
    // window repaints nothing.
    if (FParent && FVisible && FParent->HandleAllocated())
        FParent->Widget()->update(BoundsRect().ToQRect());
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

// ---- messages and scaling ----

NativeInt TControl::Perform(unsigned Msg, NativeInt WParam, NativeInt LParam)
{
    // Result starts at 0, so a message no WndProc override answers returns 0.
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message)
{
}

void TControl::ScaleBy(int M, int D)
{
    ChangeScale(M, D);
}

void TControl::ChangeScale(int M, int D)
{
    // Equal factors leave everything as is, and a zero divisor is ignored.
    if (M == D || D == 0)
        return;
    // The 64-bit product keeps large coordinates times M from overflowing before the division.
    auto scale = [&](int v) { return int((int64_t(v) * M) / D); };
    FAnchorMove = true;
    const int l = scale(FLeft), t = scale(FTop);
    // Edges are scaled rather than sizes so touching controls stay touching: with M 3, D 2, Left
    // 11 and Width 11, the edges become 16 and 33, width 17, where scaling the width alone gives
    // 16.
    SetBounds(l, t, scale(FLeft + FWidth) - l, scale(FTop + FHeight) - t);
    FAnchorMove = false;
    UpdateAnchorRules();
    // An inherited font is left to follow the parent; only the control's own font height is
    // scaled.
    if (!FParentFont) {
        FUpdatingFont = true;
        FFont->SetHeight(scale(FFont->Height()));
        FUpdatingFont = false;
    }
}

// ---- mouse ----

void TControl::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool Double)
{
    if (Double) {
        // A double press adds ssDouble and fires DblClick for the left button when csClickEvents
        // is set; it does not set csClicked, so its release fires no Click.
        Shift |= ssDouble;
        if (FControlStyle.testFlag(csClickEvents) && Button == mbLeft)
            DblClick();
    } else if (Button == mbLeft) {
        // A single left press is recorded so the matching release can fire Click.
        FControlState |= csLButtonDown | csClicked;
    }
    MouseDown(Button, Shift, X, Y);
}

void TControl::HandleMouseMove(TShiftState Shift, int X, int Y)
{
    MouseMove(Shift, X, Y);
}

void TControl::HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        const bool clicked = FControlState.testFlag(csClicked);
        FControlState &= ~TControlState(csLButtonDown | csClicked);
        // Click fires only when the press began here, the control takes click events and the
        // release lands inside the client area; releasing after dragging out cancels it.
        if (clicked && FControlStyle.testFlag(csClickEvents) && ClientRect().Contains(TPoint(X, Y)))
            Click();
    }
    MouseUp(Button, Shift, X, Y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::HandleMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos)
{
    return DoMouseWheel(Shift, WheelDelta, MousePos);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled)
        return true;
    // Whole notches step once each; high-resolution wheels add up to one.
    FWheelAccumulator += WheelDelta;
    // With WHEEL_DELTA at its usual 120, two deltas of 60 make one up step, and a delta of -250
    // makes two down steps and keeps -10 for later.
    while (FWheelAccumulator >= WHEEL_DELTA || FWheelAccumulator <= -WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
        // The step handler is called before the ||, so every step runs even after an earlier one
        // was handled.
        handled = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::HandleContextPopup(const TPoint& MousePos, bool& Handled)
{
    DoContextPopup(MousePos, Handled);
    // An OnContextPopup handler can claim the request; otherwise the popup menu, if any, opens.
    if (Handled || !FPopupMenu)
        return;
    // A position of (-1, -1) opens the menu at the control's top-left corner on screen; any other
    // point is converted from client coordinates.
    const TPoint screen = MousePos.X == -1 && MousePos.Y == -1 ? ClientToScreen(TPoint(0, 0))
                                                               : ClientToScreen(MousePos);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(screen.X, screen.Y);
    // Reported as handled once the menu has been shown.
    Handled = true;
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

void TControl::CMMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}
