// Page controls, tab sheets and status bars.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWidget>

namespace {

// A tab bar whose tabs may have one fixed size.
class TSizedTabBar : public QTabBar
{
public:
    // A caption wider than a fixed tab ends in an ellipsis rather than being
    // cut at both ends around its middle.
    explicit TSizedTabBar(QWidget* Parent) : QTabBar(Parent) { setElideMode(Qt::ElideRight); }
    // Zero keeps the width Qt computes from the caption and icon; a positive value replaces it for
    // every tab.
    int FixedWidth = 0;
    int FixedHeight = 0;

protected:
    QSize tabSizeHint(int Index) const override
    {
        // Starting from the natural size lets a zero field keep that dimension, so FixedWidth 80
        // with FixedHeight 0 gives 80-wide tabs of the style's own height.
        QSize size = QTabBar::tabSizeHint(Index);
        if (FixedWidth > 0)
            size.setWidth(FixedWidth);
        if (FixedHeight > 0)
            size.setHeight(FixedHeight);
        return size;
    }
};

}  // namespace

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
    SetParentColor(true);
    // A sheet stays hidden until its page control makes it the active page in ShowPage.
    SetVisible(false);
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TTabSheet::~TTabSheet()
{
    // Takes the sheet out of FPages so the page control keeps no pointer to it and picks another
    // active page if this one was showing.
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    SetParent(Value);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    // Returning here keeps the sheet's place; going through RemovePage and InsertPage would move
    // it to the end of the pages.
    if (AParent == Parent())
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    // Hidden before the move, so it shows in the new page control only when activated there;
    // InsertPage does that when the control has no active page.
    SetVisible(false);
    TWinControl::SetParent(AParent);
    if (auto* pages = DynamicAs<TPageControl>(AParent))
        pages->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    if (!FPageControl)
        return;
    auto& pages = FPageControl->FPages;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    // After the erase the list is one shorter, so with three pages a request for 9 puts the sheet
    // last and -1 puts it first.
    pages.insert(pages.begin() + std::clamp(Value, 0, int(pages.size())), this);
    FPageControl->UpdateTabs();
}

