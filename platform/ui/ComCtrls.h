#pragma once
// Unit ComCtrls: page controls with tab sheets, and status bars.
//
// A page control shows a QTabBar across its top and its sheets below it;
// the sheets are its child controls (their widgets children of its widget),
// and only the active one is visible. A sheet moves to another page control
// with SetPageControl, windows and children included.

#include "platform/rtl/Collection.h"
#include "platform/ui/Controls.h"

class QTabBar;
class TCustomImageList;
class TPageControl;

class TTabSheet : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
public:
    Q_INVOKABLE explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    // Moves the sheet (last among the pages) to another page control, or
    // takes it out with nullptr.
    void SetPageControl(TPageControl* Value);
    void SetParent(TWinControl* AParent) override;
    // The position among its page control's pages.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The position among the visible tabs; -1 when the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void CMTextChanged() override;
    void DoShow();
    void DoHide();

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int TabWidth READ TabWidth WRITE SetTabWidth)
    Q_PROPERTY(int TabHeight READ TabHeight WRITE SetTabHeight)
public:
    Q_INVOKABLE explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows the sheet (one of the pages; nullptr shows none). OnChanging and
    // OnChange fire only for a change made through the tabs.
    void SetActivePage(TTabSheet* Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    int TabIndex() const;
    // The next or previous page with a visible tab, wrapping around.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // 0: tabs as wide as their captions.
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The area the sheets fill, in client coordinates.
    TRect DisplayRect() const;
    QTabBar* TabBar();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void CreateWnd() override;
    void PaintWindow(TCanvas* ACanvas) override;
    void AdjustClientRect(TRect& Rect) const override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTabs();
    void ShowPage(TTabSheet* Page);
    int TabBarHeight() const;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    QTabBar* FTabBar = nullptr;
    int FTabWidth = 0;
    int FTabHeight = 0;
    TTabPosition FTabPosition = tpTop;
    TCustomImageList* FImages = nullptr;
    bool FUpdatingTabs = false;
};

// ---- status bar ----

class TStatusPanel : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    Q_INVOKABLE explicit TStatusPanel(TCollection* Collection);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void Assign(TPersistent* Source) override;

private:
    QString FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusBar;

// The panels of a status bar; a change repaints the bar.
class TStatusPanels : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    explicit TStatusPanels(TStatusBar* StatusBar);
    TStatusPanel* Add() { return AddItem<TStatusPanel>(); }
    TStatusPanel* Items(int Index) const { return ItemAs<TStatusPanel>(Index); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* FStatusBar;
};

class TStatusBar : public TCustomControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TStatusBar(TComponent* AOwner = nullptr);
    ~TStatusBar() override;
    TStatusPanels* Panels() const { return FPanels; }
    TStatusPanel* Panel(int Index) const;
    // One panel across the whole bar showing SimpleText.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const QString& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Value);
    // The rectangle of panel Index in client coordinates (the last one
    // takes the rest of the bar).
    TRect PanelRect(int Index) const;

protected:
    void Paint() override;

private:
    TStatusPanels* FPanels;
    bool FSimplePanel = false;
    QString FSimpleText;
};
