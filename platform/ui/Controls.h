#pragma once
// Unit Controls: the control tree.
//
// TControl is anything placed on a form: bounds in its parent's client
// coordinates, alignment and anchors, visibility, font and colour (each
// optionally following the parent), cursor, hint and popup menu, and the
// virtual input and notification handlers. TGraphicControl has no window:
// its parent paints it and routes the mouse to it. TWinControl owns one Qt
// widget, its window, created on demand (HandleNeeded, CreateWnd) and
// destroyed with it; the widget forwards every event to the control's
// virtual handlers (see ControlBridge.cpp). TCustomControl adds a canvas and
// Paint.
//
// Invariants: the parent/child links of controls and of their widgets agree;
// a control's widget never outlives it; a windowed control frees its child
// controls when it is freed, as on the platform; no Qt event handler lets an
// exception escape (they go to Application->HandleException).

#include "platform/rtl/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ControlContainer.h"
#include "platform/ui/Keys.h"

#include <functional>
#include <vector>

class QCursor;
class QEvent;
class QPainter;
class QRegion;
class QWidget;
class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

PM_DECLARE_EXCEPTION(EInvalidOperation, Exception)

// The Qt cursor of a cursor value (crDefault gives the arrow).
QCursor CursorToQCursor(TCursor Cursor);
// The hint shown in a tool tip: the part before "|".
QString GetShortHint(const QString& Hint);
QString GetLongHint(const QString& Hint);

// ---- messages ----

// A message sent (Perform) or posted (PostMessage) to a control; handled by
// WndProc. Private messages use codes from WM_USER up.
struct TMessage
{
    unsigned Msg = 0;
    NativeInt WParam = 0;
    NativeInt LParam = 0;
    NativeInt Result = 0;
};
inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned WM_APP = 0x8000;

// Queues a message for the control's window (created if needed); it arrives
// through the event loop at the control's WndProc, and is dropped if the
// control is freed first.
bool PostMessage(TWinControl* Control, unsigned Msg, NativeInt WParam = 0, NativeInt LParam = 0);

// Dialog codes: the keys a windowed control handles itself instead of
// leaving them to the form (Tab moves focus, Enter and Escape press the
// default and cancel buttons).
inline constexpr unsigned DLGC_WANTARROWS = 0x1;
inline constexpr unsigned DLGC_WANTTAB = 0x2;
inline constexpr unsigned DLGC_WANTALLKEYS = 0x4;
inline constexpr unsigned DLGC_WANTCHARS = 0x80;

// ---- styles and states ----

enum TControlStyleFlag {
    csAcceptsControls = 0x1,
    csCaptureMouse = 0x2,
    csDesignInteractive = 0x4,
    csClickEvents = 0x8,
    csFramed = 0x10,
    csSetCaption = 0x20,
    csOpaque = 0x40,
    csDoubleClicks = 0x80,
    csFixedWidth = 0x100,
    csFixedHeight = 0x200,
    csNoDesignVisible = 0x400,
    csReplicatable = 0x800,
    csNoStdEvents = 0x1000,
    csDisplayDragImage = 0x2000,
    csReflector = 0x4000,
    csActionClient = 0x8000,
    csMenuEvents = 0x10000,
    csNeedsBorderPaint = 0x20000,
    csParentBackground = 0x40000,
};
using TControlStyle = QFlags<TControlStyleFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TControlStyle)

enum TControlStateFlag {
    csLButtonDown = 0x1,
    csClicked = 0x2,
    csPalette = 0x4,
    csReadingState = 0x8,
    csAlignmentNeeded = 0x10,
    csFocusing = 0x20,
    csCreating = 0x40,
    csPaintCopy = 0x80,
    csCustomPaint = 0x100,
    csDestroyingHandle = 0x200,
    csDocking = 0x400,
};
using TControlState = QFlags<TControlStateFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TControlState)

// ---- events ----

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

inline constexpr int WHEEL_DELTA = 120;

// What a control's tool tip is about to show; CMHintShow may change it.
struct THintInfo
{
    TControl* HintControl = nullptr;
    TPoint CursorPos;     // in the hint control's client coordinates
    TRect CursorRect;     // the hint hides when the mouse leaves it (client coordinates)
    QString HintStr;
    int HintMaxWidth = 0;
    int HideTimeout = -1;  // milliseconds; -1 for the style's default
};

