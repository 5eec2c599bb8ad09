// Forms, the application object, the screen and the mouse.
//
// A modal form runs a nested QEventLoop that SetModalResult ends; the loop
// is entered again when OnCloseQuery or OnClose refuses the close, so a
// refused close never hides the form. Closing the window from its frame
// goes through Close like a call from code.
#include "platform/ui/Forms.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

// These objects are built during static initialisation, before any QApplication exists. So
// HookIdle, SetTitle, ExeName, SetCursor and the TScreen size queries check for an application or
// a screen before they call into Qt.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;
TMouse* Mouse = new TMouse;

namespace {

// Raises and activates a window; the headless platform has no stacking to change.
void BringWindowToFront(QWidget* Window)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        Window->raise();
    Window->activateWindow();
}

}  // namespace

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TCanvas)
{
    SetParentFont(false);
    SetColor(clBtnFace);
    // Forms start hidden. Show or ShowModal makes them visible, which goes through
    // CMVisibleChanged.
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetControlStyle(ControlStyle() | csAcceptsControls);
    // Each form joins Screen's list here and leaves it in the destructor, so Screen->Forms
    // reflects the forms that are alive.
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // A form freed during ShowModal stops its nested loop. FModalLoop points at a QEventLoop on
    // ShowModal's stack, and exec returns once the current event is done.
    if (FModalLoop)
        FModalLoop->exit();
    Screen->RemoveForm(this);
    // Keeps Application from holding a pointer to a freed main form.
    if (Application && Application->MainForm() == this)
        Application->SetMainForm(nullptr);
    DestroyWnd();
    delete FCanvas;
}

QWidget* TCustomForm::CreateWidget(QWidget* ParentWidget)
{
    // A form is always a window of its own, whatever its parent.
    auto* widget = new QWidget(nullptr, Qt::Window);
    // Opaque painting tells Qt the form fills its whole area, so Qt does not clear the background
    // first. Mouse tracking delivers moves even with no button down.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setMouseTracking(true);
    return widget;
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    FWidget->setWindowTitle(Caption());
    UpdateWindowFlags();
}

