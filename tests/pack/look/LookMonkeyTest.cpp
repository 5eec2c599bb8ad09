// Random input on every styled control and the navigator: seeded clicks,
// held presses, keys, wheel turns and resizes leave no exception escaping
// and none reported, and each control still holds its own invariant after.

#include "examples/vector-dataset/Contacts.h"
#include "platform/db/DataSource.h"
#include "tests/ControlMonkey.h"
#include "tests/pack/look/LookFixture.h"

using namespace LookTest;
using namespace VectorDataSet;

namespace {

// Each control is hammered once per seed, so every test runs the same two random input sequences
// each time and a failure can be replayed.
constexpr unsigned Seeds[] = {1, 2024};
constexpr int Steps = 150;

class LookMonkeyTest : public LookFixture
{
protected:
    // Shows the form, then for each seed builds a fresh monkey, runs Steps inputs on Control and
    // expects none reported, with the monkey's log in the failure message. Check, when given, runs
    // after each seed's run, so the invariant is tested twice: after 150 steps and again after
    // 300.
    void Hammer(TWinControl* Control, const std::function<void()>& Check = {})
    {
        Show();
        for (unsigned seed : Seeds) {
            TControlMonkey monkey(seed);
            // MaxWidth and MaxHeight stay below the 420 x 320 form the fixture sets up.
            monkey.MaxWidth = 400;
            monkey.MaxHeight = 250;
            monkey.Run(Control, Steps);
            EXPECT_EQ(monkey.Reported(), 0) << monkey.Log().toStdString();
            if (Check)
                Check();
        }
    }
};

}  // namespace

TEST_F(LookMonkeyTest, ButtonInEveryDrawingStyle)
{
    // A fresh button for each style is freed at the end of the pass; the check lambda captures
    // style and button by reference and runs inside Hammer, before that Free.
    for (TButtonDrawingStyle style : {bdsThemed, bdsGradient, bdsClassic}) {
        auto* button = new TPkButton(Form);
        button->SetParent(Form);
        button->SetCaption(QStringLiteral("Press"));
        button->SetDrawingStyle(style);
        button->SetFine(style == bdsGradient);
        button->Gradient()->SetOptions(TPkGradientOptions(goGradient) | goHotButton | goHotTrack);
        Hammer(button, [&] { EXPECT_EQ(button->DrawingStyle(), style); });
        button->Free();
    }
}

TEST_F(LookMonkeyTest, CheckBoxRadioButtonAndLabelOnAPanel)
{
    auto* panel = new TPkPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 300, 200);
    auto* check = new TPkCheckBox(Form);
    check->SetParent(panel);
    check->SetBounds(10, 10, 120, 20);
    check->SetCaption(QStringLiteral("Check"));
    auto* radio = new TPkRadioButton(Form);
    radio->SetParent(panel);
    radio->SetBounds(10, 40, 120, 20);
    radio->SetCaption(QStringLiteral("Radio"));
    auto* label = new TPkLabel(Form);
    label->SetParent(panel);
    label->SetBounds(10, 70, 120, 20);
    label->SetCaption(QStringLiteral("Label"));
    // The label is never hammered; only its Transparent flag is read, after the runs on its
    // siblings and parent are over.
    Hammer(check, [&] { EXPECT_TRUE(check->Transparent()); });
    Hammer(radio, [&] { EXPECT_TRUE(radio->Transparent()); });
    Hammer(panel);
    EXPECT_TRUE(label->Transparent());
}

TEST_F(LookMonkeyTest, GroupBoxWithActionKeepsItsChildrenInStep)
{
    auto* group = new TPkGroupBox(Form);
    group->SetParent(Form);
    group->SetBounds(0, 0, 300, 200);
    group->SetCaption(QStringLiteral("Group"));
    // caDisable with the box visible ties the enabled state of the edit, the inner group box and
    // its nested edit to the tick.
    group->CheckBox()->SetAction(caDisable);
    group->CheckBox()->SetVisible(true);
    auto* edit = new TEdit(Form);
    edit->SetParent(group);
    edit->SetBounds(10, 30, 100, 22);
    auto* inner = new TPkGroupBox(Form);
    inner->SetParent(group);
    inner->SetBounds(10, 60, 200, 100);
    auto* nested = new TEdit(Form);
    nested->SetParent(inner);
    nested->SetBounds(10, 30, 100, 22);
    // Whatever the clicks did, the children are enabled exactly when ticked.
    Hammer(group, [&] {
        const bool ticked = group->CheckBox()->Checked();
        EXPECT_EQ(edit->Enabled(), ticked);
        EXPECT_EQ(nested->Enabled(), ticked);
        EXPECT_EQ(inner->Enabled(), ticked);
    });
}

TEST_F(LookMonkeyTest, NavigatorOverADataset)
{
    std::vector<TContact> contacts;
    for (int i = 1; i <= 30; ++i)
        contacts.push_back({i, QStringLiteral("Name%1").arg(i), QStringLiteral("Oslo"), double(i)});
    // Dataset and source have no owner and are freed at the end of the test, the source before the
    // dataset it points at.
    auto* data = new PmData::TPmData(nullptr);
    BindContacts(data, contacts);
    auto* source = new TDataSource(nullptr);
    source->SetDataSet(data);
    data->Open();
    TScriptedDialogs dialogs;  // delete confirmations answer OK
    for (TButtonDrawingStyle style : {bdsThemed, bdsGradient, bdsClassic}) {
        auto* nav = new PmCtrls::TPmNavigator(Form);
        nav->SetParent(Form);
        nav->SetDataSource(source);
        nav->SetDrawingStyle(style);
        // Captions show for the gradient and classic styles, and only the classic one is flat.
        nav->SetShowCaptions(style != bdsThemed);
        nav->SetFlat(style == bdsClassic);
        nav->SetTabStop(true);
        Hammer(nav, [&] {
            // The buttons still agree with the dataset.
            EXPECT_EQ(nav->Buttons(nbPost)->Enabled(), data->State() == dsEdit || data->State() == dsInsert);
        });
        // Hammering may leave an edit or insert pending; cancelling it lets the next style's
        // navigator start from browse.
        if (data->State() != dsBrowse)
            data->Cancel();
        nav->Free();
    }
    source->Free();
    data->Free();
}
