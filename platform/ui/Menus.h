#pragma once
// Unit Menus: menu items and popup menus over QMenu.
//
// The item tree is ours (captions, checks, shortcuts, click events); a popup
// builds its QMenu from the tree each time it opens, so changes made in
// OnPopup show at once. A caption of "-" is a separator; "&" marks the
// accelerator as on the platform.

#include "platform/rtl/Component.h"
#include "platform/ui/Keys.h"

#include <QMenu>
#include <QPointer>
#include <vector>

class TCustomImageList;
class TMenu;

class TMenuItem : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
    Q_INVOKABLE explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    // ---- the tree ----
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out of this one without freeing it.
    void Remove(TMenuItem* Item);
    // Frees the item at Index.
    void Delete(int Index);
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    TMenuItem* Find(const QString& ACaption) const;
    bool IsLine() const { return FCaption == QStringLiteral("-"); }

    // ---- appearance ----
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    // The menu whose tree holds the item.
    TMenu* GetParentMenu() const;

    // Runs the click: toggles AutoCheck items, then fires OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

private:
    friend class TMenu;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    QString FCaption;
    QString FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
};

class TMenu : public TComponent
{
    Q_GADGET PM_OBJECT
public:
    explicit TMenu(TComponent* AOwner = nullptr);
    ~TMenu() override;
    // The root item; its children are the menu's items.
    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The item that the key with this shift state selects, nullptr when none.
    TMenuItem* FindItem(TShortCut ShortCut) const;
    // Runs the item the key selects; true when one ran.
    bool IsShortCut(Word Key, TShiftState Shift);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
};

class TPopupMenu : public TMenu
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;
    // Shows the menu at X, Y (screen) and returns when it closes, after the
    // chosen item's click ran.
    virtual void Popup(int X, int Y);
    // The control the menu was opened for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    // The menu while it shows (nullptr otherwise), for closing it from code.
    QMenu* ActiveMenu() const { return FActiveMenu; }
    void CloseMenu();
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

protected:
    virtual void DoPopup();

private:
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
    QPointer<QMenu> FActiveMenu;
};

// "&File" -> "File"; "&&" stays one "&".
QString StripHotkey(const QString& Text);
// The text of a shortcut ("Ctrl+F3").
QString ShortCutToText(TShortCut ShortCut);