void TCustomForm::UpdateWindowFlags()
{
    if (!FWidget)
        return;
    Qt::WindowFlags flags = Qt::Window;
    // bsNone adds to the plain window flags. bsDialog and the tool styles replace them. Every
    // other style, bsSingle included, keeps a plain Qt::Window.
    switch (FBorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case bsToolWindow: case bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    // Qt hides a visible widget when its window flags change. So visibility is captured first and
    // restored afterwards, and the flags are only set when they differ, which avoids a needless
    // hide and show.
    const bool visible = FWidget->isVisible();
    if (FWidget->windowFlags() != flags)
        FWidget->setWindowFlags(flags);
    const bool fixed = FBorderStyle == bsDialog || FBorderStyle == bsSingle || FBorderStyle == bsToolWindow;
    // Fixed styles pin the window to its current size. Resizable ones take Constraints, where a
    // maximum of 0 or less means no limit: MaxWidth 0 with MaxHeight 600 gives a maximum of
    // QWIDGETSIZE_MAX by 600.
    if (fixed) {
        FWidget->setFixedSize(Width(), Height());
    } else {
        FWidget->setMinimumSize(Constraints()->MinWidth(), Constraints()->MinHeight());
        FWidget->setMaximumSize(Constraints()->MaxWidth() > 0 ? Constraints()->MaxWidth() : QWIDGETSIZE_MAX,
                                Constraints()->MaxHeight() > 0 ? Constraints()->MaxHeight() : QWIDGETSIZE_MAX);
    }
    if (visible && !FWidget->isVisible())
        FWidget->show();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    UpdateWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    // The state is kept even for a hidden form or one with no window; CMVisibleChanged applies it
    // when the form is shown.
    FWindowState = Value;
    if (!FWidget || !FWidget->isVisible())
        return;
    switch (Value) {
    case wsMaximized: FWidget->showMaximized(); break;
    case wsMinimized: FWidget->showMinimized(); break;
    default: FWidget->showNormal(); break;
    }
}

bool TCustomForm::Active() const
{
    return FWidget && FWidget->isActiveWindow();
}

void TCustomForm::CMTextChanged()
{
    if (FWidget)
        FWidget->setWindowTitle(Caption());
}

void TCustomForm::PaintWindow(TCanvas* ACanvas)
{
    // OnPaint draws through Canvas(), which is attached to the painter of this paint only. End
    // runs after the handler, so Canvas() is meant for use inside OnPaint.
    FCanvas->Attach(ACanvas->Painter());
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    if (OnPaint)
        OnPaint(this);
    FCanvas->End();
}

// ---- focus ----

void TCustomForm::SetActiveControlOnly(TWinControl* Value)
{
    if (Value == FActiveControl)
        return;
    // The free notification moves from the old control to the new one, so Notification can clear
    // FActiveControl if that control is freed. OnActiveControlChange fires only on a real change.
    if (FActiveControl)
        FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Value;
    if (Value)
        Value->FreeNotification(this);
    if (Screen->OnActiveControlChange)
        Screen->OnActiveControlChange(Screen);
}

void TCustomForm::SetActiveControl(TWinControl* Value)
{
    // The control must lie inside this form and must not be the form itself.
    if (Value && (!ContainsControl(Value) || Value == this))
        throw EInvalidOperation(QStringLiteral("Invalid active control"));
    SetActiveControlOnly(Value);
    // On a hidden form, or with a control that cannot take focus, the control is only recorded;
    // FocusFirstControl focuses it when the form is shown.
    if (Value && FWidget && FWidget->isVisible() && Value->CanFocus())
        Value->SetFocus();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Drops any pointer that would be left dangling when the component it names is freed.
    if (Operation == opRemove && AComponent == FActiveControl)
        FActiveControl = nullptr;
    if (Operation == opRemove && AComponent == FFocusedControl)
        FFocusedControl = nullptr;
    if (Operation == opRemove && AComponent == FExitRefused)
        FExitRefused = nullptr;
}

bool TCustomForm::CMDialogKey(Word Key, TShiftState Shift)
{
    if (Key == VK_TAB) {
        // Ctrl+Tab and Alt+Tab are not consumed. Shift+Tab reverses the direction, and the search
        // starts from the recorded active control.
        if (Shift.testFlag(ssCtrl) || Shift.testFlag(ssAlt))
            return false;
        SelectNext(FActiveControl, !Shift.testFlag(ssShift), true);
        return true;
    }
    return TWinControl::CMDialogKey(Key, Shift);
}

void TCustomForm::FocusFirstControl()
{
    // The remembered active control wins if it can take focus. Otherwise FindNextControl picks
    // one, starting from no control.
    if (FActiveControl && FActiveControl->CanFocus()) {
        FActiveControl->SetFocus();
        return;
    }
    if (TWinControl* first = FindNextControl(nullptr, true, true, false))
        first->SetFocus();
}

// ---- showing and closing ----

void TCustomForm::PlaceOnShow()
{
    TRect area = Screen->WorkAreaRect();
    // Worked example: a work area of (0,0)-(1920,1040) and a 320x240 form give Left (1920-320)/2 =
    // 800 and Top (1040-240)/2 = 400. The host cases fall through using the host's bounds, or the
    // primary work area when the host is missing, is this form, or is hidden. Any other position
    // leaves the bounds alone.
    switch (FPosition) {
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* host = FPosition == poMainFormCenter ? Application->MainForm()
                                                          : DynamicAs<TCustomForm>(Owner());
        if (host && host != this && host->Visible())
            area = host->BoundsRect();
        [[fallthrough]];
    }
    case poScreenCenter:
    case poDesktopCenter:
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
                  Width(), Height());
        break;
    default:
        break;
    }
}

void TCustomForm::CMVisibleChanged()
{
    if (Visible()) {
        // The window must exist before it is placed. Modality is set before show because Qt
        // ignores a modality change on a window that is already visible. Focus is set last, once
        // the window shows.
        HandleNeeded();
        PlaceOnShow();
        UpdateWindowFlags();
        DoShow();
        if (FModalLoop)
            FWidget->setWindowModality(Qt::ApplicationModal);
        switch (FWindowState) {
        case wsMaximized: FWidget->showMaximized(); break;
        case wsMinimized: FWidget->showMinimized(); break;
        default: FWidget->show(); break;
        }
        BringWindowToFront(FWidget);
        FocusFirstControl();
    } else if (FWidget) {
        FWidget->hide();
        // Modality is reset after hiding, so a later non-modal Show is not application-modal.
        FWidget->setWindowModality(Qt::NonModal);
        DoHide();
    }
}

// Left empty: CMVisibleChanged shows and hides the window.
void TCustomForm::CMShowingChanged()
{
}

void TCustomForm::Show()
{
    SetVisible(true);
    // Also raises a form that was already visible, where SetVisible changes nothing.
    if (FWidget)
        BringWindowToFront(FWidget);
}

