// Forms, standard controls, page controls, dialogs and the clipboard, as a
// person uses them.
#include "UiTestSupport.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>


TEST_F(UiTest, ShowModalReturnsTheModalResultSetByAButton)
{
    TForm form;
    form.SetCaption(QStringLiteral("Question"));
    form.SetBounds(0, 0, 200, 100);
    form.SetPosition(poScreenCenter);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption(QStringLiteral("OK"));
    // A click on a button with a ModalResult ends ShowModal with that value.
    ok->SetModalResult(mrOk);
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    // The zero-delay timer fires only once ShowModal's loop is running. A click made before that
    // call would come too early to end the loop.
    QTimer::singleShot(0, [&] { QTest::mouseClick(ok->Widget(), Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closes, 1);
    // Centred on the screen's work area (the window frame may shift it a little).
    const TRect area = Screen->WorkAreaRect();
    // A tolerance of 4 allows for the window frame moving the position slightly.
    EXPECT_NEAR(form.Left(), area.Left + (area.Width() - 200) / 2, 4);
    EXPECT_EQ(form.Widget()->windowTitle(), QStringLiteral("Question"));

    // A refused close keeps the form up; Escape presses the cancel button.
    auto* cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    int asked = 0;
    // The close is refused on the first ask and allowed on the second (++asked > 1).
    form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++asked > 1; };
    QTimer::singleShot(0, [&] {
        // Escape goes to the OK button's widget, yet it presses the cancel button. The first press
        // is refused, so the nested timer checks the form is still visible and presses again.
        QTest::keyClick(ok->Widget(), Qt::Key_Escape);
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(form.Visible());
            QTest::keyClick(ok->Widget(), Qt::Key_Escape);
        });
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    form.Show();
    // ShowModal on a form that is already showing raises EInvalidOperation.
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST_F(UiTest, AMovedTabSheetShowsInItsNewPageControl)
{
    TForm source, target;
    source.SetBounds(0, 0, 300, 200);
    target.SetBounds(0, 0, 400, 300);
    auto* sourcePages = new TPageControl(&source);
    sourcePages->SetParent(&source);
    sourcePages->SetAlign(alClient);
    auto* targetPages = new TPageControl(&target);
    targetPages->SetParent(&target);
    targetPages->SetAlign(alClient);
    // A fixed tab width makes the width of tabRect(0) predictable.
    targetPages->SetTabWidth(120);
    auto* first = new TTabSheet(&target);
    first->SetPageControl(targetPages);
    first->SetCaption(QStringLiteral("First"));
    auto* sheet = new TTabSheet(&source);
    sheet->SetPageControl(sourcePages);
    sheet->SetCaption(QStringLiteral("Moved"));
    auto* panel = new TPanel(&source);
    panel->SetParent(sheet);
    panel->SetAlign(alClient);
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvNone);
    ShowActive(&source);
    ShowActive(&target);

    // Moving the sheet takes it out of the source, appends it as index 1 of the target, adds a
    // tab, and reparents its widget.
    sheet->SetPageControl(targetPages);
    EXPECT_EQ(sourcePages->PageCount(), 0);
    EXPECT_EQ(targetPages->PageCount(), 2);
    EXPECT_EQ(sheet->PageIndex(), 1);
    EXPECT_EQ(targetPages->TabBar()->count(), 2);
    EXPECT_EQ(targetPages->TabBar()->tabText(1), QStringLiteral("Moved"));
    EXPECT_EQ(targetPages->TabBar()->tabRect(0).width(), 120);
    EXPECT_EQ(sheet->Widget()->parentWidget(), targetPages->Widget());

    // Clicking its tab shows it, filled by its panel.
    QTest::mouseClick(targetPages->TabBar(), Qt::LeftButton, Qt::NoModifier,
                      targetPages->TabBar()->tabRect(1).center());
    // Processing events applies the page change that the tab click caused.
    QApplication::processEvents();
    EXPECT_EQ(targetPages->ActivePage(), sheet);
    // Only the active page is visible.
    EXPECT_FALSE(first->Visible());
    const TRect display = targetPages->DisplayRect();
    EXPECT_EQ(sheet->BoundsRect(), display);
    const QImage image = Grab(&target);
    const QPoint middle = targetPages->Widget()->mapTo(target.Widget(), display.ToQRect().center());
    // The centre of the display rectangle, mapped into form coordinates, shows the panel's red.
    // With bvNone the panel fills the whole sheet.
    EXPECT_EQ(image.pixel(middle) & 0xFFFFFF, 0xFF0000u);
    image.save(QStringLiteral("/tmp/pm-ui-pages.png"));
}

TEST_F(UiTest, TheClipboardRoundTripsText)
{
    // Tab and CR/LF characters come back unchanged.
    Clipboard()->SetAsText(QStringLiteral("a\tb\r\nc"));
    EXPECT_TRUE(Clipboard()->HasText());
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("a\tb\r\nc"));
    Clipboard()->Clear();
    EXPECT_EQ(Clipboard()->AsText(), QString());
}

