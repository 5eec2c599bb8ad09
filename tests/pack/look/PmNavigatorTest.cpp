// The navigator: its buttons act on a dataset through real clicks, Prior and
// Next repeat while held, captions follow their list, and the vertical kind
// stacks the buttons.

#include "examples/vector-dataset/Contacts.h"
#include "platform/db/DataSource.h"
#include "tests/pack/look/LookFixture.h"

using namespace LookTest;
using namespace PmCtrls;
using namespace VectorDataSet;

namespace {

// A fixture of twenty contacts bound to a dataset, a data source over that dataset, and a
// navigator on the fixture's form linked to the source; the dataset opens only after the navigator
// is linked, and then the form is shown.
class NavigatorTest : public LookFixture
{
protected:
    std::vector<TContact> Contacts;
    PmData::TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmNavigator* Nav = nullptr;

    void SetUp() override
    {
        LookFixture::SetUp();
        // Ids run from 1 to 20, so the cursor starts on Id 1 and Last lands on Id 20.
        for (int i = 1; i <= 20; ++i)
            Contacts.push_back({i, QStringLiteral("Name%1").arg(i), QStringLiteral("Oslo"), i * 1.0});
        Data = new PmData::TPmData(nullptr);
        BindContacts(Data, Contacts);
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Nav = new TPmNavigator(Form);
        Nav->SetParent(Form);
        Nav->SetBounds(0, 0, 300, 25);
        Nav->SetDataSource(Source);
        Data->Open();
        Show();
    }
    void TearDown() override
    {
        LookFixture::TearDown();  // the form and its navigator first
        // The source and dataset were created with no owner, so they are freed by hand, the source
        // before the dataset it points at.
        Source->Free();
        Data->Free();
    }
    // Returns the centre of a button in the navigator's widget coordinates; for example, a button
    // at Left 30 and Width 30 gives x = 45.
    QPoint Centre(int Index) const
    {
        TNavButton* b = Nav->Buttons(Index);
        return QPoint(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
    }
    void Click(int Index)
    {
        // The click goes to the navigator's own widget at that point, so the test passes through
        // its mouse handling rather than calling the button.
        QTest::mouseClick(Nav->Widget(), Qt::LeftButton, Qt::NoModifier, Centre(Index));
        // Lets queued events from the click run before the caller reads Id().
        QApplication::processEvents();
    }
    // The Id of the record under the dataset cursor, which shows where the buttons have moved it.
    int Id() const { return Data->FieldByName(QStringLiteral("Id"))->AsInteger(); }
};

}  // namespace

// Enabled states follow the cursor's ends: Prior and First are off at the first record, and Next
// is off at the last.
TEST_F(NavigatorTest, ButtonsMoveThroughTheDataset)
{
    EXPECT_EQ(Id(), 1);
    EXPECT_FALSE(Nav->Buttons(nbPrior)->Enabled());
    Click(nbNext);
    EXPECT_EQ(Id(), 2);
    Click(nbLast);
    EXPECT_EQ(Id(), 20);
    EXPECT_FALSE(Nav->Buttons(nbNext)->Enabled());
    Click(nbPrior);
    EXPECT_EQ(Id(), 19);
    Click(nbFirst);
    EXPECT_EQ(Id(), 1);
    EXPECT_FALSE(Nav->Buttons(nbFirst)->Enabled());
}

// Posting writes through the binding into Contacts[0], because the cursor is still on the first
// record; an insert that is cancelled leaves the count at 20.
TEST_F(NavigatorTest, ButtonsEditInsertAndDelete)
{
    Click(nbEdit);
    EXPECT_EQ(Data->State(), dsEdit);
    EXPECT_TRUE(Nav->Buttons(nbPost)->Enabled());
    EXPECT_FALSE(Nav->Buttons(nbEdit)->Enabled());
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Changed"));
    Click(nbPost);
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Contacts[0].Name, QStringLiteral("Changed"));
    Click(nbInsert);
    EXPECT_EQ(Data->State(), dsInsert);
    Click(nbCancel);
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Contacts.size(), 20u);

    // The scripted dialogs answer the delete confirmation: mrCancel records one message and keeps
    // all 20 records, and mrOk removes one record.
    TScriptedDialogs dialogs;
    dialogs.Answer = mrCancel;
    Click(nbDelete);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Delete record?"));
    EXPECT_EQ(Contacts.size(), 20u);
    dialogs.Answer = mrOk;
    Click(nbDelete);
    EXPECT_EQ(Contacts.size(), 19u);
}

