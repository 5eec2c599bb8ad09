// The bridge from Qt's events to the control's handlers.
//
// Keys run in the platform's two phases: KeyDown with the virtual-key code
// and shift state (the form first when it previews keys), then KeyPress with
// the character; a handler that zeroes the key consumes it, and a consumed
// key-down produces no character. Tab, Enter and Escape go to the form first
// unless the control asks for them (DialogCode). A key the focused control
// leaves alone is never passed on to its parent, as on the platform.
//
// Mouse events reach the graphic child under the mouse (the one that took a
// press keeps the mouse until release); a double click arrives as DblClick
// and then MouseDown with ssDouble. Exceptions never cross into Qt: they go to
// Application->HandleException.
#include "platform/ui/ControlBridge.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

namespace {

// A message posted to a control (PostMessage).
class TMessageEvent : public QEvent
{
public:
    // The event's type is the number MessageEventType registers, which is how Dispatch tells a
    // posted message apart from Qt's own events.
    explicit TMessageEvent(const TMessage& Message)
        : QEvent(QEvent::Type(TControlBridge::MessageEventType())), FMessage(Message) {}
    // A copy of the posted message. WndProc receives it by reference, but any Result it writes
    // stays in this event, and Qt deletes the event after delivery.
    TMessage FMessage;
};

// Every button other than right and middle maps to mbLeft, including Qt::NoButton, which move
// events carry. Mouse uses the button only for presses and releases.
TMouseButton ButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// The character of a key as the platform delivers it: Ctrl with a letter is
// its control code, Enter, Escape, Backspace and Tab their ASCII codes.
QChar CharOf(const QKeyEvent* Event)
{
    const Qt::KeyboardModifiers mods = Event->modifiers();
    const int key = Event->key();
    // Ctrl without Alt turns a letter into its control code, so Ctrl+A gives 1 and Ctrl+Z gives
    // 26. Ctrl with AltGr-style Ctrl+Alt combinations is left to the text below.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        if (key == Qt::Key_BracketLeft) return QChar(char16_t(27));
        if (key == Qt::Key_Backslash) return QChar(char16_t(28));
        if (key == Qt::Key_BracketRight) return QChar(char16_t(29));
    }
    // These four keys give their code whatever the modifiers, so Shift+Tab (Backtab) still gives 9
    // and Ctrl+Enter gives 13.
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return QChar(char16_t(13));
    case Qt::Key_Escape: return QChar(char16_t(27));
    case Qt::Key_Backspace: return QChar(char16_t(8));
    case Qt::Key_Tab: case Qt::Key_Backtab: return QChar(char16_t(9));
    default: break;
    }
    // Any other Ctrl combination, such as Ctrl+1 or Ctrl+F5, has no character, so KeyPressed skips
    // the KeyPress phase for it.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return QChar();
    const QString text = Event->text();
    // Keys whose text is empty (arrows, function keys), other control characters and DEL yield a
    // null QChar, meaning "no character". Otherwise only the first character of the text is used.
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return QChar();
    return text[0];
}

// Runs Body under CallHandler and returns its result. The result stays true when Body throws
// before returning, so callers read their own captured flags instead.
template <class F>
bool Guarded(F&& Body)
{
    bool result = true;
    CallHandler([&] { result = Body(); });
    return result;
}

}  // namespace

int TControlBridge::MessageEventType()
{
    // The function-local static registers the type once, so every posted event and the check in
    // Dispatch use the same number.
    static const int type = QEvent::registerEventType();
    return type;
}

bool PostMessage(TWinControl* Control, unsigned Msg, NativeInt WParam, NativeInt LParam)
{
    // With no control there is no widget to post to, so nothing is queued.
    if (!Control)
        return false;
    // Widget() creates the window if needed. Qt owns the posted event and deletes it after
    // delivery, or discards it when the receiving widget is destroyed first.
    QCoreApplication::postEvent(Control->Widget(), new TMessageEvent(TMessage{Msg, WParam, LParam, 0}));
    return true;
}

TControlBridge::TControlBridge(TWinControl* Control, QWidget* Widget)
    : QObject(Widget), FControl(Control), FWidget(Widget)
{
    // Tags the widget with the control's address as an integer property. The filter then sees each
    // event of the widget before the widget does.
    Widget->setProperty("pmControl", QVariant::fromValue(quintptr(Control)));
    Widget->installEventFilter(this);
}