int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    // Counts only visible tabs ahead of this sheet: with A shown, B hidden and C shown, C gets tab
    // index 1.
    int index = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this)
            return index;
        index += page->FTabVisible;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool Value)
{
    if (Value == FTabVisible)
        return;
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

// A caption change rebuilds the tabs so the new text appears.
void TTabSheet::CMTextChanged()
{
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TTabSheet::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TTabSheet::DoHide()
{
    if (OnHide)
        OnHide(this);
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetControlStyle(ControlStyle() | csOpaque);
}

TPageControl::~TPageControl()
{
    // The sheets are freed with the control (they are its children); they
    // must not report back to a page control that is going.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
}

TTabSheet* TPageControl::Pages(int Index) const
{
    if (Index < 0 || Index >= PageCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FPages[size_t(Index)];
}

QTabBar* TPageControl::TabBar()
{
    // Forces window creation, which builds the tab bar, so the result is not the null held before
    // that.
    HandleNeeded();
    return FTabBar;
}

void TPageControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // Built with the current fixed tab sizes, so values set before the window existed take effect.
    auto* bar = new TSizedTabBar(FWidget);
    bar->FixedWidth = FTabWidth;
    bar->FixedHeight = FTabHeight;
    bar->setDrawBase(false);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    bar->setFocusPolicy(Qt::NoFocus);
    // The strip beside the tabs shows the control's colour.
    bar->setAutoFillBackground(true);
    FTabBar = bar;
    UpdateTabs();
    QObject::connect(FTabBar, &QTabBar::currentChanged, FTabBar, [this](int tab) {
        // UpdateTabs and ShowPage set FUpdatingTabs while changing the bar themselves, so only the
        // user's tab changes get past here.
        if (FUpdatingTabs)
            return;
        TTabSheet* target = nullptr;
        // Maps the bar's tab back to a sheet through each sheet's visible-tab numbering.
        for (TTabSheet* page : FPages)
            if (page->TabIndex() == tab)
                target = page;
        if (target == FActivePage)
            return;
        CallHandler([&] {
            // A vetoed change rebuilds the tabs, which moves the bar's current tab back to the
            // sheet that is still active.
            if (!CanChange()) {
            UpdateTabs();
            return;
            }
            ShowPage(target);
            Change();
        });
    });
    FTabBar->show();
    Realign();
}

int TPageControl::TabBarHeight() const
{
    // Before the bar exists the height is estimated: the fixed tab height plus 2, or 24 when none
    // is fixed.
    if (!FTabBar)
        return FTabHeight > 0 ? FTabHeight + 2 : 24;
    return FTabBar->sizeHint().height();
}

TRect TPageControl::DisplayRect() const
{
    TRect r = ClientRect();
    const int bar = TabBarHeight();
    if (FTabPosition == tpBottom)
        r.Bottom -= bar;
    else
        r.Top += bar;
    // Leaves 2 pixels on each side for the frame; a 289 by 193 client with a 24-pixel bar on top
    // gives (2, 26, 287, 191).
    InflateRect(r, -2, -2);
    return r;
}

void TPageControl::AdjustClientRect(TRect& Rect) const
{
    // The sheets' area stands in for the client area, so child alignment works inside the frame
    // rather than under the tabs.
    Rect = DisplayRect();
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Every sheet fills the display area.
    for (TTabSheet* page : FPages)
        page->SetBoundsRect(Rect);
    if (FTabBar) {
        const int h = TabBarHeight();
        // At the bottom the bar's top edge is the client height less its height: a 193-pixel
        // client and a 24-pixel bar put it at y 169.
        const int y = FTabPosition == tpBottom ? ClientHeight() - h : 0;
        FTabBar->setGeometry(0, y, ClientWidth(), h);
    }
    TWinControl::AlignControls(AControl, Rect);
}

void TPageControl::Resize()
{
    Realign();
    TWinControl::Resize();
}

void TPageControl::PaintWindow(TCanvas* ACanvas)
{
    QStyleOptionTabWidgetFrame option;
    option.initFrom(FWidget);
    TRect frame = DisplayRect();
    // Widened back by the 2 pixels DisplayRect removed, so the style draws its frame around the
    // sheets.
    InflateRect(frame, 2, 2);
    option.rect = frame.ToQRect();
    option.shape = FTabPosition == tpBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
    FWidget->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, ACanvas->Painter(), FWidget);
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    Page->FPageControl = this;
    FPages.push_back(Page);
    UpdateTabs();
    Realign();
    // The first page added to a control with no active page becomes the active one.
    if (!FActivePage)
        ShowPage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    const auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end())
        return;
    // FindNextPage runs while the page is still listed so it can step from it; with a single page
    // the search wraps back to that page, which becomes nullptr so no page is shown.
    TTabSheet* next = FActivePage == Page ? FindNextPage(Page, true, true) : FActivePage;
    if (next == Page)
        next = nullptr;
    FPages.erase(it);
    Page->FPageControl = nullptr;
    if (FActivePage == Page) {
        FActivePage = nullptr;
        // FActivePage is cleared first because ShowPage returns early for the page already active;
        // with no old page, ShowPage also neither hides the removed sheet nor fires its OnHide.
        ShowPage(next);
    }
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (!FTabBar)
        return;
    FUpdatingTabs = true;
    // The bar is emptied from the last tab down and rebuilt from FPages, so its tabs follow the
    // visible pages in order.
    while (FTabBar->count() > 0)
        FTabBar->removeTab(FTabBar->count() - 1);
    for (TTabSheet* page : FPages) {
        if (!page->FTabVisible)
            continue;
        const int tab = FTabBar->addTab(page->Caption());
        // An icon is set only with an image list and an index inside it; -1 or an index past the
        // end leaves the tab plain.
        if (FImages && page->FImageIndex >= 0 && page->FImageIndex < FImages->Count())
            FTabBar->setTabIcon(tab, QIcon(QPixmap::fromImage(FImages->Image(page->FImageIndex))));
    }
    // A hidden active page has tab index -1, which leaves no tab current.
    FTabBar->setCurrentIndex(FActivePage ? FActivePage->TabIndex() : -1);
    FUpdatingTabs = false;
}

void TPageControl::ShowPage(TTabSheet* Page)
{
    if (Page == FActivePage)
        return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (Page) {
        Page->SetBoundsRect(DisplayRect());
        Page->BringToFront();
        // The new sheet is raised, shown and sent OnShow before the old one is hidden and sent
        // OnHide.
        Page->SetVisible(true);
        Page->DoShow();
    }
    if (old) {
        old->SetVisible(false);
        old->DoHide();
    }
    if (FTabBar) {
        FUpdatingTabs = true;
        FTabBar->setCurrentIndex(Page ? Page->TabIndex() : -1);
        FUpdatingTabs = false;
    }
}

void TPageControl::SetActivePage(TTabSheet* Value)
{
    if (Value && Value->FPageControl != this)
        return;
    ShowPage(Value);
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index outside 0 to PageCount-1 shows no page instead of throwing as Pages does.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[size_t(Value)] : nullptr);
}

