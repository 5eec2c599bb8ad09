// Edits and masked edits.
#include "UiTestSupport.h"
#include "platform/ui/Mask.h"

#include <QLineEdit>

TEST_F(UiTest, MaskedTextAndEditTextFollowTheMaskFields)
{
    // A mask has three fields split by ';': the pattern, whether literals are kept in Text (1) or
    // not (0), and the blank character. With "000-000;0;_", the text 123456 shows as "123-456" but
    // reads back without the '-'. With "000-000;1;*", the text "12" shows as "12*-***" and reads
    // back as "12 -".
    struct Case { QString Mask; QString Text; QString EditText; QString ReadBack; } cases[] = {
        {QStringLiteral("!99/99/0000;1;_"), QStringLiteral("12/05/2024"), QStringLiteral("12/05/2024"), QStringLiteral("12/05/2024")},
        {QStringLiteral("000-000;0;_"), QStringLiteral("123456"), QStringLiteral("123-456"), QStringLiteral("123456")},
        {QStringLiteral("000-000;1;*"), QStringLiteral("12"), QStringLiteral("12*-***"), QStringLiteral("12 -")},
        {QStringLiteral(">LL;0; "), QStringLiteral("AB"), QStringLiteral("AB"), QStringLiteral("AB")},
    };
    for (const Case& c : cases) {
        TMaskEdit edit;
        edit.SetEditMask(c.Mask);
        edit.SetText(c.Text);
        EXPECT_EQ(edit.EditText(), c.EditText) << c.Mask.toStdString();
        EXPECT_EQ(edit.Text(), c.ReadBack) << c.Mask.toStdString();
        // HandleNeeded creates the widget, so the same checks now read the text back from the
        // widget side.
        edit.HandleNeeded();  // the same once the widget holds the text
        EXPECT_EQ(edit.EditText(), c.EditText) << c.Mask.toStdString();
        EXPECT_EQ(edit.Text(), c.ReadBack) << c.Mask.toStdString();
    }
    EXPECT_EQ(FormatMaskText(QStringLiteral("000-000;0;_"), QStringLiteral("123456")), QStringLiteral("123456"));
}

TEST_F(UiTest, LeavingAnIncompleteMaskedEntryIsAnErrorAndKeepsTheFocus)
{
    TForm form;
    auto* edit = new TMaskEdit(&form);
    edit->SetParent(&form);
    // Every position in "00:00" is a required digit, so typing only two of them leaves the entry
    // incomplete.
    edit->SetEditMask(QStringLiteral("00:00;1;_"));
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetTop(40);
    std::vector<QString> errors;
    // Errors raised while the focus changes go to Application->OnException rather than to the
    // test, so this collects their messages.
    Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    ShowActive(&form);
    edit->SetFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit->Widget(), QStringLiteral("12"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("12:__"));
    EXPECT_TRUE(edit->Modified());
    other->SetFocus();
    QApplication::processEvents();
    // A second pass runs any events queued during the first one, so the validation has run before
    // the checks.
    QApplication::processEvents();
    // Reset before the checks, so no later exception calls a handler holding a reference to this
    // local vector.
    Application->OnException = nullptr;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QString::fromLatin1(SMaskEditErr));
    EXPECT_TRUE(edit->Focused());
    // Escape gives back what was there on entry.
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    // The entry began empty, so Escape gives back the bare blanks "__:__" and clears Modified.
    EXPECT_EQ(edit->EditText(), QStringLiteral("__:__"));
    EXPECT_FALSE(edit->Modified());
}

TEST_F(UiTest, AnEditTakesTypedTextAndItsKeyPressMayReplaceTheCharacter)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // A null character drops the key and 'Y' replaces 'y'. Typing "axyb" therefore gives "aYb"
    // with only 3 changes, since the dropped 'x' changes nothing.
    edit->OnKeyPress = [](TObject*, QChar& Key) {
        if (Key == u'x')
            Key = QChar();
        else if (Key == u'y')
            Key = u'Y';
    };
    ShowActive(&form);
    edit->SetFocus();
    QTest::keyClicks(edit->Widget(), QStringLiteral("axyb"));
    EXPECT_EQ(edit->Text(), QStringLiteral("aYb"));
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(edit->Modified());
    // Setting the text from code clears Modified and updates the QLineEdit at once.
    edit->SetText(QStringLiteral("new"));
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->LineEdit()->text(), QStringLiteral("new"));
    // Changing the char case converts the text already there.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), QStringLiteral("NEW"));
}