TEST_F(NavigatorTest, PriorAndNextRepeatWhileHeld)
{
    QWidget* w = Nav->Widget();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, Centre(nbNext));
    EXPECT_TRUE(Nav->Buttons(nbNext)->Repeating());
    // The wait covers the initial pause plus five repeat pauses with 50 ms to spare, so up to five
    // repeats fit; the check below asks for only three.
    QTest::qWait(NavInitRepeatPause + 5 * NavRepeatPause + 50);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, Centre(nbNext));
    const int afterHold = Id();
    // One click on release, at least a few repeats while held.
    EXPECT_GE(afterHold, 1 + 1 + 3);
    EXPECT_FALSE(Nav->Buttons(nbNext)->Repeating());
    // Three more repeat pauses after the release must not move the cursor, which shows the repeat
    // stopped when the button was released.
    QTest::qWait(3 * NavRepeatPause);
    EXPECT_EQ(Id(), afterHold);

    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, Centre(nbPrior));
    // Holding Prior for the initial pause plus two repeat pauses must move the cursor back by at
    // least two records from where Next left it.
    QTest::qWait(NavInitRepeatPause + 2 * NavRepeatPause + 50);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, Centre(nbPrior));
    EXPECT_LE(Id(), afterHold - 2);
    // Other buttons never repeat.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, Centre(nbLast));
    EXPECT_FALSE(Nav->Buttons(nbLast)->Repeating());
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, Centre(nbLast));
}

TEST_F(NavigatorTest, CaptionsFollowTheirListAndTheDefaults)
{
    auto caption = [&](int i) { return Nav->Buttons(i)->Caption(); };
    // As created, the navigator has captions turned off, so button 0 has an empty caption.
    EXPECT_EQ(caption(0), QString());
    Nav->SetShowCaptions(true);
    EXPECT_EQ(caption(0), QStringLiteral("First"));
    EXPECT_EQ(caption(nbApplyUpdates), QStringLiteral("Apply Updates"));

    // Exactly the defaults keep the list empty.
    TStringList defaults;
    // A list that equals DefaultNavCaption for every button is not stored: Captions() stays at
    // count 0.
    for (int i = 0; i < NavButtonCount; ++i)
        defaults.Add(DefaultNavCaption(i));
    Nav->SetCaptions(&defaults);
    EXPECT_EQ(Nav->Captions()->Count(), 0);

    TStringList own;
    // An empty entry falls back to the default ("First"), entry 1 gives "Back", and buttons beyond
    // the two entries (2 and 11) keep their defaults.
    own.Add(QString());
    own.Add(QStringLiteral("Back"));
    Nav->SetCaptions(&own);
    EXPECT_EQ(caption(0), QStringLiteral("First"));
    EXPECT_EQ(caption(1), QStringLiteral("Back"));
    EXPECT_EQ(caption(2), QStringLiteral("Next"));
    EXPECT_EQ(caption(11), QStringLiteral("Cancel Updates"));

    Nav->SetShowCaptions(false);
    // With captions off again, every button is blank whatever the list holds.
    for (int i = 0; i < NavButtonCount; ++i)
        EXPECT_EQ(caption(i), QString()) << i;
}

