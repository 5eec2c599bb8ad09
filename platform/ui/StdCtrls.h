/*
 * Declares the standard controls over Qt widgets: one-line edits, labels, push buttons, check
 * boxes, radio buttons, group boxes, memos, and combo and list boxes on a shared list base. Every
 * class that declares CreateWidget keeps its Qt widget in a protected pointer that stays null
 * until the window is created. Property values sit in plain fields, so they can be set earlier;
 * CreateWnd then copies them into the widget, and the setters in StdButtons.cpp write to the
 * widget only when that pointer is set. The label instead paints its caption itself on a canvas.
 */
#pragma once
// Unit StdCtrls: the standard controls, each wrapping the Qt widget that does
// the job and exposing the platform's properties and events.

#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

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
    // TCustomMaskEdit checks it before validating, and clears it after text set from code and
    // after Reset.
    void SetModified(bool Value);

    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    QString SelText() const;
    void SetSelText(const QString& Value);
    void SelectAll();
    void ClearSelection();
    // Goes through SetText with an empty string, the same path as any text set from code.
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
    // TCustomMaskEdit::CreateWnd calls the base CreateWnd and only then applies its mask to FEdit.
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    // The Windows dialog flags DLGC_WANTARROWS and DLGC_WANTCHARS ask for arrow and character
    // keys; the buttons and boxes return 0.
    unsigned DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void UpdateFocusPolicy() override;
    // An unmasked TCustomMaskEdit falls back to this for Text.
    QString GetText() const override;
    void CMTextChanged() override;
    void KeyPress(QChar& Key) override;
    void DoEnter() override;
    // TCustomMaskEdit calls it after each text it puts into an existing widget from code.
    virtual void Change();
    // Puts text into the widget without marking it modified.
    void SetWidgetText(const QString& Value);
    // Null until the window is created; descendants read and write the widget through it.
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

// ---- labels ----

class TCustomLabel : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomLabel(TComponent* AOwner = nullptr);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    // Re-measures through AdjustBounds before repainting.
    void SetWordWrap(bool Value);
    // Sized to the caption when set (the width stays with WordWrap).
    bool AutoSize() const { return FAutoSize; }
    // Setting it re-measures; clearing it leaves the current size.
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    // Toggles DT_NOPREFIX in DrawTextFlags and re-measures, since a shown '&' changes the width.
    void SetShowAccelChar(bool Value);
    // The control a click on the label or its accelerator focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

protected:
    // Fills with Color unless Transparent, then places the caption by Layout, etched when disabled
    // in its tree.
    void Paint() override;
    void CMTextChanged() override;
    void CMFontChanged() override;
    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Shared by Paint and AdjustBounds, so the measured size uses the same wrapping, prefix and
    // alignment as the drawn text.
    unsigned DrawTextFlags() const;
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    // On by default, so a new label sizes itself to its caption.
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    // Not owned; a free notification clears it when the control is destroyed.
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TLabel(TComponent* AOwner = nullptr) : TCustomLabel(AOwner) {}
};

// ---- buttons ----

class TButton : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
public:
    Q_INVOKABLE explicit TButton(TComponent* AOwner = nullptr);
    // Enter presses the default button, Escape the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    // Only stored; CMDialogKey reads it for Escape.
    void SetCancel(bool Value) { FCancel = Value; }
    // Set on the form when the button is clicked (ending ShowModal).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    void Click() override;
    // Returns true when Enter or Escape pressed this button.
    bool CMDialogKey(Word Key, TShiftState Shift) override;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    unsigned DialogCode() const override { return 0; }
    void UpdateFocusPolicy() override;
    void CMTextChanged() override;
    QPushButton* FButton = nullptr;

private:
    bool FDefault = false;
    bool FCancel = false;
    // mrNone leaves the form's modal result alone on a click.
    TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    Q_INVOKABLE explicit TCustomCheckBox(TComponent* AOwner = nullptr);
    // A grayed box reads as unchecked here; State tells the two apart.
    bool Checked() const { return FState == cbChecked; }
    // Fires OnClick, as when the user ticks it.
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // Calls Click on every real change, from code or from the widget; an unchanged value does
    // nothing.
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    // Also makes the widget tristate, so the user can choose the grayed state.
    void SetAllowGrayed(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    unsigned DialogCode() const override { return 0; }
    void UpdateFocusPolicy() override;
    void CMTextChanged() override;
    QCheckBox* FCheck = nullptr;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    // Right-justified by default, so the caption stands to the right of the box.
    TAlignment FAlignment = taRightJustify;
    // Set while code writes the widget, so the stateChanged handler ignores that change.
    bool FSetting = false;
};

class TCheckBox : public TCustomCheckBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCheckBox(TComponent* AOwner = nullptr) : TCustomCheckBox(AOwner) {}
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    Q_INVOKABLE explicit TRadioButton(TComponent* AOwner = nullptr);
    bool Checked() const { return FChecked; }
    // Checking unchecks the other radio buttons of the parent and calls Click; unchecking calls
    // nothing.
    void SetChecked(bool Value);

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    unsigned DialogCode() const override { return 0; }
    void UpdateFocusPolicy() override;
    void CMTextChanged() override;
    QRadioButton* FRadio = nullptr;

