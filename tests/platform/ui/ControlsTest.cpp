// The control tree: layout, keys, mouse and focus through real Qt events.
#include "UiTestSupport.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// Records what reaches the handlers.
class TProbe : public TCustomControl
{
public:
    explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {}
    // Holds one entry per handler call, in arrival order. Tests clear it after showing the form,
    // because showing and focusing log entries of their own.
    QStringList Log;
    // KeyDown sets Key to 0 when it equals this. The key test shows that this stops the KeyPress
    // for that key.
    Word ConsumeKey = 0;
    QChar ReplaceChar;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override
    {
        // The log shows the key code, plus " shift" when Shift is held, e.g. "down 66 shift" for
        // Shift+B.
        Log << QStringLiteral("down %1%2").arg(Key).arg(Shift.testFlag(ssShift) ? " shift" : "");
        if (Key == ConsumeKey)
            Key = 0;
    }
    // The log shows the character's Unicode value, so Ctrl+A appears as "press 1".
    void KeyPress(QChar& Key) override { Log << QStringLiteral("press %1").arg(Key.unicode()); }
    void KeyUp(Word& Key, TShiftState) override { Log << QStringLiteral("up %1").arg(Key); }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        // The button is logged as an int (left 0, right 1 in the expected logs) with client
        // coordinates. " double" marks the second press of a double click.
        Log << QStringLiteral("mousedown %1 %2,%3%4%5").arg(int(Button)).arg(X).arg(Y)
                   .arg(Shift.testFlag(ssCtrl) ? " ctrl" : "").arg(Shift.testFlag(ssDouble) ? " double" : "");
    }
    void MouseUp(TMouseButton Button, TShiftState, int X, int Y) override
    {
        Log << QStringLiteral("mouseup %1 %2,%3").arg(int(Button)).arg(X).arg(Y);
    }
    void Click() override { Log << QStringLiteral("click"); }
    void DblClick() override { Log << QStringLiteral("dblclick"); }
    // Returns true to mark the wheel step as handled. The wheel test expects one call per notch.
    bool DoMouseWheelDown(TShiftState, const TPoint&) override
    {
        Log << QStringLiteral("wheeldown");
        return true;
    }
    void DoEnter() override { Log << QStringLiteral("enter"); }
    void DoExit() override { Log << QStringLiteral("exit"); }
};

class TGraphicProbe : public TGraphicControl
{
public:
    using TGraphicControl::TGraphicControl;
    QStringList Log;

protected:
    // Paints its whole client rectangle red, so a grab of the parent shows exactly where the
    // control lies.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
    }
    void MouseDown(TMouseButton, TShiftState, int X, int Y) override
    {
        Log << QStringLiteral("down %1,%2").arg(X).arg(Y);
    }
    void Click() override { Log << QStringLiteral("click"); }
};

}  // namespace

TEST_F(UiTest, AlignedPanelsAndAnchoredControlsFollowAResize)
{
    TForm form;
    form.SetBounds(0, 0, 400, 300);
    // SetBounds runs before SetAlign, so the aligned side takes its thickness from size: the
    // height for top and bottom, the width for left and right.
    auto make = [&](TAlign align, int size) {
        auto* c = new TCustomControl(&form);
        c->SetParent(&form);
        c->SetBounds(0, 0, size, size);
        c->SetAlign(align);
        return c;
    };
    // Creation order decides the layout. Top and bottom take the full width, left and right take
    // the height left between them, and the client fills what remains.
    TControl* top = make(alTop, 30);
    TControl* bottom = make(alBottom, 20);
    TControl* left = make(alLeft, 50);
    TControl* right = make(alRight, 40);
    TCustomControl* client = make(alClient, 10);
    auto* stretch = new TCustomControl(&form);
    stretch->SetParent(&form);
    stretch->SetBounds(60, 40, 100, 20);
    // Anchored on both left and right, its width follows the form's width. 100 plus the 100-pixel
    // growth gives Right 260.
    stretch->SetAnchors(TAnchors(akLeft) | akTop | akRight);
    auto* corner = new TCustomControl(&form);
    corner->SetParent(&form);
    corner->SetBounds(300, 250, 50, 20);
    // Anchored right and bottom, it keeps its distance to those edges. A growth of 100 by 100
    // moves (300,250) to (400,350).
    corner->SetAnchors(TAnchors(akRight) | akBottom);

    ShowActive(&form);
    // The widget is resized directly. processEvents then lets the resize event reach the control's
    // layout.
    form.Widget()->resize(500, 400);
    QApplication::processEvents();

    EXPECT_EQ(form.ClientWidth(), 500);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 380, 500, 400));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 380));
    EXPECT_EQ(right->BoundsRect(), Rect(460, 30, 500, 380));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 460, 380));
    EXPECT_EQ(stretch->BoundsRect(), Rect(60, 40, 260, 60));
    EXPECT_EQ(corner->BoundsRect(), Rect(400, 350, 450, 370));
    // The widgets stand where the controls say.
    EXPECT_EQ(TRect(client->Widget()->geometry()), client->BoundsRect());

    // A hidden aligned control gives its room to the others.
    top->SetVisible(false);
    // Hiding the top panel relays the others at once, with no event processing: the client now
    // reaches row 0.
    EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 460, 380));
}