TEST_F(UiTest, DialogsGoThroughTheReplaceableService)
{
    // While it exists, this object answers dialogs in place of the real ones, records each
    // request, and returns Answer.
    TScriptedDialogs dialogs;
    dialogs.Answer = mrYes;
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete all selected records?"), mtConfirmation, mbYesNo, 0), mrYes);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbYesNo);
    // A confirmation dialog gets the caption "Confirm".
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Confirm"));

    TSaveDialog save;
    save.SetFilter(QStringLiteral("Columns (*.clm)|*.clm|All files (*.*)|*.*"));
    save.SetDefaultExt(QStringLiteral("clm"));
    // With no file chosen, Execute reports a cancel.
    EXPECT_FALSE(save.Execute());
    dialogs.ChosenFile = QStringLiteral("/tmp/layout");
    EXPECT_TRUE(save.Execute());
    // The chosen name has no extension, so the DefaultExt is added.
    EXPECT_EQ(save.FileName(), QStringLiteral("/tmp/layout.clm"));
    EXPECT_TRUE(dialogs.Files.back().Save);
    TOpenDialog open;
    dialogs.ChosenFile = QStringLiteral("/tmp/data.txt");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.Files(), QStringList{QStringLiteral("/tmp/data.txt")});
    EXPECT_FALSE(dialogs.Files.back().Save);

    // Errors the framework reports instead of raising reach the service
    // once the application is initialised; a silent abort shows nothing.
    Application->Initialize();
    Application->HandleException(EAbort(QStringLiteral("quiet")));
    Application->HandleException(Exception(QStringLiteral("Boom")));
    SetExceptionReporter(nullptr);
    // The first recorded message came from MessageDlg. Only "Boom" was added after it, because the
    // EAbort showed nothing.
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[1].Text, QStringLiteral("Boom"));
    EXPECT_EQ(dialogs.Messages[1].DlgType, mtError);
}

