// Menu items and popup menus. The QMenu of a popup is built from the item
// tree when it opens and dropped when it closes; the chosen item's click runs
// after the menu has closed, as on the platform.
#include "platform/ui/Menus.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>

// Drops each lone '&' and turns "&&" into one '&': "&&Save &As" gives "&Save As"; a trailing '&'
// is dropped.
QString StripHotkey(const QString& Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'&') {
            if (i + 1 < Text.size() && Text[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += Text[i];
    }
    return out;
}

QString ShortCutToText(TShortCut ShortCut)
{
    if (ShortCut == 0)
        return QString();
    // The low byte is the key, and bits 0x2000, 0x4000 and 0x8000 add Shift, Ctrl and Alt; the
    // text uses the platform's native key names.
    int key = QtKeyFromKey(Word(ShortCut & 0xFF));
    if (ShortCut & 0x2000) key |= Qt::SHIFT;
    if (ShortCut & 0x4000) key |= Qt::CTRL;
    if (ShortCut & 0x8000) key |= Qt::ALT;
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Each freed child leaves FItems through its own destructor's call to Remove, which is what
    // ends this loop.
    while (!FItems.empty())
        FItems.back()->Free();
    if (FParent)
        FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TMenuItem::MenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int Value)
{
    if (!FParent)
        return;
    TMenuItem* parent = FParent;
    parent->Remove(this);
    // The item is removed first, so the clamp uses the count without it: Value 9 among 4 items
    // puts it last, at index 3.
    parent->Insert(std::clamp(Value, 0, parent->Count()), this);
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item)
        return;
    // An item has one parent at a time; Remove it before inserting it elsewhere. Index may equal
    // Count, which appends.
    if (Item->FParent)
        throw EInvalidOperation(QStringLiteral("Menu item is already inserted"));
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const int index = IndexOf(Item);
    if (index < 0)
        return;
    FItems.erase(FItems.begin() + index);
    Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index)
{
    Items(Index)->Free();
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        FItems.back()->Free();
}

TMenuItem* TMenuItem::Find(const QString& ACaption) const
{
    // Only direct children are searched, case-insensitively and ignoring '&', so "&File" matches
    // "file"; the first match wins.
    const QString wanted = StripHotkey(ACaption);
    for (TMenuItem* item : FItems)
        if (StripHotkey(item->FCaption).compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

void TMenuItem::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    // Siblings are cleared through FChecked, not SetChecked, so nothing recurses, and unchecking
    // an item never checks another.
    FChecked = Value;
    // A checked radio item unchecks the others of its group.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* item = this;
    // Only the root made by TMenu has FMenu set, so an item in a tree not under a menu gives
    // nullptr.
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    // The toggle comes before OnClick, so the handler sees the new Checked.
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (OnClick)
        OnClick(this);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr))
{
    // The ownerless root is marked so GetParentMenu finds this menu from any item; the destructor
    // frees it and with it the whole tree.
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    FItems->Free();
}

void TMenu::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    // The free notification moves with the pointer, so Notification clears FImages when the image
    // list is destroyed.
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

namespace {
TMenuItem* FindByShortCut(TMenuItem* Item, TShortCut ShortCut)
{
    // Depth first: each child is tested before its own children and its next sibling; disabled or
    // hidden items are skipped, but their children are still searched.
    for (int i = 0; i < Item->Count(); ++i) {
        TMenuItem* child = Item->Items(i);
        if (child->ShortCut() == ShortCut && child->Enabled() && child->Visible())
            return child;
        if (TMenuItem* found = FindByShortCut(child, ShortCut))
            return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(TShortCut ShortCut) const
{
    return ShortCut ? FindByShortCut(FItems, ShortCut) : nullptr;
}

bool TMenu::IsShortCut(Word Key, TShiftState Shift)
{
    TMenuItem* item = FindItem(::ShortCut(Key, Shift));
    if (!item)
        return false;
    item->Click();
    return true;
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu()
{
    CloseMenu();
}

void TPopupMenu::DoPopup()
{
    if (OnPopup)
        OnPopup(this);
}

void TPopupMenu::CloseMenu()
{
    if (FActiveMenu)
        FActiveMenu->close();
}

namespace {

void FillMenu(QMenu* Menu, TMenuItem* Parent, TCustomImageList* Images, TMenuItem*& Chosen)
{
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        // Hidden items are left out, and a "-" caption becomes a separator.
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            Menu->addSeparator();
            continue;
        }
        QAction* action;
        // Items with children become submenus; only leaf actions record the choice, so a submenu
        // item itself is never chosen.
        if (item->Count() > 0) {
            QMenu* sub = Menu->addMenu(item->Caption());
            FillMenu(sub, item, Images, Chosen);
            action = sub->menuAction();
        } else {
            action = Menu->addAction(item->Caption());
            // The connection lives with Menu, and Chosen refers to Popup's local, which outlives
            // the exec call.
            QObject::connect(action, &QAction::triggered, Menu, [item, &Chosen] { Chosen = item; });
        }
        action->setEnabled(item->Enabled());
        // An item becomes checkable when it is checked, a radio item or AutoCheck, so its state
        // can show.
        if (item->Checked() || item->RadioItem() || item->AutoCheck()) {
            action->setCheckable(true);
            action->setChecked(item->Checked());
        }
        if (item->ShortCut())
            action->setShortcut(QKeySequence::fromString(ShortCutToText(item->ShortCut()), QKeySequence::NativeText));
        if (Images && item->ImageIndex() >= 0 && item->ImageIndex() < Images->Count())
            action->setIcon(QIcon(QPixmap::fromImage(Images->Image(item->ImageIndex()))));
        if (item->Default()) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        action->setStatusTip(GetLongHint(item->Hint()));
    }
}

}  // namespace

void TPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs before the QMenu is built, so changes it makes to the tree show in this popup.
    DoPopup();
    QMenu menu;
    TMenuItem* chosen = nullptr;
    FillMenu(&menu, Items(), Images(), chosen);
    FActiveMenu = &menu;
    menu.exec(QPoint(X, Y));
    FActiveMenu = nullptr;
    if (OnClose)
        OnClose(this);
    // The chosen leaf's Click runs only after exec returns and OnClose has run; a dismissed menu
    // clicks nothing.
    if (chosen)
        chosen->Click();
}
