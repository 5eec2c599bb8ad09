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
        if (FHeld)
            QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, FHeldAt);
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

    void Act(TWinControl* Control, QWidget* Widget)
    {
        const QPoint p = AnyPoint(Widget);
        switch (Pick(0, 9)) {
        case 0:
        case 1:
            QTest::mouseClick(Widget, Pick(0, 4) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, p);
            FLog += QStringLiteral("click %1,%2\n").arg(p.x()).arg(p.y());
            break;
        case 2:
            if (FHeld) {
                QTest::mouseRelease(Widget, Qt::LeftButton, Qt::NoModifier, p);
                FHeld = false;
                FLog += QStringLiteral("release %1,%2\n").arg(p.x()).arg(p.y());
            } else {
                QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, p);
                FHeld = true;
                FHeldAt = p;
                FLog += QStringLiteral("press %1,%2\n").arg(p.x()).arg(p.y());
            }
            break;
        case 3:
            QTest::mouseMove(Widget, p);
            break;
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
            QTest::qWait(Pick(0, 3) ? 1 : 120);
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
    QPoint FHeldAt;
};
