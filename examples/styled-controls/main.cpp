// styled_controls: a navigator over a list of contacts and the styled
// controls, once in each drawing style (theme, gradient, classic).
//
// Run it to try them; "styled_controls --snapshot file.png" renders the
// window to a PNG instead (on a machine without a display too).

#include "examples/vector-dataset/Contacts.h"
#include "pack/look/PkCtrls.h"
#include "pack/look/PmCtrls.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include <cstdio>
#include <vector>

using namespace PkCtrls;
using namespace PmCtrls;
using namespace VectorDataSet;

namespace {

// One column of controls, all in one drawing style, on a gradient panel.
void AddColumn(TForm* Form, TDataSource* Source, int Left, TButtonDrawingStyle Style, const QString& Title)
{
    auto* panel = new TPkPanel(Form);
    panel->SetParent(Form);
    // Left comes from the caller (8, 260 or 512), so with a width of 244 the three columns sit 8
    // pixels apart, as in 8 + 244 = 252 and the next one starting at 260.
    panel->SetBounds(Left, 8, 244, 330);
    panel->SetBevelOuter(bvLowered);
    // The classic column shows the plain platform look throughout.
    panel->Gradient()->SetActive(Style != bdsClassic);

    // Each control is owned by Form, so the form frees it, while its parent, the panel or the
    // group, decides where it is drawn and moves it along.
    auto* title = new TPkLabel(Form);
    title->SetParent(panel);
    title->SetBounds(10, 8, 200, 16);
    title->SetCaption(Title);

    // A navigator with glyphs, and one with captions for the moving buttons.
    auto* nav = new TPmNavigator(Form);
    nav->SetParent(panel);
    nav->SetBounds(10, 30, 224, 25);
    nav->SetDataSource(Source);
    nav->SetDrawingStyle(Style);

    // This navigator keeps only the four moving buttons, which leaves room for their captions.
    auto* moves = new TPmNavigator(Form);
    moves->SetParent(panel);
    moves->SetBounds(10, 62, 224, 25);
    moves->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast));
    moves->SetDataSource(Source);
    moves->SetDrawingStyle(Style);
    moves->SetShowCaptions(true);
    // Only the classic column gets flat buttons; the themed and gradient ones keep their raised
    // look.
    moves->SetFlat(Style == bdsClassic);

    auto* ok = new TPkButton(Form);
    ok->SetParent(panel);
    ok->SetBounds(10, 98, 108, 27);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetDrawingStyle(Style);
    ok->SetDefault(true);

    auto* disabled = new TPkButton(Form);
    disabled->SetParent(panel);
    disabled->SetBounds(126, 98, 108, 27);
    disabled->SetCaption(QStringLiteral("Disabled"));
    disabled->SetDrawingStyle(Style);
    disabled->SetEnabled(false);

    // The check box, the radio buttons and the group box are given no drawing style; only the
    // gradient of their panel changes from column to column.
    auto* check = new TPkCheckBox(Form);
    check->SetParent(panel);
    check->SetBounds(10, 134, 200, 20);
    check->SetCaption(QStringLiteral("See-through check box"));
    check->SetChecked(true);

    auto* up = new TPkRadioButton(Form);
    up->SetParent(panel);
    up->SetBounds(10, 158, 100, 20);
    up->SetCaption(QStringLiteral("Ascending"));
    up->SetChecked(true);
    auto* down = new TPkRadioButton(Form);
    down->SetParent(panel);
    down->SetBounds(120, 158, 110, 20);
    down->SetCaption(QStringLiteral("Descending"));

    // Unticking the group's box disables what it holds.
    auto* group = new TPkGroupBox(Form);
    group->SetParent(panel);
    group->SetBounds(10, 186, 224, 134);
    group->SetCaption(QStringLiteral("Filter"));
    group->Gradient()->SetActive(Style != bdsClassic);
    group->CheckBox()->SetAction(caDisable);
    group->CheckBox()->SetVisible(true);
    auto* edit = new TEdit(Form);
    edit->SetParent(group);
    edit->SetBounds(12, 26, 200, 22);
    edit->SetText(QStringLiteral("Oslo"));
    auto* apply = new TPkButton(Form);
    apply->SetParent(group);
    apply->SetBounds(12, 58, 96, 26);
    apply->SetCaption(QStringLiteral("Apply"));
    apply->SetDrawingStyle(Style);
    apply->SetFine(true);
    auto* vertical = new TPmNavigator(Form);
    vertical->SetParent(group);
    vertical->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast));
    vertical->SetBounds(186, 54, 25, 72);
    vertical->SetKind(dbnVertical);
    vertical->SetBounds(186, 54, 25, 72);
    vertical->SetDataSource(Source);
    vertical->SetDrawingStyle(Style);
    // Never ticked, so it starts cleared, next to the ticked box above.
    auto* unticked = new TPkCheckBox(Form);
    unticked->SetParent(group);
    unticked->SetBounds(12, 94, 150, 20);
    unticked->SetCaption(QStringLiteral("Whole words"));
}

// Renders the window into memory first and writes the file only when the PNG exists, so a failed
// grab returns false and touches no file.
bool Snapshot(TForm* Form, const QString& File)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!Form->Widget()->grab().save(&buffer, "PNG"))
        return false;
    // The whole PNG goes to disk in one call; main catches any Exception that comes out of the
    // call.
    WriteFileAtomically(File, png);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Both the flag and a file name are needed: with argc at 2, "--snapshot" alone runs the
    // program interactively.
    const bool snapshot = argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--snapshot");
    // The platform is chosen when QApplication is built, so it must be set before that line; a
    // QT_QPA_PLATFORM the user already set is kept.
    if (snapshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    if (snapshot) {
        // Stable pixels: a font and style that every machine has.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    Application->Initialize();

    // The data: a plain vector the dataset reads through its events.
    std::vector<TContact> contacts;
    // Twenty-five contacts, all in Oslo, with balances from 12.5 up to 312.5 in steps of 12.5.
    for (int i = 1; i <= 25; ++i)
        contacts.push_back({i, QStringLiteral("Contact %1").arg(i), QStringLiteral("Oslo"), i * 12.5});

    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(QStringLiteral("Styled controls"));
    form->SetBounds(100, 100, 768, 346);

    auto* data = new PmData::TPmData(form);
    // The dataset stores nothing itself: it reads and writes this vector through the handlers
    // BindContacts wires.
    BindContacts(data, contacts);
    auto* source = new TDataSource(form);
    source->SetDataSet(data);

    // All three columns share one source, so every navigator steps through the same current
    // record.
    AddColumn(form, source, 8, bdsThemed, QStringLiteral("Themed"));
    AddColumn(form, source, 260, bdsGradient, QStringLiteral("Gradient"));
    AddColumn(form, source, 512, bdsClassic, QStringLiteral("Classic"));
    // The controls are wired before the dataset opens. MoveBy(3) then steps from the first contact
    // to the fourth.
    data->Open();
    data->MoveBy(3);

    if (snapshot) {
        // Showing the form and processing pending messages lets it lay out and paint before the
        // grab.
        form->Show();
        Application->ProcessMessages();
        try {
            if (!Snapshot(form, QString::fromLocal8Bit(argv[2]))) {
                std::fprintf(stderr, "cannot render the window\n");
                return 1;
            }
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    // Only the interactive run gets here; the snapshot path has already returned.
    Application->Run();
    return 0;
}
