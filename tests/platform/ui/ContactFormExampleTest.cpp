// The form of examples/contact-form lays out, follows a resize, and ends
// ShowModal as its buttons and its close check say.
#include "UiTestSupport.h"
#include "examples/contact-form/ContactForm.h"

#include <QTimer>

using namespace ContactFormExample;

TEST_F(UiTest, TheContactFormFollowsAResizeAndChecksTheNameBeforeClosing)
{
    TContactForm form(nullptr);
    TScriptedDialogs dialogs;
    QTimer::singleShot(0, [&] {
        form.Widget()->resize(500, 400);
        QApplication::processEvents();
        // The buttons keep to the right edge, the memo takes the new room.
        EXPECT_EQ(form.Cancel->Left() + form.Cancel->Width(), 500 - 8);
        EXPECT_EQ(form.Notes->BoundsRect(), Rect(90, 166, 500 - 12, 400 - 42 - 8));
        EXPECT_EQ(form.Name->Width(), 500 - 90 - 12);
        Grab(&form).save(QStringLiteral("/tmp/pm-ui-contact-form.png"));

        // Enter presses OK; with no name the close check says so, and the
        // form stays (the check runs once this handler returns).
        QTest::keyClick(form.Name->Widget(), Qt::Key_Return);
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(form.Visible());
            ASSERT_EQ(dialogs.Messages.size(), 1u);
            EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Please enter a name."));
            QTest::keyClicks(form.Name->Widget(), QStringLiteral("Ada"));
            form.Phone->SetText(QStringLiteral("(555) 123-4567"));
            QTest::mouseClick(form.Ok->Widget(), Qt::LeftButton);
        });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.Name->Text(), QStringLiteral("Ada"));
    EXPECT_EQ(form.Phone->EditText(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(form.Group->Text(), QStringLiteral("Friends"));
}