TEST_F(UiTest, KeysArriveAsKeyDownThenKeyPressAndAConsumedKeyDownStopsTheCharacter)
{
    TForm form;
    auto* probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(0, 0, 100, 100);
    ShowActive(&form);
    // Processing events delivers the focus change before Focused is asked.
    probe->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(probe->Focused());

    probe->Log.clear();
    QTest::keyClick(probe->Widget(), Qt::Key_A);
    QTest::keyClick(probe->Widget(), 'B', Qt::ShiftModifier);
    // With 'C' consumed, the C key logs down and up but no press.
    probe->ConsumeKey = 'C';
    QTest::keyClick(probe->Widget(), Qt::Key_C);
    QTest::keyClick(probe->Widget(), Qt::Key_A, Qt::ControlModifier);
    // F3 produces no character, so it logs no press. Ctrl+A and Shift+B also log separate down and
    // up entries for the modifier key itself.
    QTest::keyClick(probe->Widget(), Qt::Key_F3);
    // The modifier keys arrive as keys of their own, as on the platform.
    EXPECT_EQ(probe->Log, QStringList({"down 65", "press 97", "up 65", "down 16 shift", "down 66 shift", "press 66",
                                       "up 66", "up 16", "down 67", "up 67", "down 17", "down 65", "press 1",
                                       "up 65", "up 17", "down 114", "up 114"}));

    // Key preview: the form sees the key first and may take it.
    form.SetKeyPreview(true);
    // With KeyPreview on, the form's OnKeyDown sees the key before the probe. Zeroing F5 leaves
    // the probe only its KeyUp, "up 116", while F6 passes in full.
    form.OnKeyDown = [](TObject*, Word& Key, TShiftState) {
        if (Key == VK_F5)
            Key = 0;
    };
    probe->Log.clear();
    QTest::keyClick(probe->Widget(), Qt::Key_F5);
    QTest::keyClick(probe->Widget(), Qt::Key_F6);
    EXPECT_EQ(probe->Log, QStringList({"up 116", "down 117", "up 117"}));
}

TEST_F(UiTest, ClicksAndDoubleClicksArriveWithTheirShiftState)
{
    TForm form;
    auto* probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(10, 10, 100, 100);
    ShowActive(&form);
    // Through the window, the way the window system delivers them.
    QWindow* window = form.Widget()->windowHandle();
    probe->Log.clear();
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, QPoint(15, 16));
    // Click is logged between mousedown and mouseup.
    EXPECT_EQ(probe->Log, QStringList({"mousedown 0 5,6 ctrl", "click", "mouseup 0 5,6"}));
    probe->Log.clear();
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(17, 18));
    // A double click logs a full first click, then DblClick, then the second press carrying
    // ssDouble. The second press produces no click.
    EXPECT_EQ(probe->Log, QStringList({"mousedown 0 7,8", "click", "mouseup 0 7,8", "dblclick",
                                       "mousedown 0 7,8 double", "mouseup 0 7,8"}));
    probe->Log.clear();
    QTest::mouseClick(probe->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(1, 2));
    // A right click reaches the mouse handlers but does not call Click.
    EXPECT_EQ(probe->Log, QStringList({"mousedown 1 1,2", "mouseup 1 1,2"}));
}

