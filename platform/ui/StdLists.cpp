// Combo boxes and list boxes. The items live in a string list; the Qt
// widget gets a copy once per batch of changes (a queued sync), and at once
// whenever its state is read or set, so code never sees a stale widget.
#include "platform/ui/ControlBridge.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

// ---- TListControl ----

TListControl::TListControl(TComponent* AOwner) : TWinControl(AOwner), FItems(new TStringList)
{
    SetTabStop(true);
    // Each change marks the list dirty but queues at most one zero-delay sync. Adding 100 items in
    // a row thus refills the widget once. With no widget yet only the flag is set, and CreateWnd
    // does the fill.
    FItems->OnChange = [this](TObject*) {
        FDirty = true;
        if (FWidget && !FSyncQueued) {
            FSyncQueued = true;
            // The queued call's context is the widget, so Qt drops it if the widget is gone first.
            QTimer::singleShot(0, FWidget, GuardedSlot([this] {
                FSyncQueued = false;
                SyncItems();
            }));
        }
    };
}

TListControl::~TListControl()
{
    // The widget is torn down while FItems still exists; it is also the context of any queued
    // sync.
    DestroyWnd();
    delete FItems;
}

void TListControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // Forced dirty so a fresh widget receives all items and the pending index even if the list
    // never changed.
    FDirty = true;
    SyncItems();
}

void TListControl::SyncItems() const
{
    if (!FDirty || !FWidget)
        return;
    // Const so that getters can bring the widget up to date before reading it.
    auto* self = const_cast<TListControl*>(this);
    self->FDirty = false;
    // Read before FillWidget, because the combo's index signal writes FPendingIndex during clear
    // and refill.
    const int index = self->FPendingIndex;
    // FFilling makes the widget's signal handlers skip OnSelect and OnChange while the contents
    // are rebuilt.
    self->FFilling = true;
    self->FillWidget();
    // An index past the current end becomes -1. A pending 5 with 3 items selects nothing.
    self->SetWidgetIndex(index < FItems->Count() ? index : -1);
    self->FFilling = false;
}

int TListControl::ItemIndex() const
{
    SyncItems();
    // Before a widget exists, the index last set is returned.
    return FWidget ? WidgetIndex() : FPendingIndex;
}

void TListControl::SetItemIndex(int Value)
{
    // Anything below -1 or past the last item becomes -1. Value 7 with 3 items gives -1.
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    FPendingIndex = Value;
    // The widget must hold the current items before the index is set, or it would be checked
    // against a stale count.
    SyncItems();
    if (FWidget) {
        // A programmatic selection raises no OnSelect or OnChange.
        FFilling = true;
        SetWidgetIndex(Value);
        FFilling = false;
    }
}

// ---- TCustomComboBox ----

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TListControl(AOwner)
{
    SetBounds(0, 0, 145, 23);
}

QWidget* TCustomComboBox::CreateWidget(QWidget* ParentWidget)
{
    FCombo = new QComboBox(ParentWidget);
    // csDropDown and csSimple give an editable combo; every other style gives a fixed list.
    FCombo->setEditable(FStyle == csDropDown || FStyle == csSimple);
    FCombo->setMaxVisibleItems(FDropDownCount);
    return FCombo;
}

QComboBox* TCustomComboBox::ComboBox()
{
    HandleNeeded();
    // Creates the widget if needed and flushes any queued item changes before handing it out.
    SyncItems();
    return FCombo;
}

void TCustomComboBox::CreateWnd()
{
    TListControl::CreateWnd();
    // Only an editable combo has a line edit. It is handed to FBridge->Watch and seeded with the
    // stored text.
    if (FCombo->lineEdit()) {
        FBridge->Watch(FCombo->lineEdit());
        FCombo->lineEdit()->setText(TControl::GetText());
    }
    QObject::connect(FCombo, &QComboBox::currentIndexChanged, FCombo, [this](int index) {
        // Updated even during fills, so the pending index mirrors the widget at all times.
        FPendingIndex = index;
        if (FFilling)
            return;
        // A user pick raises Select, then Change.
        CallHandler([&] {
            Select();
            Change();
        });
    });
    QObject::connect(FCombo, &QComboBox::editTextChanged, FCombo, [this] {
        if (FFilling)
            return;
        CallHandler([&] { Change(); });
    });
}

void TCustomComboBox::FillWidget()
{
    // clear() wipes the edit text, so it is saved here and put back after the items are added. A
    // non-editable combo's text follows its index instead.
    const QString text = FCombo->isEditable() ? FCombo->currentText() : QString();
    FCombo->clear();
    QStringList list;
    for (int i = 0; i < Items()->Count(); ++i)
        list << Items()->Strings(i);
    FCombo->addItems(list);
    if (FCombo->isEditable())
        FCombo->setEditText(text);
}

int TCustomComboBox::WidgetIndex() const
{
    return FCombo->currentIndex();
}

void TCustomComboBox::SetWidgetIndex(int Value)
{
    FCombo->setCurrentIndex(Value);
}

QString TCustomComboBox::GetText() const
{
    // Flushing first makes currentText reflect the latest items.
    SyncItems();
    if (!FCombo)
        return TControl::GetText();
    return FCombo->currentText();
}

