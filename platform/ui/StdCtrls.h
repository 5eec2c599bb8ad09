#pragma once
// Unit StdCtrls: the standard controls, each wrapping the Qt widget that does
// the job and exposing the platform's properties and events.

#include "platform/ui/Controls.h"

class QLineEdit;

// ---- edits ----

// A one-line edit over QLineEdit.
class TCustomEdit : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    Q_INVOKABLE explicit TCustomEdit(TComponent* AOwner = nullptr);

    int MaxLength() const { return FMaxLength; }
    // 0 is no limit.
    void SetMaxLength(int Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    // Set by typing, cleared when the text is set from code.
    bool Modified() const;
    void SetModified(bool Value);

    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    QString SelText() const;
    void SetSelText(const QString& Value);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(QString()); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    bool CanUndo() const;
    void Undo();

    // The wrapped line edit (created with the window).
    QLineEdit* LineEdit();
    TNotifyEvent OnChange;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    unsigned DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void UpdateFocusPolicy() override;
    QString GetText() const override;
    void CMTextChanged() override;
    void KeyPress(QChar& Key) override;
    void DoEnter() override;
    virtual void Change();
    // Puts text into the widget without marking it modified.
    void SetWidgetText(const QString& Value);
    QLineEdit* FEdit = nullptr;

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    TEditCharCase FCharCase = ecNormal;
    QChar FPasswordChar;
    TBorderStyle FBorderStyle = bsSingle;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSelect = true;
    bool FModified = false;
    bool FSettingText = false;
};

class TEdit : public TCustomEdit
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TEdit(TComponent* AOwner = nullptr) : TCustomEdit(AOwner) {}
};