void TControlBridge::Watch(QWidget* Inner)
{
    // Inner widgets share this bridge. Dispatch receives them as Widget, maps their coordinates
    // into the control's widget, and ignores their paint, resize, move and style events.
    Inner->installEventFilter(this);
}

bool TControlBridge::eventFilter(QObject* Watched, QEvent* Event)
{
    // After Detach, or while the control is being destroyed, every event goes to Qt unfiltered.
    if (!FControl || FControl->ComponentState().testFlag(csDestroying) || !Watched->isWidgetType())
        return false;
    // Each handler below is guarded on its own, so what follows it still
    // runs; this outer guard keeps anything else from reaching Qt.
    bool handled = false;
    // If Dispatch throws before assigning, handled stays false and Qt delivers the event normally.
    CallHandler([&] { handled = Dispatch(static_cast<QWidget*>(Watched), Event); });
    return handled;
}

TControl* TControlBridge::MouseTarget(const QPoint& P) const
{
    // Windowed children are excluded, and so are disabled children (AllowDisabled is false), so a
    // point over them falls back to the control itself.
    if (TControl* child = FControl->ControlAtPos(TPoint(P), false))
        return child;
    return FControl;
}

void TControlBridge::SetMouseControl(TControl* Control)
{
    // FMouseControl holds only graphic children; nullptr stands for the control itself. The early
    // return keeps mouse moves within one child from repeating the enter notification.
    TControl* old = FControl->FMouseControl;
    if (old == Control)
        return;
    FControl->FMouseControl = Control;
    // The old child leaves before the new one enters.
    if (old)
        old->CMMouseLeave();
    if (Control)
        Control->CMMouseEnter();
    // The window shows the cursor of the graphic child under the mouse.
    if (FWidget && FControl->FWidget == FWidget) {
        // crDefault unsets the cursor so the widget shows the one Qt inherits from its parent.
        const TCursor cursor = Control ? Control->Cursor() : FControl->Cursor();
        if (cursor == crDefault)
            FWidget->unsetCursor();
        else
            FWidget->setCursor(CursorToQCursor(cursor));
    }
}

