/*
 * Keeps each item's check state and disabled flag in vectors kept apart from the list widget, so
 * they outlive the widget's items. PrepareItem copies them onto each widget item. The itemChanged
 * handler copies the user's toggles back and fires OnClickCheck. SetState writes both sides and
 * sets FApplying so the handler ignores its own change.
 */
#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"

#include <QListWidget>

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

namespace {
Qt::CheckState ToQt(TCheckBoxState State)
{
    return State == cbChecked ? Qt::Checked : State == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}
}  // namespace

void TCheckListBox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // Skips changes made by SetState or while filling, and fires OnClickCheck only when the state
    // really differs, so repeated signals for one toggle fire once; exceptions from the handler go
    // to Application.
    QObject::connect(FList, &QListWidget::itemChanged, FList, [this](QListWidgetItem* item) {
        if (FApplying || FFilling)
            return;
        const int index = FList->row(item);
        if (index < 0)
            return;
        // A row beyond the stored states grows the vector with unchecked entries, e.g. row 5 with
        // 3 states stored gives 6.
        if (size_t(index) >= FStates.size())
            FStates.resize(size_t(index) + 1, cbUnchecked);
        const Qt::CheckState s = item->checkState();
        const TCheckBoxState state = s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        if (state == FStates[size_t(index)])
            return;
        FStates[size_t(index)] = state;
        try {
            if (OnClickCheck)
                OnClickCheck(this);
        } catch (const Exception& e) {
            Application->HandleException(e);
        }
    });
}

void TCheckListBox::PrepareItem(int Index, QListWidgetItem* Item)
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    if (FAllowGrayed)
        flags |= Qt::ItemIsUserTristate;
    // Indices past FDisabled count as enabled.
    if (!(size_t(Index) < FDisabled.size() && FDisabled[size_t(Index)]))
        flags |= Qt::ItemIsEnabled;
    Item->setFlags(flags);
    Item->setCheckState(ToQt(size_t(Index) < FStates.size() ? FStates[size_t(Index)] : cbUnchecked));
}

TCheckBoxState TCheckListBox::State(int Index) const
{
    return Index >= 0 && size_t(Index) < FStates.size() ? FStates[size_t(Index)] : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value)
{
    // Out-of-range indices throw here, while SetItemEnabled accepts any non-negative index and
    // grows its vector.
    if (Index < 0 || Index >= Items()->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    if (size_t(Index) >= FStates.size())
        FStates.resize(size_t(Index) + 1, cbUnchecked);
    FStates[size_t(Index)] = Value;
    if (QListWidget* list = ListWidget(); list && list->item(Index)) {
        // Without FApplying the itemChanged handler would treat this as a user toggle and fire
        // OnClickCheck.
        FApplying = true;
        list->item(Index)->setCheckState(ToQt(Value));
        FApplying = false;
    }
}

bool TCheckListBox::ItemEnabled(int Index) const
{
    return !(Index >= 0 && size_t(Index) < FDisabled.size() && FDisabled[size_t(Index)]);
}

void TCheckListBox::SetItemEnabled(int Index, bool Value)
{
    if (Index < 0)
        return;
    if (size_t(Index) >= FDisabled.size())
        FDisabled.resize(size_t(Index) + 1, false);
    FDisabled[size_t(Index)] = !Value;
    if (QListWidget* list = ListWidget(); list && list->item(Index))
        PrepareItem(Index, list->item(Index));
}

void TCheckListBox::CheckAll(TCheckBoxState State)
{
    // Disabled items keep their current state.
    for (int i = 0; i < Items()->Count(); ++i)
        if (ItemEnabled(i))
            SetState(i, State);
}

void TCheckListBox::KeyPress(QChar& Key)
{
    TCustomListBox::KeyPress(Key);
    // Space toggles the current item, as a click on its box does.
    if (Key == u' ' && ItemIndex() >= 0 && ItemEnabled(ItemIndex())) {
        // Checked is false for a grayed item, so Space turns grayed into checked; clearing Key
        // marks the key as handled.
        SetChecked(ItemIndex(), !Checked(ItemIndex()));
        Key = QChar();
        if (OnClickCheck)
            OnClickCheck(this);
    }
}
