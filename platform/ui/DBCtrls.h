#pragma once
// Unit DBCtrls: the data navigator, a bar of speed buttons that move through
// and edit the dataset behind a data source.
//
// Each button enables itself from the dataset's state (first and prior only
// away from the beginning, post and cancel only while editing...). Prior and
// Next repeat while held down: a timer clicks them again, first after a
// pause, then at a steady rate, and stops when the button comes up; nothing
// waits in a loop of its own.

#include "platform/db/DataLink.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

#include <array>

class TDataSource;
class TDBNavigator;

namespace UiDBCtrls {
Q_NAMESPACE
enum TNavigateBtn {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh,
    nbApplyUpdates, nbCancelUpdates
};
Q_ENUM_NS(TNavigateBtn)
enum TDBNavKind { dbnHorizontal, dbnVertical };
Q_ENUM_NS(TDBNavKind)
}  // namespace UiDBCtrls
using UiDBCtrls::TNavigateBtn;
using enum UiDBCtrls::TNavigateBtn;
using UiDBCtrls::TDBNavKind;
using enum UiDBCtrls::TDBNavKind;

using TNavButtonSet = QFlags<TNavigateBtn>;
inline constexpr int NavButtonCount = 12;
inline TNavButtonSet NavButton(TNavigateBtn Button) { return TNavButtonSet::fromInt(1 << int(Button)); }
inline bool HasNavButton(TNavButtonSet Set, int Index) { return Set.toInt() & (1 << Index); }
// Every button but the two of cached updates.
TNavButtonSet DefaultNavButtons();

enum TNavButtonStyleFlag { nsAllowTimer = 0x1, nsFocusRect = 0x2 };
using TNavButtonStyle = QFlags<TNavButtonStyleFlag>;

using ENavClick = std::function<void(TObject* Sender, TNavigateBtn Button)>;

// The smallest button the layout makes.
inline constexpr int NavMinButtonWidth = 20;
inline constexpr int NavMinButtonHeight = 18;
// Repeat while held: the first repeat after this pause, then at this rate (ms).
inline constexpr int NavInitRepeatPause = 400;
inline constexpr int NavRepeatPause = 100;

// The captions and hints a program may replace before building navigators.
extern QString SDeleteRecordQuestion;
QString DefaultNavHint(int Index);

// One button of a navigator.
class TNavButton : public TSpeedButton
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TNavButton(TComponent* AOwner = nullptr);
    ~TNavButton() override;
    // The button's kind, as an index of TNavigateBtn.
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }
    TNavButtonStyle NavStyle() const { return FNavStyle; }
    void SetNavStyle(TNavButtonStyle Value) { FNavStyle = Value; }
    // The repeat timer is running (the button is held).
    bool Repeating() const;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMCancelMode(TControl* Sender) override;

private:
    void TimerExpired();
    void StopRepeat();
    int FIndex = 0;
    TNavButtonStyle FNavStyle;
    TTimer* FRepeatTimer = nullptr;
};

// Follows the navigator's data source and enables its buttons.
class TNavDataLink : public TDataLink
{
    Q_GADGET PM_OBJECT
public:
    explicit TNavDataLink(TDBNavigator* Navigator) : FNavigator(Navigator) {}

protected:
    void EditingChanged() override;
    void DataSetChanged() override;
    void ActiveChanged() override;

private:
    TDBNavigator* FNavigator;
};

class TDBNavigator : public TCustomPanel
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(int MaxErrors READ MaxErrors WRITE SetMaxErrors)
public:
    Q_INVOKABLE explicit TDBNavigator(TComponent* AOwner = nullptr);
    ~TDBNavigator() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TNavButtonSet Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    TDBNavKind Kind() const { return FKind; }
    void SetKind(TDBNavKind Value);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
    // Errors ApplyUpdates tolerates (-1: any number).
    int MaxErrors() const { return FMaxErrors; }
    void SetMaxErrors(int Value) { FMaxErrors = Value; }
    // Hints of the buttons by index; an empty or missing line keeps the default.
    TStrings* Hints() const { return FHints; }
    void SetHints(TStrings* Value) { FHints->Assign(Value); }
    TNavButton* Buttons(int Index) const;

    // Runs the button's action on the dataset (BeforeAction first, OnClick after).
    virtual void BtnClick(TNavigateBtn Index);
    ENavClick BeforeAction;
    // After the action; it hides the control's notify event of the same name.
    ENavClick OnClick;

protected:
    // Puts Button in slot Index in place of the button there, which is freed.
    void ReplaceButton(int Index, TNavButton* Button);
    // The handlers every button of this navigator clicks and presses through.
    void ButtonClicked(TObject* Sender);
    void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The glyph the platform gives button Index (two images: up and disabled).
    static void LoadStandardGlyph(TBitmap* Glyph, int Index);
    void Resize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void CMEnabledChanged() override;
    // Spreads the visible buttons over the client area.
    void LayoutButtons();

private:
    friend class TNavDataLink;
    void UpdateButtonStates();
    void UpdateHints();
    std::array<TNavButton*, NavButtonCount> FButtons{};
    TNavDataLink* FDataLink;
    TStringList* FHints;
    TNavButtonSet FVisibleButtons;
    TDBNavKind FKind = dbnHorizontal;
    bool FFlat = false;
    bool FConfirmDelete = true;
    int FMaxErrors = -1;
    int FFocusedButton = 0;
    bool FLayingOut = false;
};