bool TControlBridge::Dispatch(QWidget* Widget, QEvent* Event)
{
    // For a self-painting control's own widget, mouse, wheel, context-menu and key events report
    // handled, so Qt's default handling of the plain widget never runs.
    const bool own = FControl->PaintsItself() && Widget == FControl->FWidget;
    switch (Event->type()) {
    case QEvent::Paint:
        // Paint events of inner widgets reach Qt untouched.
        if (Widget != FControl->FWidget)
            return false;
        return Paint(Widget, static_cast<QPaintEvent*>(Event));
    case QEvent::KeyPress:
        return KeyPressed(Widget, static_cast<QKeyEvent*>(Event));
    case QEvent::KeyRelease:
        return KeyReleased(static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const bool handled = Mouse(Widget, static_cast<QMouseEvent*>(Event));
        // Mouse always returns false, so a wrapped Qt widget still gets its clicks after the
        // handlers ran; only own widgets swallow them.
        return own || handled;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        const TShiftState shift = ShiftFromMouse(wheel->modifiers(), wheel->buttons());
        const TPoint screen(wheel->globalPosition().toPoint());
        // Only the vertical wheel is forwarded; one notch is usually WHEEL_DELTA (120).
        const int delta = wheel->angleDelta().y();
        bool handled = false;
        Guarded([&] {
            // Unhandled, the wheel goes on to the parent, as on the platform.
            for (TWinControl* c = FControl; c && !handled; c = c->Parent())
                handled = c->HandleMouseWheel(shift, delta, screen);
            return true;
        });
        // Accepting keeps Qt from passing the wheel on to the parent widget a second time.
        if (handled || own)
            Event->accept();
        return handled || own;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(Event);
        bool handled = false;
        const QPoint inControl = Widget->mapTo(FControl->FWidget, menu->pos());
        TControl* target = MouseTarget(inControl);
        // A menu opened from the keyboard gets (-1, -1) and is not translated. A click at (50, 30)
        // over a graphic child at Left 40, Top 20 reaches the child as (10, 10).
        TPoint pos = menu->reason() == QContextMenuEvent::Keyboard ? TPoint(-1, -1) : TPoint(inControl);
        if (target != FControl && pos.X != -1)
            pos = TPoint(pos.X - target->Left(), pos.Y - target->Top());
        Guarded([&] {
            target->HandleContextPopup(pos, handled);
            return true;
        });
        return handled || own;
    }
    case QEvent::Enter:
        Guarded([&] {
            // Only the control is told here; its graphic children enter and leave through
            // SetMouseControl as the mouse moves.
            FControl->CMMouseEnter();
            return true;
        });
        return false;
    case QEvent::Leave:
        Guarded([&] {
            // The graphic child under the mouse leaves before the control does.
            SetMouseControl(nullptr);
            FControl->CMMouseLeave();
            return true;
        });
        return false;
    case QEvent::FocusIn: {
        auto* focus = static_cast<QFocusEvent*>(Event);
        // A popup menu taking or returning the focus is not a focus change for the control.
        if (focus->reason() == Qt::PopupFocusReason)
            return false;
        // The widget takes the focus first (a line edit places its cursor),
        // then the control enters, so what it selects stays selected.
        static_cast<QObject*>(Widget)->event(Event);
        Guarded([&] {
            // Reactivated is true when the focus returns because the window became active again.
            FControl->HandleFocusIn(focus->reason() == Qt::ActiveWindowFocusReason);
            return true;
        });
        // The widget already handled this event, so it is consumed; delivering it again would run
        // the widget's focus-in twice.
        return true;
    }
    case QEvent::ToolTip:
        return ShowHint(Widget, static_cast<QHelpEvent*>(Event));
    case QEvent::StyleChange:
    case QEvent::ApplicationPaletteChange:
        if (Widget == FControl->FWidget)
            Guarded([&] {
                FControl->CMStyleChanged();
                return true;
            });
        return false;
    case QEvent::FocusOut: {
        auto* focus = static_cast<QFocusEvent*>(Event);
        Guarded([&] {
            // Runs for every focus loss, including popups and deactivation, before those cases are
            // filtered out below.
            FControl->CMCancelMode(nullptr);
            return true;
        });
        if (focus->reason() == Qt::PopupFocusReason || focus->reason() == Qt::ActiveWindowFocusReason)
            return false;
        // Focus moving between inner widgets of one control is no exit.
        if (TWinControl::FindControl(QApplication::focusWidget()) == FControl)
            return false;
        // HandleFocusOut may free the widget. The QPointer turns null if it does, so the deferred
        // refocus never touches a destroyed widget.
        QPointer<QWidget> widget(FControl->FWidget);
        TWinControl* control = FControl;
        // CallHandler reports false when the handler did not complete.
        if (!CallHandler([&] { control->HandleFocusOut(); })) {
            // A failed exit (an invalid masked entry) keeps the focus.
            QTimer::singleShot(0, widget, [widget] {
                if (widget)
                    widget->setFocus(Qt::OtherFocusReason);
            });
        }
        // Returning false lets the widget run its own focus-out handling.
        return false;
    }
    case QEvent::Resize:
        if (Widget == FControl->FWidget)
            Guarded([&] {
                FControl->WidgetResized(Widget->width(), Widget->height());
                return true;
            });
        return false;
    case QEvent::Move:
        // Only top-level windows report moves: a child widget moves only when the control moves
        // it.
        if (Widget == FControl->FWidget && Widget->isWindow())
            Guarded([&] {
                FControl->WidgetMoved(Widget->x(), Widget->y());
                return true;
            });
        return false;
    case QEvent::Show:
    case QEvent::Hide: {
        // Unlike the default branch, Show and Hide of inner widgets also reach WidgetEvent; only
        // the control's own widget changes Showing.
        if (Widget == FControl->FWidget)
            Guarded([&] {
                FControl->CMShowingChanged();
                return true;
            });
        bool handled = false;
        Guarded([&] {
            handled = FControl->WidgetEvent(Event);
            return true;
        });
        return handled;
    }
    default:
        // Posted messages are always consumed, even when WndProc throws.
        if (Event->type() == MessageEventType()) {
            Guarded([&] {
                FControl->WndProc(static_cast<TMessageEvent*>(Event)->FMessage);
                return true;
            });
            return true;
        }
        // Other events reach WidgetEvent only from the control's own widget.
        if (Widget == FControl->FWidget) {
            bool handled = false;
            Guarded([&] {
                handled = FControl->WidgetEvent(Event);
                return true;
            });
            return handled;
        }
        return false;
    }
}