private:
    bool FChecked = false;
    // Guards the toggled handler while code writes the widget.
    bool FSetting = false;
};

// ---- group box ----

class TCustomGroupBox : public TWinControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomGroupBox(TComponent* AOwner = nullptr);

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    bool PaintsItself() const override { return false; }
    void CMTextChanged() override;
    // Children align below the caption and inside the frame.
    void AdjustClientRect(TRect& Rect) const override;
    // Created with the caption as its title; CMTextChanged keeps the title current.
    QGroupBox* FGroup = nullptr;
};

class TGroupBox : public TCustomGroupBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TGroupBox(TComponent* AOwner = nullptr) : TCustomGroupBox(AOwner) {}
};

// ---- memo ----

class TCustomMemo : public TWinControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomMemo(TComponent* AOwner = nullptr);
    ~TCustomMemo() override;
    // The lines; changing them changes the text shown.
    TStrings* Lines();
    // Copies through Assign; the memo keeps its own list.
    void SetLines(TStrings* Value) { Lines()->Assign(Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    void SelectAll();
    void Clear() { SetText(QString()); }
    TNotifyEvent OnChange;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    bool PaintsItself() const override { return false; }
    unsigned DialogCode() const override;
    void UpdateFocusPolicy() override;
    QString GetText() const override;
    void CMTextChanged() override;
    virtual void Change();
    QPlainTextEdit* FMemo = nullptr;

private:
    void PushText(const QString& Text);
    TStringList* FLines = nullptr;
    TScrollStyle FScrollBars = ssNone;
    // Wrapping is on by default, unlike the label's WordWrap.
    bool FWordWrap = true;
    bool FReadOnly = false;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FModified = false;
    bool FSyncing = false;
};

class TMemo : public TCustomMemo
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TMemo(TComponent* AOwner = nullptr) : TCustomMemo(AOwner) {}
};

// ---- lists ----

// Items kept in a string list and copied into the Qt widget once per batch
// of changes (and at once when the widget's state is read).
class TListControl : public TWinControl
{
    Q_GADGET PM_OBJECT
public:
    explicit TListControl(TComponent* AOwner = nullptr);
    ~TListControl() override;
    TStrings* Items() const { return FItems; }
    // Copies Value into the control's own list through Assign.
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // ItemIndex is not virtual, but SetItemIndex is, and the combo box overrides it.
    int ItemIndex() const;
    virtual void SetItemIndex(int Value);
    // Sorting is a property of the item list itself.
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value) { FItems->SetSorted(Value); }
    void Clear() { FItems->Clear(); }

protected:
    bool PaintsItself() const override { return false; }
    void UpdateFocusPolicy() override;
    void CreateWnd() override;
    // Copies the items into the widget now when they changed.
    void SyncItems() const;
    // Descendants copy the items into their own widget.
    virtual void FillWidget() = 0;
    virtual int WidgetIndex() const = 0;
    virtual void SetWidgetIndex(int Value) = 0;
    int FPendingIndex = -1;
    bool FFilling = false;

private:
    TStringList* FItems;
    // Mutable so the const SyncItems may change it.
    mutable bool FDirty = false;
    bool FSyncQueued = false;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TListControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomComboBox(TComponent* AOwner = nullptr);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    void SetItemIndex(int Value) override;
    QComboBox* ComboBox();
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    // Wants arrow and character keys, as the edit does.
    unsigned DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    QString GetText() const override;
    void CMTextChanged() override;
    void FillWidget() override;
    int WidgetIndex() const override;
    void SetWidgetIndex(int Value) override;
    virtual void Change();
    virtual void Select();
    QComboBox* FCombo = nullptr;

private:
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
};

class TComboBox : public TCustomComboBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TComboBox(TComponent* AOwner = nullptr) : TCustomComboBox(AOwner) {}
};

class TCustomListBox : public TListControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomListBox(TComponent* AOwner = nullptr);
    // Counts the string list, not the widget's rows.
    int Count() const { return Items()->Count(); }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    void SelectAll();
    void ClearSelection();
    int TopIndex() const;
    void SetTopIndex(int Value);
    int ItemHeight() const;
    // The item at P (client coordinates); -1 when none (Existing) or the
    // index past the last item.
    int ItemAtPos(const TPoint& P, bool Existing) const;
    TRect ItemRect(int Index) const;
    QListWidget* ListWidget();

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void CreateWnd() override;
    void FillWidget() override;
    int WidgetIndex() const override;
    void SetWidgetIndex(int Value) override;
    // A new widget item for line Index (check list boxes add a check box).
    virtual void PrepareItem(int Index, class QListWidgetItem* Item) {}
    QListWidget* FList = nullptr;

private:
    bool FMultiSelect = false;
};

class TListBox : public TCustomListBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TListBox(TComponent* AOwner = nullptr) : TCustomListBox(AOwner) {}
};
