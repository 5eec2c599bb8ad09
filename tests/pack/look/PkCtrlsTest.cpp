// The styled controls: the drawing style rule, the pixels of each look, the
// see-through check box, and the group box whose check box switches its
// children.

#include "tests/pack/look/LookFixture.h"

#include <QCheckBox>
#include <QEnterEvent>

using namespace LookTest;

namespace {

// ---- drawing style ----

template <class T>
void CheckDrawingStyleRule()
{
    T control(nullptr);
    EXPECT_EQ(control.DrawingStyle(), bdsThemed);
    control.SetDrawingStyle(bdsClassic);
    EXPECT_FALSE(control.ApplyTheme());
    EXPECT_FALSE(control.Gradient()->Active());
    EXPECT_EQ(control.DrawingStyle(), bdsClassic);
    control.SetDrawingStyle(bdsGradient);
    EXPECT_FALSE(control.ApplyTheme());
    EXPECT_TRUE(control.Gradient()->Active());
    EXPECT_EQ(control.DrawingStyle(), bdsGradient);
    // Writing the style already read changes nothing: a themed control keeps
    // a gradient it switched off.
    control.SetDrawingStyle(bdsThemed);
    control.Gradient()->SetActive(false);
    int changes = 0;
    control.Gradient()->OnChange = [&](TObject*) { ++changes; };
    control.SetDrawingStyle(bdsThemed);
    EXPECT_TRUE(control.ApplyTheme());
    EXPECT_FALSE(control.Gradient()->Active());
    EXPECT_EQ(changes, 0);
}

}  // namespace

TEST(PkDrawingStyle, ReadsAndWritesApplyThemeAndGradient)
{
    CheckDrawingStyleRule<TPkButton>();
    CheckDrawingStyleRule<PmCtrls::TPmNavigator>();
    CheckDrawingStyleRule<PmCtrls::TPmNavButton>();
}

// ---- the button ----

class PkButtonTest : public LookFixture
{
protected:
    TPkButton* Button = nullptr;
    void SetUp() override
    {
        LookFixture::SetUp();
        Button = new TPkButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(10, 10, 90, 28);
        Button->SetCaption(QStringLiteral("Apply"));
        Show();
    }
    QImage Look(TButtonDrawingStyle Style)
    {
        Button->SetDrawingStyle(Style);
        return Grab(Button);
    }
};

TEST_F(PkButtonTest, EachDrawingStylePaintsItsOwnFace)
{
    const QImage themed = Look(bdsThemed);
    const QImage gradient = Look(bdsGradient);
    const QImage classic = Look(bdsClassic);
    EXPECT_FALSE(Button->OwnerDrawn() && Button->DrawingStyle() == bdsThemed);
    EXPECT_NE(themed, gradient);
    EXPECT_NE(gradient, classic);
    EXPECT_NE(themed, classic);
    // Left of the caption: the gradient face fades from light at the top to
    // a darker shade of the button face at the bottom; the classic face is flat.
    const int x = 6;
    EXPECT_GE(ColoursDown(gradient, x, 4, 23), 6);
    EXPECT_GT(qGray(gradient.pixel(x, 4)), qGray(gradient.pixel(x, 23)));
    EXPECT_EQ(ColoursDown(classic, x, 4, 23), 1);
    EXPECT_EQ(classic.pixel(x, 12) & 0xFFFFFF, Rgb(clBtnFace));
}

TEST_F(PkButtonTest, HotGradientButtonTurnsItsGradientRound)
{
    Button->SetDrawingStyle(bdsGradient);
    Button->Gradient()->SetOptions(TPkGradientOptions(goGradient) | goHotButton);
    const QImage resting = Grab(Button);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(Button->Widget(), &enter);
    ASSERT_TRUE(Button->Hot());
    const QImage hot = Grab(Button);
    // Resting: light on top; hot: dark on top.
    EXPECT_GT(qGray(resting.pixel(6, 4)), qGray(resting.pixel(6, 23)));
    EXPECT_LT(qGray(hot.pixel(6, 4)), qGray(hot.pixel(6, 23)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Button->Widget(), &leave);
    EXPECT_FALSE(Button->Hot());
}

TEST_F(PkButtonTest, DisabledClassicCaptionIsEmbossed)
{
    Button->SetDrawingStyle(bdsClassic);
    const QRect inner(4, 4, Button->Width() - 8, Button->Height() - 8);
    const int face = qGray(ColorToQColor(clBtnFace).rgb());
    // Pixels of the caption lighter than the face (the highlight copy) and
    // the darkest one (black text, or the shadow copy).
    auto look = [&](bool Enabled) {
        Button->SetEnabled(Enabled);
        const QImage image = Grab(Button);
        int lighter = 0, darkest = 255;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const int g = qGray(image.pixel(x, y));
                lighter += g > face;
                darkest = std::min(darkest, g);
            }
        return std::pair(lighter, darkest);
    };
    const auto [enabledLighter, enabledDarkest] = look(true);
    EXPECT_EQ(enabledLighter, 0);
    EXPECT_LT(enabledDarkest, 40);
    const auto [lighter, darkest] = look(false);
    EXPECT_GT(lighter, 5);
    EXPECT_GE(darkest, qGray(ColorToQColor(clBtnShadow).rgb()) - 2);
}