bool TControlBridge::ShowHint(QWidget* Widget, QHelpEvent* Event)
{
    const QPoint p = Widget->mapTo(FControl->FWidget, Event->pos());
    TControl* target = MouseTarget(p);
    // A hint over a graphic child is measured from the child's top-left. With the child at (40,
    // 20) and the mouse at (45, 27), CursorPos becomes (5, 7).
    const TPoint origin = target == FControl ? TPoint() : target->BoundsRect().TopLeft();
    THintInfo info;
    info.HintControl = target;
    info.CursorPos = TPoint(p.x() - origin.X, p.y() - origin.Y);
    info.CursorRect = target->ClientRect();
    info.HintStr = GetShortHint(target->Hint());
    info.HideTimeout = Application->HintHidePause();
    // Both switches must be on, and CMHintShow is asked only when they are.
    bool show = target->ShowHint() && Application->ShowHint();
    Guarded([&] {
        show = show && target->CMHintShow(info);
        return true;
    });
    if (!show || info.HintStr.isEmpty()) {
        QToolTip::hideText();
        Event->ignore();
        // Returning true stops Qt from showing the widget's own tool tip when no hint is wanted.
        return true;
    }
    TRect area = info.CursorRect;
    // CursorRect is in the target's coordinates. A child rect (0, 0, 30, 10) at origin (40, 20)
    // becomes (40, 20, 70, 30) in the control's widget, then is mapped into Widget.
    OffsetRect(area, origin.X, origin.Y);
    const QRect inWidget(Widget->mapFrom(FControl->FWidget, area.ToQRect().topLeft()), area.ToQRect().size());
    // A HideTimeout of -1 leaves the style's default delay.
    QToolTip::showText(Event->globalPos(), info.HintStr, Widget, inWidget, info.HideTimeout);
    return true;
}

bool TControlBridge::Paint(QWidget* Widget, QPaintEvent* Event)
{
    const bool own = FControl->PaintsItself();
    if (!own) {
        // The Qt widget paints itself; graphic children go on top.
        bool hasGraphic = false;
        for (TControl* c : FControl->FControls)
            hasGraphic = hasGraphic || !Is<TWinControl>(c);
        if (!hasGraphic)
            return false;
        // The widget paints first and the painter opens only afterwards, since a widget takes one
        // active painter at a time; the graphic children then appear on top.
        static_cast<QObject*>(Widget)->event(Event);
    }
    QPainter painter(Widget);
    Guarded([&] {
        FControl->PaintHandler(&painter, Event->region());
        return true;
    });
    return true;
}