int TPageControl::TabIndex() const
{
    return FActivePage ? FActivePage->TabIndex() : -1;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    if (FPages.empty())
        return nullptr;
    const int count = PageCount();
    int start = CurPage ? CurPage->PageIndex() : -1;
    if (start < 0 || start >= count)
        start = GoForward ? count - 1 : 0;
    int i = start;
    do {
        // Adding count before the modulo keeps the backward step non-negative: from 0 with 3
        // pages, (0 + 2) % 3 is 2.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[size_t(i)];
        if (!CheckTabVisible || page->FTabVisible)
            return page;
    } while (i != start);
    // The start page is tested last, so a lone visible page returns itself; SelectNextPage then
    // does nothing.
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    TTabSheet* page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    // Goes through OnChanging like a tab click and fires OnChange only when the change was
    // allowed.
    if (page && page != FActivePage && CanChange()) {
        ShowPage(page);
        Change();
    }
}

void TPageControl::SetTabWidth(int Value)
{
    FTabWidth = std::max(0, Value);
    // A non-null FTabBar was made in CreateWnd as a TSizedTabBar; rebuilding the tabs makes the
    // bar take the new width.
    if (auto* bar = static_cast<TSizedTabBar*>(FTabBar)) {
        bar->FixedWidth = FTabWidth;
        UpdateTabs();
    }
}

void TPageControl::SetTabHeight(int Value)
{
    FTabHeight = std::max(0, Value);
    if (auto* bar = static_cast<TSizedTabBar*>(FTabBar)) {
        bar->FixedHeight = FTabHeight;
        UpdateTabs();
        // A new tab height changes the bar's height, so the sheets are laid out again.
        Realign();
    }
}

void TPageControl::SetTabPosition(TTabPosition Value)
{
    // Only top and bottom are handled; tpLeft and tpRight become tpTop.
    FTabPosition = Value == tpBottom ? tpBottom : tpTop;
    if (FTabBar)
        FTabBar->setShape(FTabPosition == tpBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    Realign();
}

void TPageControl::SetImages(TCustomImageList* Value)
{
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value)
        Value->FreeNotification(this);
    UpdateTabs();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // A destroyed image list is dropped and the tabs rebuilt without icons.
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        UpdateTabs();
    }
}

bool TPageControl::CanChange()
{
    // The change stands unless an OnChanging handler clears the flag.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- status bar ----

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

void TStatusPanel::SetText(const QString& Value)
{
    FText = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int Value)
{
    FWidth = std::max(0, Value);
    Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed(false);
}

void TStatusPanel::Assign(TPersistent* Source)
{
    if (auto* panel = DynamicAs<TStatusPanel>(Source)) {
        FText = panel->FText;
        FWidth = panel->FWidth;
        FAlignment = panel->FAlignment;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : TCollection(ClassOf<TStatusPanel>()), FStatusBar(StatusBar)
{
}

void TStatusPanels::Update(TCollectionItem* Item)
{
    // Any change to any panel repaints the whole bar.
    FStatusBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(new TStatusPanels(this))
{
    SetBounds(0, 0, 200, 19);
    SetColor(clBtnFace);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar()
{
    delete FPanels;
}

TStatusPanel* TStatusBar::Panel(int Index) const
{
    return FPanels->Items(Index);
}

void TStatusBar::SetSimplePanel(bool Value)
{
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const QString& Value)
{
    FSimpleText = Value;
    Invalidate();
}

TRect TStatusBar::PanelRect(int Index) const
{
    int left = 0;
    for (int i = 0; i < FPanels->Count(); ++i) {
        const bool last = i == FPanels->Count() - 1;
        // Each panel but the last uses its own width and the last takes what is left, at least 0:
        // a 200-wide bar with three 50-wide panels gives 0-50, 50-100 and 100-200.
        const int width = last ? std::max(0, Width() - left) : Panel(i)->Width();
        if (i == Index)
            return Rect(left, 0, left + width, Height());
        left += width;
    }
    // An index outside the panels gives an empty rectangle.
    return TRect();
}

void TStatusBar::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    // A clear brush keeps the text from painting a background over the filled bar.
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    auto drawPanel = [&](TRect r, const QString& text, TAlignment alignment) {
        Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
        // Text sits 2 pixels in from each side of the frame, on one line, vertically centred and
        // cut with an ellipsis when too long.
        InflateRect(r, -2, 0);
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
        DrawText(c, text, r, flags);
    };
    // With no panels the simple layout is used, so SimpleText shows even when SimplePanel is
    // false.
    if (FSimplePanel || FPanels->Count() == 0) {
        drawPanel(ClientRect(), FSimpleText, taLeftJustify);
        return;
    }
    for (int i = 0; i < FPanels->Count(); ++i)
        drawPanel(PanelRect(i), Panel(i)->Text(), Panel(i)->Alignment());
}
