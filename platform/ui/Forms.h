#pragma once
// Unit Forms: forms, the application object, the screen and the mouse.
//
// A form is a top-level window. Show makes it visible (centred first when
// Position asks), ShowModal runs a nested event loop until ModalResult is
// set (by code or a button's ModalResult) and the close is allowed, Close
// asks OnCloseQuery and then OnClose what to do (hide, free later, nothing).
// Application, Screen and Mouse are the process-wide objects of the
// platform; they exist from start-up and are never freed.

#include "platform/ui/Controls.h"

#include <QPointer>
#include <functional>

class QEventLoop;
class TMonitor;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// ---- forms ----

class TCustomForm : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(Ui::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(Ui::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
public:
    Q_INVOKABLE explicit TCustomForm(TComponent* AOwner = nullptr);
    ~TCustomForm() override;

    // ---- window ----
    TCanvas* Canvas() const { return FCanvas; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    // The form's client size is its window's inner size.
    void SetClientSize(int AWidth, int AHeight) { SetBounds(Left(), Top(), AWidth, AHeight); }
    // Whether the form's window is the active window.
    bool Active() const;

    // ---- focus ----
    TWinControl* ActiveControl() const { return FActiveControl; }
    // Focuses the control when the form is showing; remembers it otherwise.
    void SetActiveControl(TWinControl* Value);
    // Records the focused control without moving the focus.
    void SetActiveControlOnly(TWinControl* Value);
    // The control that last entered (had DoEnter) and has not exited since.
    TWinControl* FocusedControl() const { return FFocusedControl; }
    // Tab and Shift+Tab move the focus; Enter and Escape go to the buttons.
    bool CMDialogKey(Word Key, TShiftState Shift) override;

    // ---- showing and closing ----
    void Show();
    // Shows the form modally and returns its ModalResult; raises
    // EInvalidOperation "Cannot make a visible window modal" when it shows.
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    // Non-zero ends a modal loop (when the close is allowed).
    void SetModalResult(TModalResult Value);
    bool Modal() const { return FModalLoop != nullptr; }
    // Asks OnCloseQuery, then OnClose: hides (default), frees later or stays.
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the events being handled are done.
    void Release();
    // Fires OnCreate; Application->CreateForm calls it after construction.
    virtual void AfterConstruction();
    void BeforeDestruction() override;

    // ---- events ----
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    bool WidgetEvent(QEvent* Event) override;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    void PaintWindow(TCanvas* ACanvas) override;
    void CMVisibleChanged() override;
    void CMTextChanged() override;
    void CMShowingChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    // Applies minimum size, border style and flags to the window.
    void UpdateWindowFlags();

private:
    void PlaceOnShow();
    void FocusFirstControl();
    TCanvas* FCanvas;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDefaultPosOnly;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    friend class TWinControl;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    // A control whose exit failed: the focus is on its way back to it, and
    // the control that holds it meanwhile is not entered.
    TWinControl* FExitRefused = nullptr;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FCreated = false;
    bool FDestroyFired = false;
    bool FVisibleClosing = false;
};

class TForm : public TCustomForm
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TForm(TComponent* AOwner = nullptr);
};

// The form that holds a control (the control itself when it is a form);
// nullptr when it sits in no form.
TCustomForm* GetParentForm(TControl* Control);

// ---- application ----

class TApplication : public TComponent
{
    Q_GADGET PM_OBJECT
public:
    explicit TApplication(TComponent* AOwner = nullptr);

    // Installs the exception reporter that shows errors in a message box.
    void Initialize();
    // Creates a form of class T owned by the application (the first one
    // becomes the main form) and runs its OnCreate.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        AdoptForm(Reference);
    }
    // Shows the main form and runs the event loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    // Waits for one batch of events and handles it.
    void HandleMessage();

    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* Value) { FMainForm = Value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value);
    bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
    QString ExeName() const;

    // ---- errors ----
    // EAbort is silent; otherwise OnException, or ShowException.
    void HandleException(const Exception& E);
    // Reports through the replaceable exception reporter.
    void ShowException(const Exception& E);

    // ---- hints ----
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    int HintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(int Value) { FHintShortPause = Value; }
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    // Hides a hint that shows.
    void CancelHint();
    // Shows the hint of the control under the cursor at P (screen).
    void ActivateHint(const TPoint& CursorPos);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value) { FBiDiMode = Value; }
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

    TIdleEvent OnIdle;
    TExceptionEvent OnException;
    TNotifyEvent OnHint;