void TCustomComboBox::CMTextChanged()
{
    // Without a widget the text just stays in the control; CreateWnd later seeds the line edit
    // from it.
    if (!FCombo)
        return;
    // Setting Text in code raises no Select or Change.
    FFilling = true;
    const QString text = TControl::GetText();
    if (FCombo->isEditable()) {
        FCombo->setEditText(text);
    } else {
        // A fixed list shows text only through an item, so the item equal to the text is selected.
        SyncItems();
        FCombo->setCurrentIndex(Items()->IndexOf(text));
    }
    FFilling = false;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    if (FCombo)
        FCombo->setEditable(Value == csDropDown || Value == csSimple);
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    // At least one item is always visible in the drop-down.
    FDropDownCount = std::max(1, Value);
    if (FCombo)
        FCombo->setMaxVisibleItems(FDropDownCount);
}

bool TCustomComboBox::DroppedDown() const
{
    return FCombo && FCombo->view() && FCombo->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    // ComboBox() creates the widget and flushes the items before the popup shows.
    if (!ComboBox())
        return;
    if (Value) {
        // OnDropDown runs before the popup opens; OnCloseUp runs after it closes.
        if (OnDropDown)
            OnDropDown(this);
        FCombo->showPopup();
    } else {
        FCombo->hidePopup();
        if (OnCloseUp)
            OnCloseUp(this);
    }
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
}

// ---- TCustomListBox ----

TCustomListBox::TCustomListBox(TComponent* AOwner) : TListControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

QWidget* TCustomListBox::CreateWidget(QWidget* ParentWidget)
{
    FList = new QListWidget(ParentWidget);
    FList->setUniformItemSizes(true);
    // Multi-select uses extended selection (Shift and Ctrl ranges); otherwise one row at a time.
    FList->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    return FList;
}

QListWidget* TCustomListBox::ListWidget()
{
    HandleNeeded();
    SyncItems();
    return FList;
}

void TCustomListBox::CreateWnd()
{
    TListControl::CreateWnd();
    // Clicks land on the viewport: the control must see them too.
    FBridge->Watch(FList->viewport());
    // Unlike the combo, a row change here only records the index and raises no events.
    QObject::connect(FList, &QListWidget::currentRowChanged, FList, [this](int row) {
        if (!FFilling)
            FPendingIndex = row;
    });
}

void TCustomListBox::FillWidget()
{
    FList->clear();
    for (int i = 0; i < Items()->Count(); ++i) {
        auto* item = new QListWidgetItem(Items()->Strings(i));
        // PrepareItem gets each item with its index before the item joins the widget.
        PrepareItem(i, item);
        FList->addItem(item);
    }
}

int TCustomListBox::WidgetIndex() const
{
    return FList->currentRow();
}

void TCustomListBox::SetWidgetIndex(int Value)
{
    FList->setCurrentRow(Value);
    // setCurrentRow(-1) can leave rows selected, so they are cleared to make -1 mean nothing
    // selected.
    if (Value < 0)
        FList->clearSelection();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    FMultiSelect = Value;
    if (FList)
        FList->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TCustomListBox::Selected(int Index) const
{
    SyncItems();
    // QListWidget::item returns null for an out-of-range index, so such an index reads as
    // unselected.
    return FList && FList->item(Index) && FList->item(Index)->isSelected();
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    // An invalid index is ignored.
    if (ListWidget() && FList->item(Index))
        FList->item(Index)->setSelected(Value);
}

int TCustomListBox::SelCount() const
{
    SyncItems();
    return FList ? int(FList->selectedItems().size()) : 0;
}

void TCustomListBox::SelectAll()
{
    if (ListWidget())
        FList->selectAll();
}

void TCustomListBox::ClearSelection()
{
    if (ListWidget())
        FList->clearSelection();
}

int TCustomListBox::TopIndex() const
{
    SyncItems();
    if (!FList)
        return 0;
    // The row under viewport point (1,1) is the first visible row. It is 0 when the list is empty
    // or nothing lies there.
    const QModelIndex index = FList->indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

void TCustomListBox::SetTopIndex(int Value)
{
    if (ListWidget() && FList->item(Value))
        FList->scrollToItem(FList->item(Value), QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemHeight() const
{
    SyncItems();
    // The real height of the first row is used when there is one. Otherwise the height is
    // estimated from the font: the height of "Ag", covering ascender and descender, plus 2.
    if (FList && FList->count() > 0)
        return FList->visualItemRect(FList->item(0)).height();
    TCanvas measure;
    measure.Font()->Assign(Font());
    return measure.TextHeight(QStringLiteral("Ag")) + 2;
}

int TCustomListBox::ItemAtPos(const TPoint& P, bool Existing) const
{
    SyncItems();
    if (!FList)
        return -1;
    // P is in list-widget coordinates and indexAt wants viewport ones; the two differ by the
    // frame.
    const QPoint inViewport = FList->viewport()->mapFrom(FList, P.ToQPoint());
    const QModelIndex index = FList->indexAt(inViewport);
    if (index.isValid())
        return index.row();
    // With no item at P, Existing gives -1, else the count, the slot after the last item. Three
    // items and a click below them give 3.
    return Existing ? -1 : FList->count();
}

TRect TCustomListBox::ItemRect(int Index) const
{
    SyncItems();
    if (!FList || !FList->item(Index))
        return TRect();
    const QRect r = FList->visualItemRect(FList->item(Index));
    // The viewport-based rect is mapped back to widget coordinates, matching the coordinates
    // ItemAtPos takes. An invalid index gives an empty TRect.
    return TRect(QRect(FList->viewport()->mapTo(FList, r.topLeft()), r.size()));
}