TEST_F(UiTest, WheelNotchesStepTheWheelHandlers)
{
    TForm form;
    auto* probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(0, 0, 100, 100);
    ShowActive(&form);
    probe->Log.clear();
    // An angle delta of -240 scrolls downward by two 120-unit notches, so DoMouseWheelDown runs
    // twice.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(probe->Widget(), &wheel);
    EXPECT_EQ(probe->Log, QStringList({"wheeldown", "wheeldown"}));
}

TEST_F(UiTest, GraphicChildrenArePaintedByTheirParentAndGetTheirMouse)
{
    TForm form;
    form.SetBounds(0, 0, 200, 100);
    form.SetColor(clWhite);
    auto* probe = new TGraphicProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(20, 30, 40, 20);
    ShowActive(&form);
    // The probe is a graphic control, so it is drawn by painting on its parent's surface, and the
    // form's grab shows it.
    const QImage image = Grab(&form);
    // Its 40x20 rectangle gives 800 pixels, all red.
    EXPECT_EQ(CountColor(image, QRect(20, 30, 40, 20), 0xFF0000), 800);
    // The column just left of it keeps the form's white.
    EXPECT_EQ(image.pixel(19, 30) & 0xFFFFFF, 0xFFFFFFu);
    QTest::mouseClick(form.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 35));
    // The first click lands at window point (25,35), which the control receives as (5,5). The
    // second falls outside it and must log nothing.
    QTest::mouseClick(form.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    EXPECT_EQ(probe->Log, QStringList({"down 5,5", "click"}));
}