// Limits on a control's size; 0 is no limit.
class TSizeConstraints : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
public:
    explicit TSizeConstraints(TControl* Control = nullptr) : FControl(Control) {}
    int MaxHeight() const { return FMaxHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MinHeight() const { return FMinHeight; }
    int MinWidth() const { return FMinWidth; }
    void SetMaxHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMinHeight(int Value);
    void SetMinWidth(int Value);
    // Clamps a size to the limits.
    void Apply(int& Width, int& Height) const;
    void Assign(TPersistent* Source) override;

private:
    void Changed();
    TControl* FControl;
    int FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// ---- TControl ----

// Answers the container interface's Parent for every control, under a name
// that leaves TControl free to declare Parent() with the narrower type.
class TControlParentLink : public IControlParent
{
public:
    TComponent* Parent() const final { return ParentLinkComponent(); }

protected:
    virtual TComponent* ParentLinkComponent() const = 0;
};

class TControl : public TComponent, public TControlParentLink
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(Ui::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(Ui::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
public:
    Q_INVOKABLE explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    // ---- parent ----
    // The windowed control this control sits in. (A member template: it
    // hides the interface's Parent, which returns a component, without
    // overriding it, since TWinControl is not yet complete here.)
    template <class = void>
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    // The form that holds the control (the control itself when it is one).
    TCustomForm* ParentForm() const;

    // ---- bounds (in the parent's client coordinates) ----
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TRect ClientRect() const { return TRect(0, 0, ClientWidth(), ClientHeight()); }
    // The offset of the client area inside the control's bounds.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& P) const;
    TPoint ScreenToClient(const TPoint& P) const;
    TPoint ClientToParent(const TPoint& P, TWinControl* AParent = nullptr) const;
    TSizeConstraints* Constraints() const { return FConstraints; }

    // ---- alignment ----
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    void BringToFront();
    void SendToBack();

    // ---- appearance ----
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    // Enabled here and in every parent.
    bool IsEnabledInTree() const;
    TFont* Font() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftScrollBar() const { return FBiDiMode == bdRightToLeft; }
    // The caption or text (one value on the platform).
    QString Caption() const { return GetText(); }
    void SetCaption(const QString& Value) { SetText(Value); }
    QString Text() const { return GetText(); }
    void SetText(const QString& Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }

    // ---- painting ----
    virtual void Invalidate();
    // Paints what is invalid now.
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }

    // ---- messages and scaling ----
    NativeInt Perform(unsigned Msg, NativeInt WParam = 0, NativeInt LParam = 0);
    // Scales bounds and (unless it follows the parent) the font by M/D.
    void ScaleBy(int M, int D);
    virtual void ChangeScale(int M, int D);

    // ---- events ----
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TContextPopupEvent OnContextPopup;

    // ---- what the window bridge calls (see ControlBridge.cpp) ----
    // Input in client coordinates, the way the window system reports it.
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool Double);
    void HandleMouseMove(TShiftState Shift, int X, int Y);
    void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    bool HandleMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
    void HandleContextPopup(const TPoint& MousePos, bool& Handled);
    virtual void CMMouseEnter();
    virtual void CMMouseLeave();
    // The tool tip is about to show: return false to show none.
    virtual bool CMHintShow(THintInfo& HintInfo) { return true; }
    // A press in progress is abandoned (the window lost the focus or a
    // popup opened): drop any tracking.
    virtual void CMCancelMode(TControl* Sender) {}
    // The application's style or palette changed.
    virtual void CMStyleChanged() { Invalidate(); }

    virtual void Click();
    virtual void DblClick();

protected:
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
    virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual QString GetText() const { return FText; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    // Notifications (the platform's component messages).
    virtual void CMFontChanged();
    virtual void CMParentFontChanged();
    virtual void CMColorChanged();
    virtual void CMParentColorChanged();
    virtual void CMEnabledChanged();
    virtual void CMVisibleChanged();
    virtual void CMTextChanged();
    virtual void CMBiDiModeChanged();
    virtual void CMParentBiDiModeChanged();
    virtual void CMHintChanged() {}
    virtual void CMCursorChanged() {}
    // Messages sent with Perform or posted; the default handles none.
    virtual void WndProc(TMessage& Message);

    // Parent's realignment after a change that moves aligned controls.
    void RequestAlign();
    // Remembers the bounds anchors are kept relative to.
    void UpdateAnchorRules();
    // The bounds changed; a windowed control moves its widget.
    virtual void BoundsChanged(const TRect& OldBounds);
    // Whether the control takes part in its parent's layout and painting.
    bool IsShownInParent() const;

private:
    friend class TWinControl;
    friend class TControlBridge;
    TComponent* ParentLinkComponent() const override;
    void ApplyParentFont();
    void ApplyParentColor();
    void ApplyParentBiDiMode();

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors = DefaultAnchors;
    TRect FAnchorBase;
    TSize FOriginalParentSize;
    bool FAnchorMove = false;
    bool FVisible = true;
    bool FEnabled = true;
    TFont* FFont;
    bool FParentFont = true;
    bool FUpdatingFont = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
    TPopupMenu* FPopupMenu = nullptr;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    QString FText;
    TControlStyle FControlStyle = TControlStyle(csCaptureMouse) | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState FControlState;
    TSizeConstraints* FConstraints;
    int FWheelAccumulator = 0;
};

// ---- TWinControl ----

class TWinControl : public TControl, public IControlContainer
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
public:
    Q_INVOKABLE explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    // ---- children (z-order: the last is on top) ----
    int ControlCount() const override { return int(FControls.size()); }
    TControl* Controls(int Index) const override;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* AControl) const;
    // The topmost visible child at P (client coordinates); windowed children
    // only when AllowWinControls.
    TControl* ControlAtPos(const TPoint& P, bool AllowDisabled, bool AllowWinControls = false) const;

    // ---- the window ----
    // The control's widget, created (with every windowed parent's) on first use.
    QWidget* Widget();
    QWidget* Handle() { return Widget(); }
    bool HandleAllocated() const { return FWidget != nullptr; }
    void HandleNeeded();
    // Destroys and creates the window again (its children come back with it).
    void RecreateWnd();
    // Whether the window is visible on screen now.
    bool Showing() const;
    // The control whose window is Widget or holds it (nullptr when none).
    static TWinControl* FindControl(const QWidget* Widget);

    // ---- focus and tab order ----
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // The position among the parent's windowed children in tab order; -1 when
    // the control has no parent.
    int TabOrder() const;
    void SetTabOrder(int Value);
    // The windowed descendants in tab order (depth first).
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    // The next (or previous) control from CurControl that can take the focus,
    // wrapping around; nullptr when none.
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    // The keys the control handles itself (DLGC_...).
    virtual unsigned DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    // ---- alignment ----
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    // Lays out the aligned and anchored children again.
    void Realign();
    int ClientWidth() const override;
    int ClientHeight() const override;

    // ---- appearance ----
    TBrush* Brush() const { return FBrush; }
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool Value);
    void Invalidate() override;
    void Update() override;
    void ChangeScale(int M, int D) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // ---- events ----
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // ---- what the window bridge calls ----
    // The two phases of a key: the form's preview, then the control. Each
    // returns true when the key was consumed (set to 0).
    bool HandleKeyDown(Word& Key, TShiftState Shift);
    bool HandleKeyPress(QChar& Key);
    bool HandleKeyUp(Word& Key, TShiftState Shift);
    // Tab, Enter and Escape the control does not want: the form's turn.
    virtual bool CMDialogKey(Word Key, TShiftState Shift);
    // Focus arrived or left. A window that becomes active again gives the
    // focus back to the control that had it: no second DoEnter then, and no
    // DoExit when the window merely loses activation.
    void HandleFocusIn(bool Reactivated);
    void HandleFocusOut();
    // Paints the control and its graphic children through a painter on its window.
    void PaintHandler(QPainter* Painter, const QRegion& Region);
    // A widget event the bridge does not route itself (forms take close and
    // activation); true when handled.
    virtual bool WidgetEvent(QEvent* Event) { return false; }
    // The window's size changed from outside (a user resize).
    void WidgetResized(int AWidth, int AHeight);
    void WidgetMoved(int ALeft, int ATop);
    virtual void CMShowingChanged();

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();