bool TControlBridge::KeyPressed(QWidget* Widget, QKeyEvent* Event)
{
    // The replayed key passes through this filter again and must reach the widget untouched.
    if (FResending)
        return false;
    // A key the focused control did not take does not go on to its parent.
    if (TWinControl::FindControl(QApplication::focusWidget()) != FControl && QApplication::focusWidget())
        return true;
    Word key = KeyFromQt(Event->key(), Event->modifiers());
    const TShiftState shift = ShiftFromModifiers(Event->modifiers());
    const bool own = FControl->PaintsItself() && Widget == FControl->FWidget;
    bool consumed = false;
    QChar ch = CharOf(Event);
    // Kept so a character changed by a KeyPress handler can be detected afterwards.
    const QChar original = ch;
    // Handlers may free the control together with its widget.
    QPointer<QWidget> guard(Widget);
    Guarded([&] {
        const unsigned code = FControl->DialogCode();
        // With the default dialog code, Tab, Enter and Escape all go to the form first.
        // DLGC_WANTTAB keeps Tab but not Enter or Escape; DLGC_WANTALLKEYS keeps all three.
        const bool dialogKey = (key == VK_TAB && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
                               || ((key == VK_RETURN || key == VK_ESCAPE) && !(code & DLGC_WANTALLKEYS));
        if (dialogKey && !Event->modifiers().testFlag(Qt::ControlModifier)
            && !Event->modifiers().testFlag(Qt::AltModifier)) {
            // When the form takes the key, the control's KeyDown never runs.
            if (TCustomForm* form = FControl->ParentForm(); form && form->CMDialogKey(key, shift)) {
                consumed = true;
                return true;
            }
        }
        // A key-down consumed here produces no KeyPress.
        if (FControl->HandleKeyDown(key, shift)) {
            consumed = true;
            return true;
        }
        if (!ch.isNull() && guard && FControl->HandleKeyPress(ch))
            consumed = true;
        return true;
    });
    // A destroyed widget must not be handed back to Qt.
    if (consumed || !guard)
        return true;
    // A self-painting widget swallows every key, so none passes on to a parent widget.
    if (own)
        return true;
    if (ch != original && !ch.isNull()) {
        // The character was replaced: the wrapped widget gets the new one.
        QKeyEvent replaced(QEvent::KeyPress, 0, Event->modifiers(), QString(ch), Event->isAutoRepeat());
        // The replacement carries key code 0 and only the new text, so a handler turning 'a' into
        // 'A' makes the wrapped widget insert 'A'.
        FResending = true;
        QCoreApplication::sendEvent(Widget, &replaced);
        FResending = false;
        return true;
    }
    // An unchanged key goes on to the wrapped widget.
    return false;
}

bool TControlBridge::KeyReleased(QKeyEvent* Event)
{
    // Same rule as in KeyPressed: a key-up the focused control left alone is swallowed here.
    if (TWinControl::FindControl(QApplication::focusWidget()) != FControl && QApplication::focusWidget())
        return true;
    Word key = KeyFromQt(Event->key(), Event->modifiers());
    const TShiftState shift = ShiftFromModifiers(Event->modifiers());
    bool consumed = false;
    Guarded([&] {
        consumed = FControl->HandleKeyUp(key, shift);
        return true;
    });
    return consumed || FControl->PaintsItself();
}

bool TControlBridge::Mouse(QWidget* Widget, QMouseEvent* Event)
{
    // Events from an inner widget are shifted into the control's widget coordinates before
    // choosing a target.
    const QPoint p = Widget->mapTo(FControl->FWidget, Event->position().toPoint());
    const TShiftState shift = ShiftFromMouse(Event->modifiers(), Event->buttons());
    const TMouseButton button = ButtonOf(Event->button());
    Guarded([&] {
        // While a graphic child holds a press, it gets every mouse event, even outside its bounds,
        // and the tracking of the child under the mouse pauses.
        TControl* target = FControl->FCaptureControl;
        if (!target) {
            target = MouseTarget(p);
            SetMouseControl(target == FControl ? nullptr : target);
        }
        // With the child at Left 40, Top 20, the point (50, 30) becomes (10, 10); a captured child
        // can receive negative coordinates.
        const int x = p.x() - (target == FControl ? 0 : target->Left());
        const int y = p.y() - (target == FControl ? 0 : target->Top());
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            // Only graphic children are captured; the control itself never is.
            if (target != FControl)
                FControl->FCaptureControl = target;
            target->HandleMouseDown(button, shift, x, y, false);
            break;
        case QEvent::MouseButtonDblClick:
            if (target != FControl)
                FControl->FCaptureControl = target;
            // Without csDoubleClicks, the double click arrives as a second ordinary press.
            if (target->ControlStyle().testFlag(csDoubleClicks))
                target->HandleMouseDown(button, shift, x, y, true);
            else
                target->HandleMouseDown(button, shift, x, y, false);
            break;
        case QEvent::MouseButtonRelease:
            // The capture ends only when no button is held, so releasing one of two pressed
            // buttons keeps it.
            if (Event->buttons() == Qt::NoButton)
                FControl->FCaptureControl = nullptr;
            target->HandleMouseUp(button, shift, x, y);
            break;
        default:
            target->HandleMouseMove(shift, x, y);
            break;
        }
        return true;
    });
    // Always false; Dispatch decides from own whether the widget also sees the event.
    return false;
}
