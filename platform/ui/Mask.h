#pragma once
// Unit Mask: the masked edit.
//
// EditText is what the box shows (literals and blank characters); Text is
// the value (see EditMask.h for how the mask's fields shape it). Leaving a
// modified box whose required positions are not all filled raises
// EDBEditError and keeps the focus there; Escape puts the text back as it
// was when the box was entered.

#include "platform/ui/EditMask.h"
#include "platform/ui/StdCtrls.h"

PM_DECLARE_EXCEPTION(EDBEditError, Exception)

inline const char* const SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

class TCustomMaskEdit : public TCustomEdit
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
public:
    Q_INVOKABLE explicit TCustomMaskEdit(TComponent* AOwner = nullptr);

    const TEditMask& EditMask() const { return FEditMask; }
    void SetEditMask(const TEditMask& Value);
    bool IsMasked() const { return !FMask.IsEmpty(); }
    // The text as shown, with literals and blank characters.
    QString EditText() const;
    void SetEditText(const QString& Value);
    // Raises EDBEditError when a required position is blank.
    virtual void ValidateEdit();
    // Undoes the typing since the box was entered (Escape).
    void Reset();
    const TParsedMask& ParsedMask() const { return FMask; }

protected:
    void CreateWnd() override;
    QString GetText() const override;
    void CMTextChanged() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    // Whether the character may go into the box: the mask's widget decides.
    void ApplyMask();

private:
    TEditMask FEditMask;
    TParsedMask FMask;
    QString FEnterText;  // the edit text when the box was entered
    QString FPendingText;
};

class TMaskEdit : public TCustomMaskEdit
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TMaskEdit(TComponent* AOwner = nullptr) : TCustomMaskEdit(AOwner) {}
};
