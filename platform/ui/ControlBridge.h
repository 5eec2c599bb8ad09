#pragma once
// The event filter that joins a windowed control to its widget (internal to
// the control framework). It is installed on the control's widget and on any
// inner widget that takes the focus for it, and turns Qt's events into calls
// of the control's handlers, in the platform's order and with its
// coordinates, key codes and shift states.

#include <QObject>
#include <QPointer>

class TWinControl;
class QWidget;

class TControlBridge : public QObject
{
public:
    TControlBridge(TWinControl* Control, QWidget* Widget);
    // Stops all forwarding (the control is going away).
    void Detach() { FControl = nullptr; }
    // Also forwards the events of an inner widget (the line edit of a combo
    // box, the viewport of a list).
    void Watch(QWidget* Inner);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The event type of posted messages.
    static int MessageEventType();

private:
    bool Dispatch(QWidget* Widget, QEvent* Event);
    bool KeyPressed(QWidget* Widget, class QKeyEvent* Event);
    bool KeyReleased(class QKeyEvent* Event);
    bool Mouse(QWidget* Widget, class QMouseEvent* Event);
    bool Paint(QWidget* Widget, class QPaintEvent* Event);
    bool ShowHint(QWidget* Widget, class QHelpEvent* Event);
    // The control whose client coordinates P (in the window) falls on: a
    // graphic child under it, or the control itself.
    class TControl* MouseTarget(const class QPoint& P) const;
    void SetMouseControl(class TControl* Control);

    TWinControl* FControl;
    QPointer<QWidget> FWidget;
    // Re-sending a key whose character KeyPress replaced.
    bool FResending = false;
};