void TCustomForm::SetModalResult(TModalResult Value)
{
    FModalResult = Value;
    // mrNone is only recorded. Any other value ends a running modal loop, and outside one it is
    // just stored.
    if (Value != mrNone && FModalLoop)
        FModalLoop->exit();
}

TModalResult TCustomForm::ShowModal()
{
    // Only a hidden, enabled form that is not already modal can be shown modally.
    if (Visible() || !Enabled() || FModalLoop)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    QEventLoop loop;
    FModalLoop = &loop;
    FModalResult = mrNone;
    const TCursor cursor = Screen->Cursor();
    // An override cursor, such as a busy cursor, is cleared while the dialog runs and restored on
    // every path except the freed-form return.
    Screen->SetCursor(crDefault);
    QPointer<QWidget> alive;
    try {
        Show();
        alive = FWidget;
        for (;;) {
            // A result set during Show, for example in OnShow, arrives before exec starts, and
            // QEventLoop::exit has no effect on a loop that is not running. So exec is skipped
            // when a result already exists.
            if (FModalResult == mrNone)
                loop.exec(QEventLoop::DialogExec);
            // The QPointer clears when the widget goes with the form, so nothing on this is
            // touched after that.
            if (!alive)
                return mrCancel;  // freed while modal
            // The loop ended without a result, for example through exit from the destructor. That
            // counts as a cancel.
            if (FModalResult == mrNone)
                FModalResult = mrCancel;
            // The close may be refused: then the loop goes on.
            if (!CloseQuery()) {
                FModalResult = mrNone;
                continue;
            }
            // Any close action other than caNone ends the loop, and the form is hidden below.
            TCloseAction action = caHide;
            DoClose(action);
            if (action == caNone) {
                FModalResult = mrNone;
                continue;
            }
            break;
        }
    } catch (...) {
        // If Show or a handler throws, the loop pointer and cursor are restored and the exception
        // goes on; the form is not hidden.
        FModalLoop = nullptr;
        Screen->SetCursor(cursor);
        throw;
    }
    FModalLoop = nullptr;
    // Hidden after FModalLoop is cleared, so CMVisibleChanged runs outside modal state and resets
    // the modality.
    Hide();
    Screen->SetCursor(cursor);
    return FModalResult;
}