TEST_F(PkButtonTest, ClicksStillReachTheProgramWhenOwnerDrawn)
{
    Button->SetDrawingStyle(bdsGradient);
    int clicks = 0;
    Button->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(Button->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
}

// ---- panel and see-through check box ----

class PkPanelTest : public LookFixture
{
protected:
    TPkPanel* Panel = nullptr;
    TPkCheckBox* Check = nullptr;
    void SetUp() override
    {
        LookFixture::SetUp();
        Panel = new TPkPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 0, 240, 120);
        Check = new TPkCheckBox(Form);
        Check->SetParent(Panel);
        Check->SetBounds(10, 40, 160, 20);
        Check->SetCaption(QStringLiteral("Tick"));
        Show();
    }
};

TEST_F(PkPanelTest, PanelFadesFromWindowToADarkerFace)
{
    const QImage image = Grab(Panel);
    const int x = 220;
    EXPECT_GE(ColoursDown(image, x, 2, 117), 10);
    EXPECT_GT(qGray(image.pixel(x, 2)), qGray(image.pixel(x, 117)));
    Panel->Gradient()->SetActive(false);
    const QImage flat = Grab(Panel);
    EXPECT_EQ(flat.pixel(x, 60) & 0xFFFFFF, Rgb(clBtnFace));
}

TEST_F(PkPanelTest, SeeThroughCheckBoxShowsThePanelGradient)
{
    ASSERT_TRUE(Check->Transparent());
    // Right of the caption, the check box's pixels are the panel's of the same row.
    auto matchesRow = [&](const QImage& Image, int X) {
        int same = 0;
        for (int y = Check->Top() + 1; y < Check->Top() + Check->Height() - 1; ++y)
            same += Image.pixel(Check->Left() + X, y) == Image.pixel(230, y);
        return same;
    };
    const int inside = 150;
    EXPECT_EQ(matchesRow(Grab(Panel), inside), Check->Height() - 2);
    // It still does after moving.
    Check->SetLeft(30);
    QApplication::processEvents();
    EXPECT_EQ(matchesRow(Grab(Panel), 130), Check->Height() - 2);
    // Opaque, it fills its rectangle with its colour.
    Check->SetTransparent(false);
    const QImage opaque = Grab(Panel);
    EXPECT_EQ(opaque.pixel(Check->Left() + 130, Check->Top() + 2) & 0xFFFFFF, Rgb(Check->Color()));
    EXPECT_LT(matchesRow(opaque, 130), Check->Height() - 2);
}

// ---- group box with a check box ----

class PkGroupBoxTest : public LookFixture
{
protected:
    TPkGroupBox* Group = nullptr;
    TEdit* Plain = nullptr;        // enabled before
    TEdit* WasDisabled = nullptr;  // disabled before: never switched
    TPkPanel* Inner = nullptr;     // a nested container
    TEdit* Nested = nullptr;
    int Changes = 0;

    void SetUp() override
    {
        LookFixture::SetUp();
        Group = new TPkGroupBox(Form);
        Group->SetParent(Form);
        Group->SetBounds(10, 10, 300, 200);
        Group->SetCaption(QStringLiteral("Options"));
        Group->OnCheckBoxChanged = [this](TObject*) { ++Changes; };
        Plain = AddEdit(Group, 30);
        WasDisabled = AddEdit(Group, 60);
        WasDisabled->SetEnabled(false);
        Inner = new TPkPanel(Form);
        Inner->SetParent(Group);
        Inner->SetBounds(10, 90, 250, 80);
        Nested = AddEdit(Inner, 10);
        Show();
    }
    TEdit* AddEdit(TWinControl* Parent, int Top)
    {
        auto* edit = new TEdit(Form);
        edit->SetParent(Parent);
        edit->SetBounds(10, Top, 120, 22);
        return edit;
    }
    // A click on the box itself, as a person ticks it.
    void ClickBox()
    {
        QWidget* box = Group->CheckBox()->CheckBox()->Widget();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        QApplication::processEvents();
    }
    std::vector<bool> States() const
    {
        return {Plain->Enabled(), WasDisabled->Enabled(), Inner->Enabled(), Nested->Enabled()};
    }
};