TEST_F(UiTest, TabMovesTheFocusInTabOrderWithEnterAndExit)
{
    TForm form;
    TProbe* probes[3];
    for (int i = 0; i < 3; ++i) {
        probes[i] = new TProbe(&form);
        probes[i]->SetParent(&form);
        probes[i]->SetBounds(0, i * 30, 100, 25);
        probes[i]->SetTabStop(true);
    }
    // Moving probe 2 to tab order 0 makes it the first stop, so it becomes the active control when
    // the form is shown.
    probes[2]->SetTabOrder(0);
    ShowActive(&form);
    EXPECT_EQ(form.ActiveControl(), probes[2]);
    probes[2]->Log.clear();
    // Tab from probe 2 goes to the next stop, probe 0. Probe 2 logs "exit" and probe 0 logs
    // "enter". Shift+Tab then goes back.
    QTest::keyClick(probes[2]->Widget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(probes[0]->Focused());
    EXPECT_EQ(probes[2]->Log, QStringList({"exit"}));
    EXPECT_TRUE(probes[0]->Log.contains("enter"));
    QTest::keyClick(probes[0]->Widget(), Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(probes[2]->Focused());
    // A hidden control cannot take focus, and SetFocus on it raises EInvalidOperation.
    probes[1]->SetVisible(false);
    EXPECT_FALSE(probes[1]->CanFocus());
    EXPECT_THROW(probes[1]->SetFocus(), EInvalidOperation);
}

TEST_F(UiTest, AWindowedControlFreedOnItsOwnLeavesTheTabOrder)
{
    TForm form;
    auto* gone = new TProbe(&form);
    gone->SetParent(&form);
    gone->SetTabStop(true);
    auto* kept = new TProbe(&form);
    kept->SetParent(&form);
    kept->SetBounds(0, 30, 100, 25);
    kept->SetTabStop(true);
    ShowActive(&form);
    // The control is freed directly while its owner lives. The form's tab order must drop it.
    gone->Free();
    std::vector<TWinControl*> order;
    form.GetTabOrderList(order);
    EXPECT_EQ(order, std::vector<TWinControl*>({kept}));
    kept->SetFocus();
    // With a single tab stop left, Tab brings the focus back to the same control.
    QTest::keyClick(kept->Widget(), Qt::Key_Tab);  // walks the tab order
    EXPECT_TRUE(kept->Focused());
}

TEST_F(UiTest, PostedMessagesArriveThroughTheEventLoopUnlessTheControlIsGone)
{
    struct TReceiver : TCustomControl
    {
        using TCustomControl::TCustomControl;
        std::vector<NativeInt> Got;
        void WndProc(TMessage& Message) override
        {
            if (Message.Msg == WM_USER + 1)
                Got.push_back(Message.WParam);
        }
    };
    // It has no owner, so it has to be freed explicitly.
    auto* receiver = new TReceiver(nullptr);
    // PostMessage only queues the message, so nothing has arrived until the event loop runs.
    PostMessage(receiver, WM_USER + 1, 7);
    EXPECT_TRUE(receiver->Got.empty());
    QApplication::processEvents();
    EXPECT_EQ(receiver->Got, std::vector<NativeInt>{7});
    PostMessage(receiver, WM_USER + 1, 8);
    // The control is freed while a message for it is still queued. The next processEvents must
    // deliver nothing to the freed object.
    receiver->Free();
    QApplication::processEvents();  // the message dies with the window
}

TEST_F(UiTest, FontsAndColoursFollowTheParentUntilSetOwn)
{
    TForm form;
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    auto* child = new TCustomControl(&form);
    child->SetParent(panel);
    // The panel and the child both still follow their parent's font, so the new height reaches the
    // child.
    form.Font()->SetHeight(-20);
    EXPECT_EQ(child->Font()->Height(), -20);
    // Changing the child's own font clears ParentFont, so the later change to -30 reaches the
    // panel but not the child.
    child->Font()->SetStyle(fsBold);
    EXPECT_FALSE(child->ParentFont());
    form.Font()->SetHeight(-30);
    EXPECT_EQ(panel->Font()->Height(), -30);
    EXPECT_EQ(child->Font()->Height(), -20);
    // With ParentColor set, the child takes the panel's colour as soon as the panel's colour
    // changes.
    child->SetParentColor(true);
    panel->SetColor(clYellow);
    EXPECT_EQ(child->Color(), clYellow);
}

TEST_F(UiTest, TheControlClassesAreRegisteredForTheProviders)
{
    EXPECT_EQ(ControlClasses().Control, ClassOf<TControl>());
    EXPECT_EQ(ControlClasses().WinControl, ClassOf<TWinControl>());
    EXPECT_EQ(ControlClasses().Screen, ClassOf<TScreen>());
    TForm form;
    auto* child = new TCustomControl(&form);
    child->SetParent(&form);
    // The object is cast up to TObject and then cross-cast with dynamic_cast, which checks that
    // the object really implements the interface.
    auto* asParent = dynamic_cast<IControlParent*>(static_cast<TObject*>(child));
    ASSERT_NE(asParent, nullptr);
    EXPECT_EQ(asParent->Parent(), &form);
    auto* container = dynamic_cast<IControlContainer*>(static_cast<TObject*>(&form));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ControlCount(), 1);
    // The form is found among Screen's forms without ever being shown.
    auto* forms = dynamic_cast<IFormContainer*>(static_cast<TObject*>(Screen));
    ASSERT_NE(forms, nullptr);
    bool found = false;
    for (int i = 0; i < forms->FormCount(); ++i)
        found = found || forms->Forms(i) == &form;
    EXPECT_TRUE(found);
}

TEST_F(UiTest, ToolTipsAskTheControlUnderTheMouse)
{
    struct THinted : TCustomControl
    {
        using TCustomControl::TCustomControl;
        // The return value decides whether the tip shows: only points left of x=50 get one.
        bool CMHintShow(THintInfo& Info) override
        {
            // A hint per spot, as a grid gives one per cell.
            Info.HintStr = QStringLiteral("Cell %1").arg(Info.CursorPos.X / 10);
            return Info.CursorPos.X < 50;
        }
    };
    TForm form;
    auto* control = new THinted(&form);
    control->SetParent(&form);
    control->SetBounds(0, 0, 100, 50);
    control->SetShowHint(true);
    // The bar splits the hint into a short part and a long part.
    control->SetHint(QStringLiteral("Short|Long"));
    EXPECT_EQ(GetShortHint(control->Hint()), QStringLiteral("Short"));
    EXPECT_EQ(GetLongHint(control->Hint()), QStringLiteral("Long"));
    ShowActive(&form);
    QWidget* widget = control->Widget();
    QHelpEvent near(QEvent::ToolTip, QPoint(25, 5), widget->mapToGlobal(QPoint(25, 5)));
    QApplication::sendEvent(widget, &near);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Cell 2"));
    // At x=75 CMHintShow returns false, so the tip must go away. qWaitFor polls for up to 2000 ms
    // instead of checking once.
    QHelpEvent far(QEvent::ToolTip, QPoint(75, 5), widget->mapToGlobal(QPoint(75, 5)));
    QApplication::sendEvent(widget, &far);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}