bool TCustomForm::CloseQuery()
{
    // With no handler, closing is allowed.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Close()
{
    if (FModalLoop) {
        // Inside a modal loop, Close only sets mrCancel. ShowModal then asks CloseQuery and
        // OnClose itself, so they are not asked twice.
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caNone:
        return;
    // Minimizing neither hides the form nor ends the application.
    case caMinimize:
        SetWindowState(wsMinimized);
        return;
    case caFree:
        // Hidden now and freed later through Release, which defers the deletion.
        Hide();
        Release();
        break;
    default:
        Hide();
        break;
    }
    // Closing the main form by hiding or freeing it ends the application; caNone and caMinimize
    // returned earlier.
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TCustomForm::Release()
{
    // Freed from the event loop, after the handler that asked returns; a
    // form freed before then takes the request with its window.
    HandleNeeded();
    // HandleNeeded makes sure FWidget exists to serve as the timer's context object. Qt drops a
    // single-shot timer whose context is destroyed first.
    QTimer::singleShot(0, FWidget, GuardedSlot([this] { Free(); }));
}

bool TCustomForm::WidgetEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Close:
        // The frame's close button asks like Close; the window stays unless
        // the form hides itself.
        Event->ignore();
        if (!FVisibleClosing) {
            FVisibleClosing = true;
            try {
                Close();
            } catch (...) {
                FVisibleClosing = false;
                throw;
            }
            FVisibleClosing = false;
        }
        return true;
    // Activation events return false, so the default handling still runs.
    case QEvent::WindowActivate:
        if (OnActivate)
            OnActivate(this);
        if (Screen->OnActiveFormChange)
            Screen->OnActiveFormChange(Screen);
        return false;
    case QEvent::WindowDeactivate:
        if (OnDeactivate)
            OnDeactivate(this);
        return false;
    default:
        return false;
    }
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::AfterConstruction()
{
    // AdoptForm always calls this, so the flag makes OnCreate fire at most once.
    if (FCreated)
        return;
    FCreated = true;
    DoCreate();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::BeforeDestruction()
{
    // OnDestroy fires once. An Exception from it is reported through Application instead of
    // stopping the destruction.
    if (!FDestroyFired) {
        FDestroyFired = true;
        try {
            DoDestroy();
        } catch (const Exception& e) {
            Application->HandleException(e);
        }
    }
    TWinControl::BeforeDestruction();
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TCustomForm* GetParentForm(TControl* Control)
{
    // Climbs to the topmost parent. A button on a panel on a form gives the form, while a
    // parentless control that is not a form gives nullptr.
    TControl* top = Control;
    while (top && top->Parent())
        top = top->Parent();
    return DynamicAs<TCustomForm>(top);
}

// ---- TApplication ----

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::Initialize()
{
    // HookIdle does nothing before a QApplication exists, so Run, ProcessMessages and
    // HandleMessage try again. The reporter stays silent for EAbort and shows any other error in a
    // message box.
    HookIdle();
    SetExceptionReporter([](const Exception& e) {
        if (dynamic_cast<const EAbort*>(&e))
            return;
        MessageDlg(e.Message(), mtError, TMsgDlgButtons(mbOK), 0);
    });
}

void TApplication::AdoptForm(TCustomForm* Form)
{
    // The first form adopted becomes the main form; later ones never replace it.
    if (!FMainForm)
        FMainForm = Form;
    Form->AfterConstruction();
}

void TApplication::SetTitle(const QString& Value)
{
    FTitle = Value;
    if (QGuiApplication::instance())
        QGuiApplication::setApplicationDisplayName(Value);
}

QString TApplication::ExeName() const
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void TApplication::Run()
{
    HookIdle();
    // Returns at once when there is no main form or when Terminate was already called.
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    // The flag makes a later Run return at once.
    FTerminated = true;
    QCoreApplication::quit();
}

void TApplication::ProcessMessages()
{
    HookIdle();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    HookIdle();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::HookIdle()
{
    // FIdleHooked is set only once a dispatcher is found, so a call that is too early lets a later
    // one connect. aboutToBlock is emitted when the loop is about to wait for events.
    if (FIdleHooked || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    FIdleHooked = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] { DoIdle(); });
}

void TApplication::DoIdle()
{
    // FInIdle stops a second OnIdle from starting when the handler processes events itself.
    if (!OnIdle || FInIdle)
        return;
    FInIdle = true;
    bool done = true;
    try {
        OnIdle(this, done);
    } catch (const Exception& e) {
        HandleException(e);
    }
    FInIdle = false;
    // Not done: idle again as soon as the loop is idle again.
    if (!done)
        QTimer::singleShot(0, QAbstractEventDispatcher::instance(), [] {});
}

void TApplication::HandleException(const Exception& E)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    if (OnException)
        OnException(this, E);
    else
        ShowException(E);
}

void TApplication::ShowException(const Exception& E)
{
    ReportException(E);
}

void TApplication::CancelHint()
{
    QToolTip::hideText();
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    if (!FShowHint)
        return;
    // The hint comes from the deepest control under the cursor: first the windowed control that
    // owns the widget there, then whichever control ControlAtPos finds at that point, falling back
    // to the windowed control.
    QWidget* widget = QApplication::widgetAt(CursorPos.ToQPoint());
    TWinControl* control = TWinControl::FindControl(widget);
    if (!control)
        return;
    const TPoint local = control->ScreenToClient(CursorPos);
    TControl* target = control->ControlAtPos(local, true);
    if (!target)
        target = control;
    if (target->ShowHint() && !target->Hint().isEmpty())
        QToolTip::showText(CursorPos.ToQPoint(), GetShortHint(target->Hint()), widget);
}

bool CallHandler(const std::function<void()>& Handler)
{
    // A handler of the application's own that raises again is reported as
    // text; nothing unwinds into Qt either way.
    auto report = [](const Exception& E) {
        // The inner try keeps an exception thrown by OnException or by the message box from
        // escaping; the message then goes to qWarning.
        try {
            if (Application)
                Application->HandleException(E);
            else
                qWarning("%s", qUtf8Printable(E.Message()));
        } catch (...) {
            qWarning("Exception in the exception handler: %s", qUtf8Printable(E.Message()));
        }
    };
    try {
        Handler();
        return true;
    } catch (const Exception& e) {
        // Exception, std::exception (through its what() text) and anything else are all reported.
        // Only a handler that finished without throwing returns true.
        report(e);
    } catch (const std::exception& e) {
        report(Exception(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(Exception(QStringLiteral("Unknown exception")));
    }
    return false;
}

// ---- TScreen ----

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner), FHintFont(new TFont), FMenuFont(new TFont), FIconFont(new TFont),
      FMessageFont(new TFont)
{
    // The framework's classes, for code that recognises controls by class.
    RegisterControlClasses({ClassOf<TControl>(), ClassOf<TWinControl>(), ClassOf<TCustomForm>(),
                            ClassOf<TScreen>()});
}

TScreen::~TScreen()
{
    // The monitors belong to Screen; Monitors() hands out these pointers.
    for (TMonitor* m : FMonitors)
        delete m;
    delete FHintFont;
    delete FMenuFont;
    delete FIconFont;
    delete FMessageFont;
}

int TScreen::PixelsPerInch() const
{
    return ScreenPixelsPerInch();
}

int TScreen::Width() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    // 0 when there is no primary screen, such as before the QApplication exists.
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Falls back to 1024x768 when there is no primary screen.
    return s ? TRect(s->availableGeometry()) : TRect(0, 0, 1024, 768);
}

void TScreen::RefreshMonitors() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // When the count and both rectangles of each monitor match by index, the existing objects are
    // kept, so pointers from earlier calls stay valid. On any difference all of them are deleted
    // and rebuilt.
    if (int(FMonitors.size()) == screens.size()) {
        bool same = true;
        for (int i = 0; i < screens.size() && same; ++i)
            same = FMonitors[size_t(i)]->BoundsRect() == TRect(screens[i]->geometry())
                   && FMonitors[size_t(i)]->WorkareaRect() == TRect(screens[i]->availableGeometry());
        if (same)
            return;
    }
    for (TMonitor* m : FMonitors)
        delete m;
    FMonitors.clear();
    for (int i = 0; i < screens.size(); ++i)
        FMonitors.push_back(new TMonitor(i, TRect(screens[i]->geometry()), TRect(screens[i]->availableGeometry()),
                                         screens[i] == QGuiApplication::primaryScreen()));
}

int TScreen::MonitorCount() const
{
    RefreshMonitors();
    return int(FMonitors.size());
}

TMonitor* TScreen::Monitors(int Index) const
{
    RefreshMonitors();
    if (Index < 0 || Index >= int(FMonitors.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FMonitors[size_t(Index)];
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& P) const
{
    RefreshMonitors();
    TMonitor* nearest = nullptr;
    long best = -1;
    for (TMonitor* m : FMonitors) {
        const TRect r = m->BoundsRect();
        if (r.Contains(P))
            return m;
        // Right and Bottom are exclusive, so a point at x = Right is 1 away. Example: monitor
        // (0,0)-(1920,1080) and point (2000,500) give dx = 81, dy = 0, d = 6561. On a tie the
        // earlier monitor stays, and with no monitors the result is nullptr.
        const long dx = P.X < r.Left ? r.Left - P.X : (P.X >= r.Right ? P.X - r.Right + 1 : 0);
        const long dy = P.Y < r.Top ? r.Top - P.Y : (P.Y >= r.Bottom ? P.Y - r.Bottom + 1 : 0);
        const long d = dx * dx + dy * dy;
        if (best < 0 || d < best)
            best = d, nearest = m;
    }
    return nearest;
}

TMonitor* TScreen::MonitorFromRect(const TRect& R) const
{
    // The centre uses integer division, so a width of 5 from Left 0 gives x = 2.
    return MonitorFromPoint(TPoint(R.Left + R.Width() / 2, R.Top + R.Height() / 2));
}

void TScreen::SetCursor(TCursor Value)
{
    // Qt's override cursor is a stack. The previous override is popped before a new one is pushed,
    // so Screen holds at most one entry. Going from a busy cursor to crDefault only pops.
    if (Value == FCursor)
        return;
    if (!QGuiApplication::instance()) {
        FCursor = Value;
        return;
    }
    if (FCursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    FCursor = Value;
    if (Value != crDefault)
        QGuiApplication::setOverrideCursor(CursorToQCursor(Value));
}

TCustomForm* TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FForms[size_t(Index)];
}

TCustomForm* TScreen::ActiveForm() const
{
    QWidget* window = QApplication::activeWindow();
    // Only forms whose window exists can match. The result is nullptr when no window is active or
    // the active one is not a form's.
    for (TCustomForm* form : FForms)
        if (form->HandleAllocated() && form->Widget() == window)
            return form;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const
{
    return TWinControl::FindControl(QApplication::focusWidget());
}

void TScreen::AddForm(TCustomForm* Form)
{
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    // Removes every entry for the form.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

// ---- TMouse ----

TPoint TMouse::CursorPos() const
{
    return TPoint(QCursor::pos());
}

void TMouse::SetCursorPos(const TPoint& Value)
{
    QCursor::setPos(Value.ToQPoint());
}

int TMouse::WheelScrollLines() const
{
    return QApplication::wheelScrollLines();
}

TControl* TMouse::Capture() const
{
    return TWinControl::FindControl(QWidget::mouseGrabber());
}