private:
    void AdoptForm(TCustomForm* Form);
    void HookIdle();
    void DoIdle();
    QString FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FMainFormOnTaskBar = false;
    bool FShowHint = true;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    int FHintShortPause = 50;
    TColor FHintColor = clInfoBk;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FIdleHooked = false;
    bool FInIdle = false;
};

// ---- screen ----

// One monitor of the screen.
class TMonitor : public TObject
{
    Q_GADGET PM_OBJECT
public:
    TMonitor(int Index, const TRect& Bounds, const TRect& WorkArea, bool Primary)
        : FIndex(Index), FBounds(Bounds), FWorkArea(WorkArea), FPrimary(Primary) {}
    int MonitorNum() const { return FIndex; }
    TRect BoundsRect() const { return FBounds; }
    TRect WorkareaRect() const { return FWorkArea; }
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    bool Primary() const { return FPrimary; }

private:
    int FIndex;
    TRect FBounds, FWorkArea;
    bool FPrimary;
};

class TScreen : public TComponent, public IFormContainer
{
    Q_GADGET PM_OBJECT
public:
    explicit TScreen(TComponent* AOwner = nullptr);
    ~TScreen() override;

    // The logical resolution (96 at 100 %).
    int PixelsPerInch() const;
    int Width() const;
    int Height() const;
    // The work area of the primary monitor.
    TRect WorkAreaRect() const;
    int MonitorCount() const;
    TMonitor* Monitors(int Index) const;
    // The monitor that holds P (the nearest one when none does).
    TMonitor* MonitorFromPoint(const TPoint& P) const;
    TMonitor* MonitorFromRect(const TRect& R) const;

    // The busy cursor and others: anything but crDefault overrides the
    // cursor of every window until set back to crDefault.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    // ---- forms (IFormContainer) ----
    int FormCount() const override { return int(FForms.size()); }
    TCustomForm* Forms(int Index) const override;
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int Index) const { return Forms(Index); }
    TCustomForm* ActiveForm() const;
    TCustomForm* ActiveCustomForm() const { return ActiveForm(); }
    TWinControl* ActiveControl() const;

    TFont* HintFont() const { return FHintFont; }
    TFont* MenuFont() const { return FMenuFont; }
    TFont* IconFont() const { return FIconFont; }
    TFont* MessageFont() const { return FMessageFont; }

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void RefreshMonitors() const;
    std::vector<TCustomForm*> FForms;
    mutable std::vector<TMonitor*> FMonitors;
    TCursor FCursor = crDefault;
    TFont* FHintFont;
    TFont* FMenuFont;
    TFont* FIconFont;
    TFont* FMessageFont;
};

// ---- mouse ----

class TMouse : public TObject
{
    Q_GADGET PM_OBJECT
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& Value);
    int WheelScrollLines() const;
    bool IsDragging() const { return false; }
    // The control that holds the mouse while a button is down.
    TControl* Capture() const;
};

extern TApplication* Application;

// Runs event handling that Qt started (a signal, a timer, a widget event):
// an exception goes to Application->HandleException, never into Qt; false
// when one did. platform/ui/EventGuard.h wraps slots in it.
bool CallHandler(const std::function<void()>& Handler);
extern TScreen* Screen;
extern TMouse* Mouse;
