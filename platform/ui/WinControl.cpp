// TWinControl: children, the widget's life, focus and tab order, alignment.
//
// Alignment follows the platform's order: top, bottom, left, right, then
// client; within one kind, controls keep the order of their positions (the
// topmost alTop first, the bottommost alBottom first...). Controls without
// alignment keep their distances to the anchored sides of the parent. A
// layout pass moves children with FAnchorMove set, so it neither re-records
// their anchor rules nor asks for another pass.
#include "platform/ui/ControlBridge.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <algorithm>

// Each cursor value maps to one Qt cursor shape, and some values share a shape: crHourGlass and
// crSQLWait both give the wait cursor, crNoDrop and crNo both give the forbidden one. Any value
// not listed falls to the arrow, crDefault included; callers unset the cursor for crDefault
// instead of calling this.
QCursor CursorToQCursor(TCursor Cursor)
{
    switch (Cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop: case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

// The part before the first '|' is the short hint. Without a bar the whole string serves as both
// hints, so "Open|Open a file" gives "Open" and "Save" gives "Save".
QString GetShortHint(const QString& Hint)
{
    const qsizetype bar = Hint.indexOf(u'|');
    return bar < 0 ? Hint : Hint.left(bar);
}

// Everything after the first bar is the long hint, so "a|b|c" gives "b|c", because only the first
// bar splits the string.
QString GetLongHint(const QString& Hint)
{
    const qsizetype bar = Hint.indexOf(u'|');
    return bar < 0 ? Hint : Hint.mid(bar + 1);
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(new TBrush)
{
    // The brush starts in the control's colour, and CMColorChanged keeps it in step afterwards.
    FBrush->SetColor(Color());
}

TWinControl::~TWinControl()
{
    // Children go first, as on the platform; they remove themselves.
    while (!FControls.empty()) {
        // Children are taken from the back, and each one's destruction removes it from FControls,
        // which is how the loop ends.
        TControl* child = FControls.back();
        // A child already being destroyed is only removed from the list, not freed a second time.
        if (child->ComponentState().testFlag(csDestroying)) {
            RemoveControl(child);
            continue;
        }
        child->Free();
    }
    // FControls is empty by now, so DestroyWnd has no child windows left and deletes only this
    // control's widget.
    DestroyWnd();
    delete FBrush;
}

TControl* TWinControl::Controls(int Index) const
{
    // Negative and past-the-end indices both throw EListError, with the bad index in the message.
    if (Index < 0 || Index >= ControlCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FControls[size_t(Index)];
}

bool TWinControl::ContainsControl(const TControl* AControl) const
{
    // The walk starts at AControl itself, so a control contains itself, and any descendant at any
    // depth is found.
    for (const TControl* c = AControl; c; c = c->FParent)
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* AControl)
{
    // This refuses a windowed control that is this one or one of its ancestors; otherwise the
    // parent chain would become a cycle and parent walks such as ContainsControl would never end.
    if (auto* win = DynamicAs<TWinControl>(AControl); win && win->ContainsControl(this))
        throw EInvalidOperation(QStringLiteral("A control cannot be the parent of its own parent"));
    AControl->FParent = this;
    FControls.push_back(AControl);
    // Every control joins FControls, but only windowed controls join the tab list. They are
    // appended, so a new control is last in the tab order.
    auto* win = DynamicAs<TWinControl>(AControl);
    if (win)
        FTabList.push_back(win);
    // Font, colour, bidi mode and anchor rules are refreshed only once FParent points here.
    AControl->ApplyParentFont();
    AControl->ApplyParentColor();
    AControl->ApplyParentBiDiMode();
    AControl->UpdateAnchorRules();
    if (win) {
        // There are three cases. If both windows exist, the child's widget is moved under this one
        // and resynced. If only this window exists, the child's window is created now. If neither
        // exists, the child waits until CreateWnd walks the children.
        if (win->HandleAllocated() && HandleAllocated()) {
            // Moved from another parent: the widget follows.
            win->FWidget->setParent(FWidget);
            win->FWidget->setGeometry(win->BoundsRect().ToQRect());
            win->UpdateWidget();
        } else if (HandleAllocated()) {
            win->HandleNeeded();
        }
    }
    AControl->Invalidate();
    // Only an aligned control starts a layout pass; an alNone control keeps the bounds it arrived
    // with.
    if (AControl->FAlign != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* AControl)
{
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    // A control that is not a child here is ignored, so removing it twice does nothing.
    if (it == FControls.end())
        return;
    if (IsShownInParent() || !FParent)
        Invalidate();
    FControls.erase(it);
    // Compared as controls: a windowed control freed on its own arrives here
    // from ~TControl, when it no longer answers as a TWinControl.
    FTabList.erase(std::remove_if(FTabList.begin(), FTabList.end(),
                                  [AControl](TWinControl* c) { return static_cast<TControl*>(c) == AControl; }),
                   FTabList.end());
    // The widget is detached from this control's widget only when the control survives; a control
    // being destroyed leaves its widget where it is.
    if (auto* win = DynamicAs<TWinControl>(AControl)) {
        if (win->HandleAllocated() && !win->ComponentState().testFlag(csDestroying))
            win->FWidget->setParent(nullptr);
    }
    // The mouse and capture pointers are cleared so neither keeps pointing at a control that has
    // left.
    if (FMouseControl == AControl)
        FMouseControl = nullptr;
    if (FCaptureControl == AControl)
        FCaptureControl = nullptr;
    AControl->FParent = nullptr;
    // Only the area the child covered is repainted, and only if it was visible.
    if (HandleAllocated() && AControl->FVisible)
        FWidget->update(AControl->BoundsRect().ToQRect());
    // No layout pass runs while this parent is itself being destroyed, so the destructor's loop
    // does not realign once per child.
    if (AControl->FAlign != alNone && !ComponentState().testFlag(csDestroying))
        Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& P, bool AllowDisabled, bool AllowWinControls) const
{
    // The search runs from last to first, so where siblings overlap the topmost one wins. P is in
    // client coordinates and is matched against each child's BoundsRect; a hidden child never
    // matches.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && Is<TWinControl>(c))
            continue;
        if (c->FVisible && (AllowDisabled || c->FEnabled) && c->BoundsRect().Contains(P))
            return c;
    }
    return nullptr;
}

// ---- the window ----

QWidget* TWinControl::Widget()
{
    // The window chain is created on demand, so callers get a widget back rather than null.
    HandleNeeded();
    return FWidget;
}

void TWinControl::HandleNeeded()
{
    if (FWidget)
        return;
    // Parents are created first so this widget has a parent widget to go under. The parent's
    // CreateWnd also creates this control's window, which is why FWidget is tested again.
    if (FParent)
        FParent->HandleNeeded();
    if (!FWidget)
        CreateWnd();
}

QWidget* TWinControl::CreateWidget(QWidget* ParentWidget)
{
    // With the opaque-paint attribute Qt does not clear the background, since PaintHandler fills
    // it itself. Mouse tracking delivers moves even with no button pressed.
    auto* widget = new QWidget(ParentWidget);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setMouseTracking(true);
    return widget;
}

void TWinControl::CreateWnd()
{
    // csCreating stays set for the whole creation, the children's windows included.
    FControlState |= csCreating;
    QWidget* parentWidget = FParent ? FParent->FWidget : nullptr;
    FWidget = CreateWidget(parentWidget);
    FBridge = new TControlBridge(this, FWidget);
    FWidget->setGeometry(BoundsRect().ToQRect());
    UpdateWidget();
    // Only child windows follow the Visible flag here; a parentless window stays hidden, as a new
    // Qt top-level widget does.
    if (FParent)
        FWidget->setVisible(FVisible);
    // Children without windows are created recursively, in FControls order.
    for (TControl* child : FControls)
        if (auto* win = DynamicAs<TWinControl>(child); win && !win->FWidget)
            win->CreateWnd();
    FControlState &= ~TControlState(csCreating);
}

void TWinControl::DestroyChildHandles()
{
    // Only windowed children have handles; graphic children draw into this window and hold none.
    for (TControl* child : FControls)
        if (auto* win = DynamicAs<TWinControl>(child))
            win->DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    if (!FWidget)
        return;
    FControlState |= csDestroyingHandle;
    // The children's windows go before this one's.
    DestroyChildHandles();
    if (FBridge)
        FBridge->Detach();
    FBridge = nullptr;  // owned by the widget
    // FWidget is cleared before the delete, so code that runs while the widget dies sees no
    // window.
    QWidget* widget = FWidget;
    FWidget = nullptr;
    delete widget;
    // Mouse and capture tracking start afresh with the next window.
    FMouseControl = FCaptureControl = nullptr;
    FControlState &= ~TControlState(csDestroyingHandle);
}

void TWinControl::RecreateWnd()
{
    if (!FWidget)
        return;
    // Focus is read before the window goes, because the old widget's focus is lost with it. It is
    // given back only if the control can still take it.
    const bool focused = Focused();
    DestroyWnd();
    HandleNeeded();
    if (focused && CanFocus())
        SetFocus();
}

bool TWinControl::Showing() const
{
    // This follows Qt's visibility, so a control with Visible set but a hidden ancestor is not
    // showing.
    return FWidget && FWidget->isVisible();
}

TWinControl* TWinControl::FindControl(const QWidget* Widget)
{
    // The walk goes up to the first widget carrying the "pmControl" property, so an inner widget
    // of a control's window resolves to that control. The property's integer value is cast back to
    // the control pointer.
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        const QVariant v = w->property("pmControl");
        if (v.isValid())
            return reinterpret_cast<TWinControl*>(v.value<quintptr>());
    }
    return nullptr;
}

void TWinControl::UpdateWidget()
{
    if (!FWidget)
        return;
    FWidget->setEnabled(Enabled());
    FWidget->setFont(Font()->ToQFont());
    // Each call starts again from the application palette, so only the window, base and text roles
    // follow the control's colours.
    QPalette palette = QApplication::palette();
    const QColor back = ColorToQColor(Color());
    const QColor text = ColorToQColor(Font()->Color());
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    FWidget->setPalette(palette);
    // crDefault unsets the cursor, so the widget shows its parent's cursor.
    if (Cursor() == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(CursorToQCursor(Cursor()));
    FWidget->setLayoutDirection(UseRightToLeftAlignment() ? Qt::RightToLeft : Qt::LeftToRight);
    UpdateFocusPolicy();
}

void TWinControl::UpdateFocusPolicy()
{
    // A window the control paints itself takes the focus by code only (its
    // MouseDown decides); a wrapped Qt widget by click, and by Tab when a
    // tab stop (Tab itself is the form's, see CMDialogKey).
    if (!FWidget)
        return;
    // The focus policy is recomputed whenever the window is refreshed or TabStop changes.
    if (PaintsItself())
        FWidget->setFocusPolicy(Qt::NoFocus);
    else
        FWidget->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::CMFontChanged()
{
    if (FWidget)
        FWidget->setFont(Font()->ToQFont());
    UpdateWidget();
    TControl::CMFontChanged();
}

void TWinControl::CMColorChanged()
{
    // The brush is kept in step with Color before the widget's palette is refreshed.
    FBrush->SetColor(Color());
    UpdateWidget();
    TControl::CMColorChanged();
}

void TWinControl::CMEnabledChanged()
{
    // The enabled state reaches the widget at once, before the base handler runs.
    if (FWidget)
        FWidget->setEnabled(Enabled());
    TControl::CMEnabledChanged();
}

void TWinControl::CMVisibleChanged()
{
    // A window without parent (a form) is shown by Show, not by this flag.
    if (FWidget && (FParent || !Visible()))
        FWidget->setVisible(Visible());
}

void TWinControl::CMBiDiModeChanged()
{
    UpdateWidget();
    TControl::CMBiDiModeChanged();
}

void TWinControl::CMCursorChanged()
{
    if (!FWidget)
        return;
    // The same rule as in UpdateWidget: crDefault unsets the cursor, anything else is mapped.
    if (Cursor() == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(CursorToQCursor(Cursor()));
}

void TWinControl::CMShowingChanged()
{
}

void TWinControl::SetParentBackground(bool Value)
{
    if (Value == FParentBackground)
        return;
    FParentBackground = Value;
    Invalidate();
}

void TWinControl::Invalidate()
{
    // update() only schedules a repaint through the event loop; Update below forces the pending
    // paint.
    if (FWidget)
        FWidget->update();
}

void TWinControl::Update()
{
    // Paint what is pending now: the window's update request is delivered
    // at once instead of from the event loop.
    if (FWidget && FWidget->isVisible())
        QCoreApplication::sendPostedEvents(FWidget->window(), QEvent::UpdateRequest);
}

void TWinControl::BoundsChanged(const TRect& OldBounds)
{
    if (FWidget) {
        // A top-level window is resized and then moved in two calls; a child window takes its
        // whole geometry in one.
        if (FWidget->isWindow())
            FWidget->resize(Width(), Height()), FWidget->move(Left(), Top());
        else
            FWidget->setGeometry(BoundsRect().ToQRect());
    }
    // A move alone keeps the client size, so the children are realigned only when the width or
    // height changed.
    if (OldBounds.Width() != Width() || OldBounds.Height() != Height())
        Realign();
}

void TWinControl::WidgetResized(int AWidth, int AHeight)
{
    // A size the control set itself comes back equal to the stored one and is dropped, so layout
    // does not run twice.
    if (AWidth == Width() && AHeight == Height())
        return;
    const TRect old = BoundsRect();
    // The fields are written directly rather than through SetBounds, so the widget is not resized
    // again by its own report.
    FWidth = AWidth;
    FHeight = AHeight;
    Realign();
    // Resize runs after the children have been realigned to the new size.
    if (old.Width() != AWidth || old.Height() != AHeight)
        Resize();
}

void TWinControl::WidgetMoved(int ALeft, int ATop)
{
    // The new position is recorded without realigning, since a move leaves the client area
    // unchanged.
    FLeft = ALeft;
    FTop = ATop;
}

int TWinControl::ClientWidth() const
{
    // A top-level window reports its client size from the widget; a child uses its bounds.
    return FWidget && FWidget->isWindow() ? FWidget->width() : Width();
}

int TWinControl::ClientHeight() const
{
    return FWidget && FWidget->isWindow() ? FWidget->height() : Height();
}

void TWinControl::ChangeScale(int M, int D)
{
    // Alignment is held while every child and this control scale, so at most one pass runs at
    // EnableAlign instead of one per changed size.
    DisableAlign();
    for (TControl* child : FControls)
        child->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

// ---- alignment ----

void TWinControl::EnableAlign()
{
    // This works as a nesting count: only the outermost EnableAlign realigns, and only if a
    // Realign was asked for meanwhile. A call at level 0 does nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending)
        Realign();
}

void TWinControl::Realign()
{
    // A request made while alignment is disabled, during a pass, while loading or while destroying
    // only marks the pass pending.
    if (FAlignLevel > 0 || FAligning || ComponentState().testFlag(csLoading)
        || ComponentState().testFlag(csDestroying)) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    FAligning = true;
    // FAligning is reset on the error path too; otherwise every later Realign would only mark the
    // pass pending.
    try {
        // The client rect, narrowed by AdjustClientRect, is the space the aligned children share.
        TRect rect = ClientRect();
        AdjustClientRect(rect);
        AlignControls(nullptr, rect);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AnchorControl(TControl* AControl, const TSize& ParentSize)
{
    const TAnchors anchors = AControl->FAnchors;
    // A control whose anchors equal DefaultAnchors keeps its bounds untouched.
    if (anchors == DefaultAnchors)
        return;
    const TRect base = AControl->FAnchorBase;
    // dx and dy are the parent's growth since the rules were recorded. Example: recorded at a
    // width of 400 with base Left 300 and width 80, and the parent now 500, dx is 100. With
    // akRight alone, left becomes 400; with akLeft and akRight, width becomes 180; with neither,
    // left becomes 350.
    const int dx = ParentSize.cx - AControl->FOriginalParentSize.cx;
    const int dy = ParentSize.cy - AControl->FOriginalParentSize.cy;
    int left = base.Left, width = base.Width(), top = base.Top, height = base.Height();
    if (anchors.testFlag(akRight)) {
        if (anchors.testFlag(akLeft)) width += dx;
        else left += dx;
    } else if (!anchors.testFlag(akLeft)) {
        // With neither horizontal anchor the control moves by half the growth. Integer division
        // truncates toward zero, so a dx of -101 moves it by -50.
        left += dx / 2;
    }
    if (anchors.testFlag(akBottom)) {
        if (anchors.testFlag(akTop)) height += dy;
        else top += dy;
    } else if (!anchors.testFlag(akTop)) {
        top += dy / 2;
    }
    AControl->FAnchorMove = true;
    AControl->SetBounds(left, top, width, height);
    AControl->FAnchorMove = false;
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // The kinds are placed in this fixed order, each taking space from what the earlier kinds
    // left.
    static constexpr TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    std::vector<TControl*> list;
    for (TAlign align : order) {
        list.clear();
        // Hidden controls take no space and are not moved.
        for (TControl* c : FControls)
            if (c->FAlign == align && c->FVisible)
                list.push_back(c);
        // Keep the controls in the order of their positions along the side.
        auto key = [align](const TControl* c) {
            switch (align) {
            case alTop: return c->FTop;
            case alBottom: return -(c->FTop + c->FHeight);
            case alLeft: return c->FLeft;
            case alRight: return -(c->FLeft + c->FWidth);
            default: return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) {
            const int ka = key(a), kb = key(b);
            if (ka != kb)
                return ka < kb;
            // On a tie, AControl goes first and stable_sort keeps FControls order for the rest.
            // Realign passes nullptr, so its ties stay in list order.
            return a == AControl && b != AControl;
        });
        for (TControl* c : list) {
            c->FAnchorMove = true;
            switch (align) {
            case alTop:
                // Each top control spans the free width and keeps its height, then the free rect
                // shrinks from the top. Example: with a free rect from 0,0 to 400,300 and heights
                // 30 and 20, the controls land at tops 0 and 30 and Top becomes 50.
                c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->FHeight);
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->FHeight, Rect.Width(), c->FHeight);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                // Side controls take the height left after the top and bottom controls. std::max
                // clamps it to 0 when those overfill the client area.
                c->SetBounds(Rect.Left, Rect.Top, c->FWidth, std::max(0, Rect.Height()));
                Rect.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->FWidth, Rect.Top, c->FWidth, std::max(0, Rect.Height()));
                Rect.Right -= c->FWidth;
                break;
            case alClient:
                // The free rect is not shrunk here, so several client-aligned controls all get the
                // same rect.
                c->SetBounds(Rect.Left, Rect.Top, std::max(0, Rect.Width()), std::max(0, Rect.Height()));
                break;
            default:
                break;
            }
            c->FAnchorMove = false;
        }
    }
    // Controls without alignment are measured against the full client size, not against the rect
    // left over by alignment.
    const TSize size(ClientWidth(), ClientHeight());
    for (TControl* c : FControls)
        if (c->FAlign == alNone)
            AnchorControl(c, size);
}

// ---- focus and tab order ----

bool TWinControl::CanFocus() const
{
    // The form must be visible and enabled. Then every control from this one up to, but not
    // including, the form must be too; without a form the whole parent chain is checked.
    TCustomForm* form = ParentForm();
    if (form && (!form->Visible() || !form->Enabled()))
        return false;
    for (const TControl* c = this; c && c != form; c = c->FParent)
        if (!c->FVisible || !c->FEnabled)
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    // The test goes through FindControl, so focus on an inner Qt widget of the window counts as
    // this control's focus.
    return FWidget && FindControl(QApplication::focusWidget()) == this;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    HandleNeeded();
    // The form records this control as active before Qt moves the focus.
    if (TCustomForm* form = ParentForm(); form && form != this)
        form->SetActiveControlOnly(this);
    FWidget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetTabStop(bool Value)
{
    if (Value == FTabStop)
        return;
    FTabStop = Value;
    UpdateFocusPolicy();
}

int TWinControl::TabOrder() const
{
    // The result is -1 without a parent and also when the control is missing from the parent's tab
    // list.
    if (!FParent)
        return -1;
    const auto& list = FParent->FTabList;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!FParent)
        return;
    auto& list = FParent->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    // The control is taken out and put back in. A negative value or one past the end puts it last;
    // with three others, a value of 7 gives index 3.
    const int index = Value < 0 || Value > int(list.size()) ? int(list.size()) : Value;
    list.insert(list.begin() + index, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    // The list is built depth first: each child is followed at once by its own tab list, so nested
    // controls come right after their container.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    // With CurControl absent or null, a forward search starts at the last entry so its first step
    // wraps to index 0. A backward search starts at 0 so its first step wraps to the last entry.
    int start = int(std::find(list.begin(), list.end(), CurControl) - list.begin());
    if (start == count)
        start = GoForward ? count - 1 : 0;
    int i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[size_t(i)];
        // CurControl itself is skipped; CheckParent limits the result to direct children of this
        // control.
        if (c != CurControl && c->CanFocus() && (!CheckTabStop || c->FTabStop)
            && (!CheckParent || c->FParent == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // CheckParent is false, so the next control may sit at any depth under this one.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
        next->SetFocus();
}

// ---- keys and focus, as the bridge delivers them ----

bool TWinControl::HandleKeyDown(Word& Key, TShiftState Shift)
{
    // With KeyPreview, the form sees the key first, and a handler that zeroes the key stops it
    // from reaching the control. The result is true whenever the key ends up zeroed.
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(Key, Shift);
        if (Key == 0)
            return true;
    }
    KeyDown(Key, Shift);
    return Key == 0;
}

bool TWinControl::HandleKeyPress(QChar& Key)
{
    // The same preview rule applies, with a null character meaning the key press was taken.
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(Key);
        if (Key.isNull())
            return true;
    }
    KeyPress(Key);
    return Key.isNull();
}

bool TWinControl::HandleKeyUp(Word& Key, TShiftState Shift)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(Key, Shift);
        if (Key == 0)
            return true;
    }
    KeyUp(Key, Shift);
    return Key == 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

bool TWinControl::CMDialogKey(Word Key, TShiftState Shift)
{
    // Offered to every windowed child: a default or cancel button takes it.
    for (TWinControl* c : FTabList)
        if (c->FVisible && c->FEnabled && c->CMDialogKey(Key, Shift))
            return true;
    return false;
}

void TWinControl::HandleFocusIn(bool Reactivated)
{
    TCustomForm* form = ParentForm();
    // Without a form, or for the form itself, only OnEnter runs, and not when the window is merely
    // reactivated.
    if (!form || form == this) {
        if (!Reactivated)
            DoEnter();
        return;
    }
    // After a refused exit, focus-ins for other controls are ignored until the refusing control
    // gets the focus back, which clears the mark.
    if (form->FExitRefused) {
        if (form->FExitRefused != this)
            return;
        form->FExitRefused = nullptr;
    }
    // A second focus-in for the control already tracked is ignored, so OnEnter runs once per
    // entry.
    if (form->FFocusedControl == this)
        return;
    form->FFocusedControl = this;
    FreeNotification(form);
    form->SetActiveControlOnly(this);
    DoEnter();
}

void TWinControl::HandleFocusOut()
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->FFocusedControl != this)
        return;  // never entered (the focus passed through on its way back)
    const bool tracked = form && form != this;
    if (tracked)
        form->FFocusedControl = nullptr;
    try {
        DoExit();
    } catch (...) {
        // The exit was refused: the control keeps the focus it still has.
        if (tracked) {
            // Setting FExitRefused is what makes HandleFocusIn ignore every other control
            // meanwhile.
            form->FFocusedControl = this;
            form->FExitRefused = this;
        }
        throw;
    }
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// ---- painting ----

void TWinControl::PaintHandler(QPainter* Painter, const QRegion& Region)
{
    // Only a control that paints itself draws here. Unless it is opaque, the bounding rect of the
    // region is filled with its colour first.
    if (PaintsItself()) {
        if (!ControlStyle().testFlag(csOpaque))
            Painter->fillRect(Region.boundingRect(), ColorToQColor(Color()));
        // A TCustomControl paints on its own canvas; any other control gets a temporary canvas for
        // this call only.
        TCanvas* canvas = nullptr;
        if (auto* custom = DynamicAs<TCustomControl>(this))
            canvas = custom->FCanvas;
        TCanvas temporary;
        if (!canvas)
            canvas = &temporary;
        // The canvas is reset to the control's font and colour and a default pen on every paint,
        // so settings from the last paint do not carry over.
        canvas->Attach(Painter);
        canvas->SetPalette(QApplication::palette());
        canvas->Font()->Assign(Font());
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetMode(pmCopy);
        Painter->save();
        // The painter state is restored and the canvas ended on both the normal and the error
        // path.
        try {
            PaintWindow(canvas);
        } catch (...) {
            Painter->restore();
            canvas->End();
            throw;
        }
        Painter->restore();
        canvas->End();
    }
    // Graphic children, bottom to top, over the control's own painting.
    for (TControl* c : FControls) {
        // Graphic children are drawn in FControls order, so later ones appear over earlier ones. A
        // child that is hidden or lies outside the region is skipped.
        auto* graphic = DynamicAs<TGraphicControl>(c);
        if (!graphic || !graphic->FVisible || !Region.intersects(graphic->BoundsRect().ToQRect()))
            continue;
        Painter->save();
        // The painter is moved so the child paints from 0,0 in its own coordinates, and clipped to
        // the child's size. IntersectClip also keeps the region's existing clip.
        Painter->translate(graphic->Left(), graphic->Top());
        Painter->setClipRect(QRect(0, 0, graphic->Width(), graphic->Height()), Qt::IntersectClip);
        TCanvas* canvas = graphic->FCanvas;
        canvas->Attach(Painter);
        canvas->SetPalette(QApplication::palette());
        canvas->Font()->Assign(graphic->Font());
        canvas->Brush()->SetColor(graphic->Color());
        canvas->Brush()->SetStyle(bsSolid);
        try {
            graphic->Paint();
        } catch (...) {
            canvas->End();
            Painter->restore();
            throw;
        }
        canvas->End();
        Painter->restore();
    }
}

// ---- TCustomControl and TGraphicControl ----

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TCanvas)
{
    // The canvas font starts as the control's font, and CMFontChanged keeps it in step.
    FCanvas->Font()->Assign(Font());
}

TCustomControl::~TCustomControl()
{
    // The window goes first so no paint reaches a canvas being freed.
    DestroyWnd();
    // The canvas is freed only after the window is gone.
    delete FCanvas;
}

void TCustomControl::CMFontChanged()
{
    // The canvas font follows the control's font before the base handler refreshes the widget.
    FCanvas->Font()->Assign(Font());
    TWinControl::CMFontChanged();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TCanvas)
{
    // A graphic control has no window and paints only through this canvas, which PaintHandler
    // attaches to the parent's painter.
    FCanvas->Font()->Assign(Font());
}

TGraphicControl::~TGraphicControl()
{
    delete FCanvas;
}

void TGraphicControl::CMFontChanged()
{
    // The canvas font is kept in step with the control's font for the next paint.
    FCanvas->Font()->Assign(Font());
    TControl::CMFontChanged();
}