TEST_F(UiTest, StandardControlsWrapTheirQtWidgets)
{
    TForm form;
    form.SetBounds(0, 0, 300, 300);
    auto* check = new TCheckBox(&form);
    check->SetParent(&form);
    check->SetCaption(QStringLiteral("Hide Custom DataSets"));
    check->SetWidth(200);
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetTop(30);
    combo->SetStyle(csDropDownList);
    combo->Items()->Add(QStringLiteral("One"));
    combo->Items()->Add(QStringLiteral("Two"));
    combo->SetItemIndex(1);
    auto* list = new TCheckListBox(&form);
    list->SetParent(&form);
    list->SetTop(60);
    list->Items()->Add(QStringLiteral("Red"));
    list->Items()->Add(QStringLiteral("Blue"));
    list->SetChecked(1, true);
    auto* group = new TRadioGroup(&form);
    group->SetParent(&form);
    group->SetBounds(0, 160, 200, 80);
    group->Items()->Add(QStringLiteral("Ascending"));
    group->Items()->Add(QStringLiteral("Descending"));
    group->SetItemIndex(0);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(200, 0, 100, 100);
    memo->Lines()->Add(QStringLiteral("first"));
    memo->Lines()->Add(QStringLiteral("second"));
    ShowActive(&form);

    // The click lands at x=6 at mid height, on the check indicator.
    QTest::mouseClick(check->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, check->Height() / 2));
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(clicks, 1);
    // Setting Checked from code also fires OnClick, so the count reaches 2.
    check->SetChecked(false);
    EXPECT_EQ(clicks, 2);

    EXPECT_EQ(combo->ComboBox()->currentText(), QStringLiteral("Two"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Two"));
    // Items added after the form is shown still reach the QComboBox.
    combo->Items()->Add(QStringLiteral("Three"));
    EXPECT_EQ(combo->ComboBox()->count(), 3);

    EXPECT_EQ(list->ListWidget()->item(1)->checkState(), Qt::Checked);
    int checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    // Checking an item in the QListWidget itself updates Checked and fires OnClickCheck once.
    list->ListWidget()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(checks, 1);

    // The radio buttons are exclusive: checking button 1 unchecks button 0 and moves ItemIndex.
    group->Buttons(1)->SetChecked(true);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_FALSE(group->Buttons(0)->Checked());

    // Lines are joined with CR/LF, and SetText splits on CR/LF into 3 lines.
    EXPECT_EQ(memo->Text(), QStringLiteral("first\r\nsecond"));
    memo->SetText(QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(memo->Lines()->Count(), 3);
    Grab(&form).save(QStringLiteral("/tmp/pm-ui-controls.png"));
}

TEST_F(UiTest, PanelsLabelsAndStatusBarsPaintThemselves)
{
    TForm form;
    form.SetBounds(0, 0, 240, 120);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alTop);
    panel->SetHeight(40);
    panel->SetCaption(QStringLiteral("Panel"));
    // A BorderWidth of 3 plus the 1-pixel bevel puts the inner panel at 4. Its bottom is 40 - 4 =
    // 36.
    panel->SetBorderWidth(3);
    auto* inner = new TPanel(&form);
    inner->SetParent(panel);
    inner->SetAlign(alLeft);
    inner->SetWidth(20);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 50, 10, 10);
    // The label is auto-sized, so the 10x10 given here is replaced by the caption's size.
    label->SetCaption(QStringLiteral("&Name"));
    auto* status = new TStatusBar(&form);
    status->SetParent(&form);
    status->Panels()->Add()->SetText(QStringLiteral("Ready"));
    // The first panel is 80 wide, and the last one stretches from 80 to the bar's right edge at
    // 240.
    status->Panels()->Items(0)->SetWidth(80);
    status->Panels()->Add()->SetText(QStringLiteral("54 records"));
    ShowActive(&form);
    // Children of a panel align inside its border and bevel.
    EXPECT_EQ(inner->BoundsRect(), Rect(4, 4, 24, 36));
    // An auto-sized label takes its caption's size, without the "&".
    TCanvas measure;
    measure.Font()->Assign(label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth(QStringLiteral("Name")));
    EXPECT_EQ(status->BoundsRect(), Rect(0, 120 - status->Height(), 240, 120));
    EXPECT_EQ(status->PanelRect(1), Rect(80, 0, 240, status->Height()));
    const QImage image = Grab(&form);
    // Over its face-coloured background the label must show more than 5 pixels of ink.
    EXPECT_GT(CountOther(image, label->BoundsRect().ToQRect(), ColorToQColor(clBtnFace).rgb()), 5);
    image.save(QStringLiteral("/tmp/pm-ui-panels.png"));
}

TEST_F(UiTest, TimersFireWhileEnabled)
{
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    // Disabling the timer inside its own handler stops it. The 60 ms wait would otherwise allow
    // about 12 ticks at 5 ms.
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 2)
            timer.SetEnabled(false);
    };
    QTest::qWait(60);
    EXPECT_EQ(ticks, 2);
}

TEST_F(UiTest, TheBusyCursorOverridesEveryWindowUntilReset)
{
    // crHourGlass sets an application-wide Qt::WaitCursor override, and crDefault removes the
    // override again.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_GT(Screen->PixelsPerInch(), 0);
    const TRect work = Screen->WorkAreaRect();
    EXPECT_EQ(Screen->MonitorFromPoint(TPoint(work.Left + 1, work.Top + 1))->WorkareaRect(), work);
    // A point far outside every screen still yields a monitor rather than null.
    EXPECT_NE(Screen->MonitorFromPoint(TPoint(-100000, -100000)), nullptr);
}
