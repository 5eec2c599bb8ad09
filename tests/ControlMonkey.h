#pragma once
// Random input for any control, seeded so a failure can be replayed: clicks,
// presses held across timer ticks and released elsewhere, moves, keys, wheel
// turns and resizes, all through the events a person's input makes. Use it
// in a test of every control:
//
//     TControlMonkey monkey(Seed);
//     monkey.Run(Control, 400);
//     EXPECT_EQ(monkey.Reported(), 0) << monkey.Log();
//
// An exception that escapes an event handler fails the run (gtest sees it);
// exceptions the controls route to the application are counted, not shown.
// Answer any dialog the control may raise before running (a scripted dialog
// service), and check afterwards what must still hold.

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <random>
#include <vector>

class TControlMonkey
{
public:
    explicit TControlMonkey(unsigned Seed) : FRandom(Seed), FSeed(Seed)
    {
        FPreviousHandler = Application->OnException;
        Application->OnException = [this](TObject*, const Exception& E) {
            ++FReported;
            FLog += QStringLiteral("reported: ") + E.Message() + QLatin1Char('\n');
        };
    }
    ~TControlMonkey() { Application->OnException = FPreviousHandler; }
    TControlMonkey(const TControlMonkey&) = delete;
    TControlMonkey& operator=(const TControlMonkey&) = delete;

    // Keys the run presses (virtual Qt keys); a default set covers moving,
    // editing and dialog keys.
    std::vector<int> Keys = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                             Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Tab,
                             Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F2,
                             Qt::Key_A,     Qt::Key_0};
    // Sizes the control is resized between (0 keeps the dimension).
    int MinWidth = 1, MaxWidth = 500, MinHeight = 1, MaxHeight = 300;
    bool Resizes = true;
    // Called after every step, e.g. to check an invariant.
    std::function<void(int Step)> AfterStep;

    void Run(TWinControl* Control, int Steps)
    {
        QWidget* widget = Control->Widget();
        widget->show();
        for (int step = 0; step < Steps; ++step) {
            Act(Control, widget);
            if (AfterStep)
                AfterStep(step);
        }
        if (FHeld && FHeldWidget)
            QTest::mouseRelease(FHeldWidget, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        FHeld = false;
        QApplication::processEvents();
    }

    int Reported() const { return FReported; }
    QString Log() const { return QStringLiteral("seed %1\n").arg(FSeed) + FLog; }

private:
    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, std::max(Low, High))(FRandom); }

    QPoint AnyPoint(QWidget* Widget)
    {
        // Mostly inside, sometimes just outside the edges.
        return QPoint(Pick(-3, Widget->width() + 3), Pick(-3, Widget->height() + 3));
    }

    // The widget a person's click at P lands on: the deepest visible child
    // there, or the control's own window; P comes back in its coordinates.
    static QWidget* Target(QWidget* Widget, QPoint& P)
    {
        QWidget* child = Widget->childAt(P);
        if (!child)
            return Widget;
        P = child->mapFrom(Widget, P);
        return child;
    }

    void Act(TWinControl* Control, QWidget* Widget)
    {
        const QPoint p = AnyPoint(Widget);
        QPoint at = p;
        switch (Pick(0, 9)) {
        case 0:
        case 1: {
            QWidget* target = Target(Widget, at);
            QTest::mouseClick(target, Pick(0, 4) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, at);
            FLog += QStringLiteral("click %1,%2\n").arg(p.x()).arg(p.y());
            break;
        }
        case 2:
            if (FHeld) {
                // The window that took the press gets the release, wherever it is.
                if (FHeldWidget)
                    QTest::mouseRelease(FHeldWidget, Qt::LeftButton, Qt::NoModifier,
                                        FHeldWidget->mapFrom(Widget, p));
                FHeld = false;
                FLog += QStringLiteral("release %1,%2\n").arg(p.x()).arg(p.y());
            } else {
                FHeldWidget = Target(Widget, at);
                QTest::mousePress(FHeldWidget, Qt::LeftButton, Qt::NoModifier, at);
                FHeld = true;
                FLog += QStringLiteral("press %1,%2\n").arg(p.x()).arg(p.y());
            }
            break;
        case 3: {
            QWidget* target = FHeld && FHeldWidget ? FHeldWidget.data() : Target(Widget, at);
            QTest::mouseMove(target, target->mapFrom(Widget, p));
            break;
        }
        case 4:
        case 5: {
            const int key = Keys[size_t(Pick(0, int(Keys.size()) - 1))];
            const Qt::KeyboardModifiers mods = Pick(0, 3) ? Qt::NoModifier : Qt::ShiftModifier;
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget;
            QTest::keyClick(target, Qt::Key(key), mods);
            FLog += QStringLiteral("key %1\n").arg(key);
            break;
        }
        case 6: {
            const int delta = Pick(0, 1) ? 120 : -120;
            QWheelEvent wheel(QPointF(p), QPointF(Widget->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Widget, &wheel);
            FLog += QStringLiteral("wheel %1\n").arg(delta);
            break;
        }
        case 7:
            if (Resizes) {
                const int w = Pick(MinWidth, MaxWidth), h = Pick(MinHeight, MaxHeight);
                Control->SetBounds(Control->Left(), Control->Top(), w, h);
                FLog += QStringLiteral("size %1x%2\n").arg(w).arg(h);
            }
            break;
        case 8:
            // Let timers run (a held button repeats, deferred work happens).
            QTest::qWait(Pick(0, 3) ? 1 : 60);
            break;
        default:
            Widget->repaint();
            break;
        }
    }

    std::mt19937 FRandom;
    unsigned FSeed;
    TExceptionEvent FPreviousHandler;
    int FReported = 0;
    QString FLog;
    bool FHeld = false;
    QPointer<QWidget> FHeldWidget;
};
