// The dialog service and the dialogs that go through it.
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// One row per message-box button: the platform button, the QMessageBox button shown for it and the
// modal result it yields. ShowMessageBox and ModalResultOf scan the rows in order, so the first
// matching row wins.
struct TButtonInfo
{
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    TModalResult Result;
};

// mbAll and mbYesToAll both show as QMessageBox::YesToAll, so when both are requested a press maps
// back through the earlier row, mbAll. mbHelp yields mrNone.
constexpr TButtonInfo ButtonTable[] = {
    {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo}, {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel}, {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry}, {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll}, {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll}, {mbHelp, QMessageBox::Help, mrNone},
    {mbClose, QMessageBox::Close, mrClose},
};

// "Text files (*.txt)|*.txt|All|*.*" as Qt's ";;"-separated name filters.
QStringList QtFilters(const QString& Filter)
{
    // Parts pair up as a name and its masks. An odd last part is dropped, and an empty Filter
    // gives an empty list. The name loses everything from its first "(", and the masks, with ";"
    // turned to spaces, go back in parentheses: "Text (*.txt)|*.txt;*.log" gives "Text (*.txt
    // *.log)".
    QStringList result;
    const QStringList parts = Filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        QString name = parts[i];
        result << (name.contains(u'(') ? name.left(name.indexOf(u'(')).trimmed() : name) + QStringLiteral(" (")
                      + masks + u')';
    }
    return result;
}

class TQtDialogService : public IDialogService
{
public:
    TModalResult ShowMessageBox(const TMessageRequest& Request) override
    {
        QMessageBox box;
        switch (Request.DlgType) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: break;
        }
        // The title falls back to the application title when the request leaves Caption empty.
        box.setWindowTitle(Request.Caption.isEmpty() ? Application->Title() : Request.Caption);
        box.setText(Request.Text);
        // Only the table's buttons that the request includes are shown.
        QMessageBox::StandardButtons buttons;
        for (const TButtonInfo& b : ButtonTable)
            if (Request.Buttons.testFlag(b.Button))
                buttons |= b.Qt;
        box.setStandardButtons(buttons);
        // The default button is set only when it is also among the shown buttons; otherwise
        // QMessageBox chooses.
        for (const TButtonInfo& b : ButtonTable)
            if (b.Button == Request.DefaultButton && Request.Buttons.testFlag(b.Button))
                box.setDefaultButton(b.Qt);
        // exec returns the StandardButton value of the pressed button, which is matched back to a
        // requested row. A value that matches none, such as closing the box without a button,
        // gives mrCancel.
        const int pressed = box.exec();
        for (const TButtonInfo& b : ButtonTable)
            if (b.Qt == pressed && Request.Buttons.testFlag(b.Button))
                return b.Result;
        return mrCancel;
    }

    bool ShowFileDialog(TFileDialogRequest& Request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), Request.Title, Request.InitialDir);
        dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save dialogs accept any name. Open dialogs with neither ofAllowMultiSelect nor
        // ofFileMustExist keep the dialog's default file mode.
        if (Request.Save)
            dialog.setFileMode(QFileDialog::AnyFile);
        else if (Request.Options.testFlag(ofAllowMultiSelect))
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if (Request.Options.testFlag(ofFileMustExist))
            dialog.setFileMode(QFileDialog::ExistingFile);
        // The overwrite question is asked only when the request has ofOverwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !Request.Options.testFlag(ofOverwritePrompt));
        const QStringList filters = QtFilters(Request.Filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // FilterIndex is 1-based; a value outside 1..count leaves Qt's choice of filter.
            if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
                dialog.selectNameFilter(filters[Request.FilterIndex - 1]);
        }
        if (!Request.DefaultExt.isEmpty())
            dialog.setDefaultSuffix(Request.DefaultExt);
        if (!Request.FileName.isEmpty())
            dialog.selectFile(Request.FileName);
        // A cancelled dialog leaves the request exactly as it came in.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        Request.Files = dialog.selectedFiles();
        Request.FileName = Request.Files.value(0);
        // indexOf gives -1 for a filter not in the list, and always when no filters were set, so
        // FilterIndex then comes back as 0.
        Request.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        // An accepted dialog with no file selected still counts as not chosen.
        return !Request.FileName.isEmpty();
    }
};