TEST_F(PkGroupBoxTest, ActionSwitchesExactlyTheChildrenItChanged)
{
    struct TCase
    {
        TPkCheckBoxAction Action;
        bool StartTicked;
        std::vector<bool> AfterFirstClick;
    };
    const TCase cases[] = {
        // caDisable: unticking disables every enabled child, nested ones too.
        {caDisable, true, {false, false, false, false}},
        // caEnable: ticking enables every disabled child.
        {caEnable, false, {true, true, true, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Action));
        Plain->SetEnabled(true);
        WasDisabled->SetEnabled(c.Action == caDisable ? false : false);
        Inner->SetEnabled(true);
        Nested->SetEnabled(true);
        Group->CheckBox()->SetVisible(false);
        Group->CheckBox()->SetAction(c.Action);
        Group->CheckBox()->SetChecked(c.StartTicked);
        Group->CheckBox()->SetVisible(true);
        const std::vector<bool> before = States();
        Changes = 0;
        ClickBox();
        EXPECT_EQ(Group->CheckBox()->Checked(), !c.StartTicked);
        EXPECT_EQ(States(), c.AfterFirstClick);
        EXPECT_TRUE(Group->CheckBox()->CheckBox()->Enabled());
        ClickBox();
        EXPECT_EQ(States(), before);
        EXPECT_EQ(Changes, 2);
    }
}

TEST_F(PkGroupBoxTest, TickingWithNoSavedListReenablesNothing)
{
    // The box starts unticked without ever having taken its action, and the
    // program disables a child itself.
    Group->CheckBox()->SetAction(caDisable);
    Group->CheckBox()->SetChecked(false);
    Group->CheckBox()->SetVisible(true);
    Plain->SetEnabled(false);
    ClickBox();
    EXPECT_TRUE(Group->CheckBox()->Checked());
    EXPECT_FALSE(Plain->Enabled());
    EXPECT_FALSE(WasDisabled->Enabled());
    EXPECT_EQ(Changes, 1);
}

TEST_F(PkGroupBoxTest, NothingChangesAtDesignTimeOrWithoutAction)
{
    Group->CheckBox()->SetVisible(true);
    ClickBox();  // caNone
    EXPECT_TRUE(Plain->Enabled());
    Group->CheckBox()->SetAction(caDisable);
    Group->SetDesigning(true, false);
    ClickBox();
    EXPECT_TRUE(Plain->Enabled());
    EXPECT_TRUE(Nested->Enabled());
    Group->SetDesigning(false, false);
}

TEST_F(PkGroupBoxTest, LoadedUntickedBoxStartsWithChildrenDisabled)
{
    Group->BeginLoading();
    Group->CheckBox()->SetAction(caDisable);
    Group->CheckBox()->SetChecked(false);
    Group->CheckBox()->SetVisible(true);
    Group->EndLoading();
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Plain->Enabled());
    EXPECT_FALSE(Nested->Enabled());
}

TEST_F(PkGroupBoxTest, HidingTheBoxKeepsCheckedAndEnabled)
{
    Group->CheckBox()->SetVisible(true);
    Group->CheckBox()->SetChecked(false);
    Group->CheckBox()->SetEnabled(false);
    Group->CheckBox()->SetVisible(false);
    EXPECT_EQ(Group->CheckBox()->CheckBox(), nullptr);
    Group->CheckBox()->SetVisible(true);
    EXPECT_FALSE(Group->CheckBox()->Checked());
    EXPECT_FALSE(Group->CheckBox()->Enabled());
    EXPECT_FALSE(Group->CheckBox()->CheckBox()->Checked());
}

TEST_F(PkGroupBoxTest, EmptyCaptionReservesTheBoxAndBreaksTheFrame)
{
    SetThemesEnabled(false);
    Group->SetCaption(QString());
    Group->CheckBox()->SetVisible(true);
    TPkCheckBox* box = Group->CheckBox()->CheckBox();
    EXPECT_EQ(box->Left(), 8);
    EXPECT_EQ(box->Width(), 13);
    const TRect caption = Group->CaptionRect();
    EXPECT_EQ(caption.Left, 8);
    EXPECT_EQ(caption.Width(), 13);
    // The frame line runs left and right of the box but not behind it.
    Group->Gradient()->SetActive(false);
    Group->SetPartialBackground(false);
    box->SetVisible(false);  // look at the frame alone
    const QImage image = Grab(Group);
    TCanvas measure;
    measure.Font()->Assign(Group->Font());
    const int t = measure.TextHeight(QStringLiteral("0")) / 2 - 1;
    EXPECT_EQ(image.pixel(4, t) & 0xFFFFFF, Rgb(clBtnShadow));
    EXPECT_EQ(image.pixel(8 + 13 + 3, t) & 0xFFFFFF, Rgb(clBtnShadow));
    EXPECT_EQ(CountOf(image, QRect(8, t, 13, 1), clBtnShadow), 0);
    // Right to left, the box keeps 8 pixels from the right edge.
    box->SetVisible(true);
    Group->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(box->Left() + box->Width(), Group->Width() - 8);
}

TEST_F(PkGroupBoxTest, PartialBackgroundPaintsOnlyInsideTheFrame)
{
    const QImage partial = Grab(Group);
    const int x = 280;
    // Above the frame line: the form's own colour; inside: the gradient.
    EXPECT_EQ(partial.pixel(x, 1) & 0xFFFFFF, Rgb(Form->Color()));
    EXPECT_GE(ColoursDown(partial, x, 20, 190), 10);
    Group->SetPartialBackground(false);
    const QImage whole = Grab(Group);
    EXPECT_NE(whole.pixel(x, 1) & 0xFFFFFF, Rgb(Form->Color()));
}
