#pragma once
// Unit Dialogs: message boxes and file dialogs.
//
// Every message box and file dialog goes through one replaceable service
// (SetDialogService): the default one shows QMessageBox and QFileDialog; a
// test installs its own and answers without a person. File names that come
// back are outside input: they reach the caller as given, unopened.

#include "platform/rtl/Component.h"
#include "platform/ui/UiTypes.h"

#include <QStringList>

// A namespace of their own: each namespace's meta-object is made once.
namespace UiDialogs {
Q_NAMESPACE
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
Q_ENUM_NS(TMsgDlgType)
enum TMsgDlgBtn {
    mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8, mbAbort = 0x10, mbRetry = 0x20,
    mbIgnore = 0x40, mbAll = 0x80, mbNoToAll = 0x100, mbYesToAll = 0x200, mbHelp = 0x400, mbClose = 0x800
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_FLAG_NS(TMsgDlgButtons)
enum TOpenOption {
    ofReadOnly = 0x1, ofOverwritePrompt = 0x2, ofHideReadOnly = 0x4, ofNoChangeDir = 0x8,
    ofAllowMultiSelect = 0x200, ofExtensionDifferent = 0x400, ofPathMustExist = 0x800,
    ofFileMustExist = 0x1000, ofCreatePrompt = 0x2000, ofEnableSizing = 0x800000
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_FLAG_NS(TOpenOptions)
}  // namespace UiDialogs
Q_DECLARE_OPERATORS_FOR_FLAGS(UiDialogs::TMsgDlgButtons)
Q_DECLARE_OPERATORS_FOR_FLAGS(UiDialogs::TOpenOptions)

using UiDialogs::TMsgDlgType;
using enum UiDialogs::TMsgDlgType;
using UiDialogs::TMsgDlgBtn;
using enum UiDialogs::TMsgDlgBtn;
using UiDialogs::TMsgDlgButtons;
using UiDialogs::TOpenOption;
using enum UiDialogs::TOpenOption;
using UiDialogs::TOpenOptions;

inline const TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes) | mbNo;
inline const TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes) | mbNo | mbCancel;
inline const TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK) | mbCancel;
inline const TMsgDlgButtons mbAbortRetryIgnore = TMsgDlgButtons(mbAbort) | mbRetry | mbIgnore;

// What a message box asks.
struct TMessageRequest
{
    QString Caption;  // the window title (the application title when empty)
    QString Text;
    TMsgDlgType DlgType = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgBtn DefaultButton = mbOK;
};

// What a file dialog asks, and what it answers.
struct TFileDialogRequest
{
    bool Save = false;
    QString Title;
    QString InitialDir;
    QString FileName;       // proposed name; the chosen one on return
    QStringList Files;      // chosen names (several with ofAllowMultiSelect)
    QString Filter;         // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    int FilterIndex = 1;    // 1-based; the chosen filter on return
    QString DefaultExt;     // added to a chosen name without extension
    TOpenOptions Options;
};

class IDialogService
{
public:
    virtual ~IDialogService() = default;
    // Shows a message box; returns the modal result of the button pressed
    // (mrCancel when closed without one).
    virtual TModalResult ShowMessageBox(const TMessageRequest& Request) = 0;
    // Shows an open or save dialog; false when cancelled.
    virtual bool ShowFileDialog(TFileDialogRequest& Request) = 0;
};

// The service in use (the Qt one by default); SetDialogService returns the
// previous one, so a test can put it back. The caller keeps ownership.
IDialogService* DialogService();
IDialogService* SetDialogService(IDialogService* Service);

// The modal result of each button (mbOK -> mrOk...).
TModalResult ModalResultOf(TMsgDlgBtn Button);

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        TMsgDlgBtn DefaultButton = mbOK);
void ShowMessage(const QString& Msg);

// ---- file dialogs ----

class TOpenDialog : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    Q_INVOKABLE explicit TOpenDialog(TComponent* AOwner = nullptr);
    // Asks the dialog service; true when the user chose a file.
    virtual bool Execute();
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    const QStringList& Files() const { return FFiles; }
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const QString& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& Value) { FInitialDir = Value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    bool Run(bool Save);

private:
    QString FDefaultExt, FFileName, FFilter, FInitialDir, FTitle;
    QStringList FFiles;
    int FFilterIndex = 1;
    TOpenOptions FOptions = TOpenOptions(ofHideReadOnly) | ofEnableSizing;
};

class TSaveDialog : public TOpenDialog
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSaveDialog(TComponent* AOwner = nullptr);
    bool Execute() override;
};