protected:
    // Makes the widget. The default is a plain widget whose paint the
    // control does itself; standard controls return the Qt widget they wrap.
    virtual QWidget* CreateWidget(QWidget* ParentWidget);
    // Creates the window and then the children's; overrides call the
    // inherited method first.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // True for controls that paint themselves (custom controls, forms,
    // panels): the bridge fills the background and calls PaintWindow.
    virtual bool PaintsItself() const { return true; }
    virtual void PaintWindow(TCanvas* ACanvas) {}
    // The rectangle children align in (the client rectangle by default).
    virtual void AdjustClientRect(TRect& Rect) const {}
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    // Puts the widget's visible, enabled, font, colour, cursor and hint
    // state in line with the control.
    virtual void UpdateWidget();
    void CMFontChanged() override;
    void CMColorChanged() override;
    void CMEnabledChanged() override;
    void CMVisibleChanged() override;
    void CMBiDiModeChanged() override;
    void CMCursorChanged() override;
    void BoundsChanged(const TRect& OldBounds) override;
    // Focus policy of the widget: custom windows take the focus by code only.
    virtual void UpdateFocusPolicy();
    QWidget* FWidget = nullptr;
    // Forwards the widget's events; Watch adds inner widgets.
    class TControlBridge* FBridge = nullptr;

private:
    friend class TControl;
    friend class TControlBridge;
    void DestroyChildHandles();
    void AnchorControl(TControl* AControl, const TSize& ParentSize);
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    TBrush* FBrush;
    bool FTabStop = false;
    bool FDoubleBuffered = false;
    bool FParentBackground = true;
    int FAlignLevel = 0;
    bool FAligning = false;
    bool FAlignPending = false;
    TControl* FMouseControl = nullptr;    // graphic child under the mouse
    TControl* FCaptureControl = nullptr;  // graphic child that took a press
};

// ---- TCustomControl and TGraphicControl ----

// A windowed control that paints itself through its canvas.
class TCustomControl : public TWinControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomControl(TComponent* AOwner = nullptr);
    ~TCustomControl() override;
    // Draws during Paint; measures text at any time.
    TCanvas* Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(TCanvas* ACanvas) override { Paint(); }
    void CMFontChanged() override;

private:
    friend class TWinControl;
    TCanvas* FCanvas;
};

// A control without a window: its parent paints it and gives it the mouse.
class TGraphicControl : public TControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TGraphicControl(TComponent* AOwner = nullptr);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    void CMFontChanged() override;

private:
    friend class TWinControl;
    TCanvas* FCanvas;
};