TEST_F(NavigatorTest, CaptionsAreDrawnOnTheButtons)
{
    Nav->SetBounds(0, 0, 400, 40);
    const QImage bare = Grab(Nav);
    Nav->SetShowCaptions(true);
    const QImage captioned = Grab(Nav);
    // Only the pixels inside Next's rectangle are compared; more than 20 that differ count as a
    // drawn caption.
    const QRect next = Nav->Buttons(nbNext)->BoundsRect().ToQRect();
    int differ = 0;
    for (int y = next.top(); y <= next.bottom(); ++y)
        for (int x = next.left(); x <= next.right(); ++x)
            differ += bare.pixel(x, y) != captioned.pixel(x, y);
    EXPECT_GT(differ, 20);
}

TEST_F(NavigatorTest, VerticalNavigatorStacksItsButtons)
{
    Nav->SetKind(dbnVertical);
    // Asking for 100 pixels of height is overridden: the bar grows to ten buttons at
    // NavMinButtonHeight each.
    Nav->SetBounds(0, 0, 25, 100);
    // Too short for ten buttons, the bar grows to hold them at their smallest.
    EXPECT_EQ(Nav->Height(), 10 * NavMinButtonHeight);
    // -1 means no visible button yet; hidden buttons are skipped, so each gap is measured between
    // visible neighbours.
    int previous = -1;
    for (int i = 0; i < NavButtonCount; ++i) {
        TNavButton* b = Nav->Buttons(i);
        if (!b->Visible())
            continue;
        EXPECT_EQ(b->Left(), 0);
        if (previous >= 0)
            EXPECT_EQ(b->Top() - previous, NavMinButtonHeight) << i;
        previous = b->Top();
    }
    // Clicking still acts on the dataset.
    Click(nbNext);
    // In the vertical layout the click still hit-tests to Next and moves the cursor from Id 1 to
    // Id 2.
    EXPECT_EQ(Id(), 2);
}

TEST_F(NavigatorTest, LookSettingsReachEveryButton)
{
    // Each look setting made on the navigator must show on every one of its NavButtonCount
    // buttons, including the gradient's start colour.
    Nav->SetDrawingStyle(bdsGradient);
    Nav->SetFine(true);
    Nav->SetFlat(true);
    Nav->SetMargin(2);
    Nav->Gradient()->SetStartColor(clYellow);
    for (int i = 0; i < NavButtonCount; ++i) {
        TPmNavButton* b = Nav->NavButtons(i);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->ApplyTheme());
        EXPECT_TRUE(b->Fine());
        EXPECT_TRUE(b->Flat());
        EXPECT_EQ(b->Margin(), 2);
        EXPECT_EQ(int32_t(b->Gradient()->StartColor()), int32_t(clYellow));
        EXPECT_FALSE(b->Transparent());
    }
    // Transparent stays false on each button until the navigator takes its parent's background.
    Nav->SetParentBackground(true);
    EXPECT_TRUE(Nav->NavButtons(0)->Transparent());
}

TEST_F(NavigatorTest, DrawingStylesPaintTheBar)
{
    Nav->SetBounds(0, 0, 300, 30);
    // The three grabs in the default, gradient and classic styles must each differ from the one
    // before.
    const QImage themed = Grab(Nav);
    Nav->SetDrawingStyle(bdsGradient);
    const QImage gradient = Grab(Nav);
    Nav->SetDrawingStyle(bdsClassic);
    const QImage classic = Grab(Nav);
    EXPECT_NE(themed, gradient);
    EXPECT_NE(gradient, classic);
    // A gradient button fades down its side; a classic one is flat there.
    TNavButton* b = Nav->Buttons(nbInsert);
    // In a column 4 pixels inside Insert's left edge, the gradient must show at least five colours
    // and the classic style at most two.
    const int x = b->Left() + 4;
    EXPECT_GE(ColoursDown(gradient, x, 4, 25), 5);
    EXPECT_LE(ColoursDown(classic, x, 4, 25), 2);
}