// Function-local static: built on first use and kept until the program ends.
TQtDialogService& QtService()
{
    static TQtDialogService service;
    return service;
}

// Returns a reference to the stored pointer so SetDialogService can replace it in place. It starts
// as the Qt service.
IDialogService*& CurrentService()
{
    static IDialogService* service = &QtService();
    return service;
}

}  // namespace

IDialogService* DialogService()
{
    return CurrentService();
}

IDialogService* SetDialogService(IDialogService* Service)
{
    IDialogService* previous = CurrentService();
    // A null Service puts the Qt service back, so DialogService never returns null.
    CurrentService() = Service ? Service : &QtService();
    return previous;
}

// Uses the first row with that button; mbHelp and any value not in the table give mrNone.
TModalResult ModalResultOf(TMsgDlgBtn Button)
{
    for (const TButtonInfo& b : ButtonTable)
        if (b.Button == Button)
            return b.Result;
    return mrNone;
}

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        TMsgDlgBtn DefaultButton)
{
    TMessageRequest request;
    request.Text = Msg;
    request.DlgType = DlgType;
    request.Buttons = Buttons;
    request.DefaultButton = DefaultButton;
    // The caption follows the dialog type; mtCustom uses the application title.
    switch (DlgType) {
    case mtWarning: request.Caption = QStringLiteral("Warning"); break;
    case mtError: request.Caption = QStringLiteral("Error"); break;
    case mtInformation: request.Caption = QStringLiteral("Information"); break;
    case mtConfirmation: request.Caption = QStringLiteral("Confirm"); break;
    default: request.Caption = Application->Title(); break;
    }
    return DialogService()->ShowMessageBox(request);
}

void ShowMessage(const QString& Msg)
{
    // Buttons and DefaultButton keep TMessageRequest's defaults (mbOK), and mtCustom gives the box
    // no icon.
    TMessageRequest request;
    request.Caption = Application->Title();
    request.Text = Msg;
    request.DlgType = mtCustom;
    DialogService()->ShowMessageBox(request);
}

// ---- file dialogs ----

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

// Copies the properties into a request, asks whichever service is installed and copies the answer
// back only when a file was chosen. A cancel leaves FileName, Files and FilterIndex unchanged.
// OnShow fires before the service is asked, and OnClose fires after it whether or not a file was
// chosen.
bool TOpenDialog::Run(bool Save)
{
    TFileDialogRequest request;
    request.Save = Save;
    request.Title = FTitle;
    request.InitialDir = FInitialDir;
    request.FileName = FFileName;
    request.Filter = FFilter;
    request.FilterIndex = FFilterIndex;
    request.DefaultExt = FDefaultExt;
    request.Options = FOptions;
    if (OnShow)
        OnShow(this);
    const bool chosen = DialogService()->ShowFileDialog(request);
    if (OnClose)
        OnClose(this);
    if (!chosen)
        return false;
    FFileName = request.FileName;
    // A service that answers only FileName still leaves Files holding that one name.
    FFiles = request.Files.isEmpty() ? QStringList{request.FileName} : request.Files;
    FFilterIndex = request.FilterIndex;
    // A name without extension takes the default one, as the platform's dialogs do.
    if (!FDefaultExt.isEmpty() && QFileInfo(FFileName).suffix().isEmpty()) {
        // DefaultExt may come with or without its dot: "txt" and ".txt" both turn "report" into
        // "report.txt".
        const QString ext = FDefaultExt.startsWith(u'.') ? FDefaultExt : u'.' + FDefaultExt;
        FFileName += ext;
        // With several files only FileName gets the extension; the list stays as the service gave
        // it.
        if (FFiles.size() == 1)
            FFiles[0] = FFileName;
    }
    return true;
}

bool TOpenDialog::Execute()
{
    return Run(false);
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
}

bool TSaveDialog::Execute()
{
    // Differs from TOpenDialog only in asking the service in save mode.
    return Run(true);
}
