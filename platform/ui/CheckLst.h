#pragma once
// Unit CheckLst: a list box with a check box on each item.

#include "platform/ui/StdCtrls.h"

class TCheckListBox : public TCustomListBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCheckListBox(TComponent* AOwner = nullptr);
    bool Checked(int Index) const { return State(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    void CheckAll(TCheckBoxState State);
    // Fired when the user toggles a check box.
    TNotifyEvent OnClickCheck;

protected:
    void CreateWnd() override;
    void PrepareItem(int Index, QListWidgetItem* Item) override;
    void KeyPress(QChar& Key) override;

private:
    // States by item, kept apart from the widget so they survive a refill;
    // they follow the lines when lines are added or removed at the end.
    std::vector<TCheckBoxState> FStates;
    std::vector<bool> FDisabled;
    bool FAllowGrayed = false;
    bool FApplying = false;
};
