// The popup list base of every drop-down (see PmDropDown.h).
#include "pack/editors/PmDropDown.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace PmDropDown {

// Cap on the shown rows when a list's DropDownRows is 0; CalcSize takes the smaller of this and
// the record count.
int DropDownRowsMax = 20;
// Cap on the width when a list's DropDownWidth is 0, the same way as the row cap.
int DropDownWidthMax = 800;
// Milliseconds between the steps of the opening slide; 0 or less makes DropDown show the list at
// full height at once.
int DropDownAnimationDelay = 8;
bool DropDownMouseTracking = true;
// The clock SearchKey reads to tell when a pause has ended the typed search text; it is a
// std::function so another clock can be put in its place.
std::function<qint64()> DropDownTickCount = [] { return QDateTime::currentMSecsSinceEpoch(); };

namespace {

// The width reserved for the vertical scroll bar whenever fewer rows show than there are records.
int ScrollAllowanceWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// Runs Body and then Done, also when Body raises.
template <class F, class G>
void Finally(F&& Body, G&& Done)
{
    // Done runs exactly once on either path, and the exception Body raised is rethrown unchanged.
    try {
        Body();
    } catch (...) {
        Done();
        throw;
    }
    Done();
}

}  // namespace

// =====================================================================
// TPmPopupList
// =====================================================================

TPmPopupList::TPmPopupList(TComponent* AOwner) : TPmCustomDBGrid(AOwner)
{
    // The list starts hidden and reads its records through its own data source.
    SetVisible(false);
    FListSource = new TDataSource(this);
    SetDataSource(FListSource);
    FAnimation = std::make_unique<QTimer>();
    FAnimation->setTimerType(Qt::PreciseTimer);
    // Each timer tick grows the sliding list by one row through AnimationStep.
    QObject::connect(FAnimation.get(), &QTimer::timeout, [this] { CallHandler([this] { AnimationStep(); }); });
}

TPmPopupList::~TPmPopupList()
{
    // The timer is stopped before it is destroyed, so no tick can reach a half-destroyed list.
    FAnimation->stop();
    FAnimation.reset();
    FListShowing = false;
    SetDataSource(nullptr);
}

void TPmPopupList::CreateControls(TPmDropDownList* AHost)
{
    // The host gets the first look at keys in KeyDown and is told when the slide ends.
    FHost = AHost;
    SetScrollBars(ssVertical);
    SetShowHint(false);
}

TPmColumn* TPmPopupList::ParentColumn() const
{
    // Only a host that is a grid drop-down list has a column; any other host gives null.
    auto* host = DynamicAs<TPmGridDropDownList>(FHost);
    return host ? host->Column() : nullptr;
}

TPmCustomDBGrid* TPmPopupList::ParentDBGrid() const
{
    auto* host = DynamicAs<TPmGridDropDownList>(FHost);
    return host ? host->DBGrid() : nullptr;
}

void TPmPopupList::SetCheckListBox(bool Value)
{
    // A check list starts without the selected-row highlight; from then on the highlight follows
    // the mouse through UpdateRowHighlight and the enter and leave handlers.
    FCheckListBox = Value;
    SetSelectedRow(!Value);
}

void TPmPopupList::SetSelectedRow(bool Value)
{
    // An unchanged value returns early, so mouse moves don't repaint the list each time.
    if (FSelectedRow == Value)
        return;
    FSelectedRow = Value;
    Invalidate();
}

// The parent widget is not used: a null parent makes the list its own top-level window.
QWidget* TPmPopupList::CreateWidget(QWidget* ParentWidget)
{
    // A real top-level popup: Qt routes the keyboard to it while it is open
    // and hands it the clicks made outside it, which close it.
    QWidget* widget = TPmCustomDBGrid::CreateWidget(nullptr);
    Qt::WindowFlags flags = Qt::Popup;
    if (!FDropShadows)
        flags |= Qt::NoDropShadowWindowHint;
    widget->setWindowFlags(flags);
    // Showing the popup leaves the active window active.
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    // The application losing the focus closes the list.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, widget, [this](Qt::ApplicationState State) {
        // Only an open list is closed, and as a cancel.
        if (State != Qt::ApplicationActive && FListVisible)
            CallHandler([this] { CloseUp(false); });
    });
    return widget;
}

void TPmPopupList::UpdateFocusPolicy()
{
    // The popup's window takes the keyboard from Qt's popup mode.
    if (FWidget)
        FWidget->setFocusPolicy(Qt::StrongFocus);
}

bool TPmPopupList::WidgetEvent(QEvent* Event)
{
    // Qt closes or hides a popup by itself on a click outside it and when
    // another popup or window takes over: that is a cancelled close.
    if ((Event->type() == QEvent::Close || Event->type() == QEvent::Hide) && FListVisible && !FListRefresh)
        CloseUp(false);
    // Returning false passes the event on to the widget's own handling.
    return false;
}

void TPmPopupList::CloseUp(bool Accept)
{
    // The host sets OnCloseUp in SetupPopupList so that its own CloseUp runs; a list without that
    // handler just hides.
    if (OnCloseUp)
        OnCloseUp(Accept);
    else
        HideList();
}

void TPmPopupList::Apply()
{
    if (OnApply)
        OnApply(this);
}

void TPmPopupList::RequestRefresh(bool Accept)
{
    if (OnRefresh)
        OnRefresh(Accept);
}

void TPmPopupList::KeyDown(Word& Key, TShiftState Shift)
{
    // The host takes Alt+Up, Alt+Down, Return and Escape; a key it handles never reaches the grid.
    if (FHost && FHost->ListKeyDown(Key, Shift))
        return;
    TPmCustomDBGrid::KeyDown(Key, Shift);
}

void TPmPopupList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Qt hands a popup the presses made outside it: they close it.
    if (!ClientRect().Contains(TPoint(X, Y))) {
        CloseUp(false);
        return;
    }
    TPmCustomDBGrid::MouseDown(Button, Shift, X, Y);
}

void TPmPopupList::MouseMove(TShiftState Shift, int X, int Y)
{
    TPmCustomDBGrid::MouseMove(Shift, X, Y);
    // The highlight is updated after the base handling, for the point under the mouse now.
    UpdateRowHighlight(X, Y);
}

void TPmPopupList::UpdateRowHighlight(int X, int Y)
{
    if (!FCheckListBox)
        return;
    // The rows lie between the title row and the totals area at the bottom.
    const bool inRows = X >= 0 && X < ClientWidth() && Y >= TitleHeight() && Y < ClientHeight() - TotalHeight();
    SetSelectedRow(inRows);
}

void TPmPopupList::CMMouseEnter()
{
    TPmCustomDBGrid::CMMouseEnter();
    if (FCheckListBox)
        SetSelectedRow(true);
}

void TPmPopupList::CMMouseLeave()
{
    TPmCustomDBGrid::CMMouseLeave();
    if (FCheckListBox)
        SetSelectedRow(false);
}

// ---- sizing ----

void TPmPopupList::CalcSize()
{
    // With auto sizing off, the list keeps the size it was given.
    if (!FAutoCalcSize)
        return;
    SetStretchMode(false);
    LayoutChanged();
    // An inactive data link counts as no records.
    const int n = DataLink()->Active() ? std::max(DataSet()->RecordCount(), 0) : 0;
    int rows;
    // DropDownRows 10 with 25 records gives 10 rows; 0 gives min(25, DropDownRowsMax); a negative
    // value, or one of 25 or more, gives all 25.
    if (FDropDownRows >= 1 && FDropDownRows < n)
        rows = FDropDownRows;
    else if (FDropDownRows == 0)
        rows = std::min(n, DropDownRowsMax);
    else
        rows = n;
    // An empty list still shows one row.
    rows = std::max(rows, 1);
    // The scroll allowance is reserved whenever fewer rows show than there
    // are records (DropDownRows 10 of 25 needs the scroll bar as much as 20 of 25).
    FScrollAllowance = rows < n;
    FShownRows = rows;
    const int allowance = FScrollAllowance ? ScrollAllowanceWidth() : 0;
    const int totals = TotalHeight();
    // One more pixel is added only when a totals area shows, and two more are always added.
    const int height = TitleHeight() + rows * RowHeight() + totals + (totals > 0 ? 1 : 0) + 2 + ButtonsHeight();
    int columns = 0;
    for (int i = 0; i < ColCount(); ++i)
        columns += std::max(0, ColWidths(i) + GridLineWidth());
    const int content = columns + allowance + 2;
    int width;
    // DropDownWidth picks the width the same way DropDownRows picks the rows, measured against the
    // width of the columns.
    if (FDropDownWidth >= 1 && FDropDownWidth < content)
        width = FDropDownWidth;
    else if (FDropDownWidth == 0)
        width = std::min(content, DropDownWidthMax);
    else
        width = content;
    // A list with list alignment on is never narrower than its host.
    if (FListAlignment && FHost)
        width = std::max(width, FHost->Width());
    width = std::max(width, Constraints()->MinWidth());
    FTargetHeight = height;
    SetBounds(Left(), Top(), width, height);
    // The columns are stretched when their total width differs from the room the scroll allowance
    // leaves.
    SetStretchMode(columns != ClientWidth() - allowance);
    // An open list that is not sliding is placed again at once, since its new size can change
    // where ListPosition puts it.
    if (FListVisible && FHost && !FListShowing)
        ShowList(FHost->ListPosition());
}

// ---- opening and closing ----

void TPmPopupList::DropDown(const TPoint& P)
{
    // A refresh, or a list that is already sliding, shows at once without a new slide.
    if (!FListAnimation || FListRefresh || FListShowing) {
        ShowList(P);
        return;
    }
    const int target = Height();
    FTargetHeight = target;
    // The slide starts from the title row, one data row and the totals.
    const int start = TitleHeight() + RowHeight() + TotalHeight() + 1;
    TPoint at = P;
    // A list placed above its host grows upward: FBottom stays put while the top moves.
    FUpward = FHost && P.Y < FHost->ScreenOrigin().Y;
    FBottom = P.Y + target;
    // The list slides only if there is a delay, the row height is positive and the start height is
    // below the target.
    const bool slide = DropDownAnimationDelay > 0 && RowHeight() > 0 && start < target;
    if (slide) {
        // With target 200 and start 60, an upward list first shows 140 pixels lower, where its
        // bottom edge will stay.
        if (FUpward)
            at.Y += target - start;
        SetBounds(Left(), Top(), Width(), start);
    }
    ShowList(at);
    if (!slide || !FListVisible)
        return;
    FListShowing = true;
    // If ShowList left the list hidden, no timer is started.
    FAnimation->start(DropDownAnimationDelay);
}

void TPmPopupList::AnimationStep()
{
    if (!FListVisible || !FListShowing) {
        StopAnimation();
        return;
    }
    // Each tick adds one row height, up to the target: going from 60 to 200 with rows of 20 takes
    // 7 ticks.
    const int height = std::min(Height() + RowHeight(), FTargetHeight);
    const int top = FUpward ? FBottom - height : Top();
    SetBounds(Left(), top, Width(), height);
    if (height >= FTargetHeight)
        StopAnimation();
}

void TPmPopupList::StopAnimation()
{
    // The timer is always stopped, but AnimationStopped runs only once, for a slide that was under
    // way.
    FAnimation->stop();
    if (!FListShowing)
        return;
    FListShowing = false;
    AnimationStopped();
}

void TPmPopupList::AnimationStopped()
{
    // KeyPress skips resizing while the list slides, so an incremental search resizes once the
    // slide has ended.
    if (FListVisible && Search()->Incremental())
        CalcSize();
    // The host may have put off its own release until now; see Release.
    if (FHost)
        FHost->PopupAnimationStopped();
}

void TPmPopupList::ShowList(const TPoint& P)
{
    SetBounds(P.X, P.Y, Width(), Height());
    QWidget* widget = Widget();
    // FListVisible is set before the window shows, so Close and Hide events read the list's real
    // state.
    FListVisible = true;
    if (!widget->isVisible()) {
        // The popup's own window becomes the focus widget of Qt's popup mode,
        // so the keys reach the list.
        widget->setFocus(Qt::PopupFocusReason);
        widget->show();
        widget->raise();
    }
    if (FHost)
        FHost->Invalidate();
}

void TPmPopupList::HideList()
{
    // FListVisible is cleared before hiding, so the Hide event does not call CloseUp a second
    // time.
    FListVisible = false;
    StopAnimation();
    // During a refresh the window stays shown, because DropDown is about to open it again.
    if (!FListRefresh && HandleAllocated() && FWidget->isVisible())
        FWidget->hide();
    if (FHost)
        FHost->Invalidate();
}

// =====================================================================
// TPmPopupListEx
// =====================================================================

TPmPopupListEx::TPmPopupListEx(TComponent* AOwner) : TPmPopupList(AOwner) {}

void TPmPopupListEx::SetSearchField(const QString& Value)
{
    FSearchField = Value;
    // Text typed for one field doesn't carry over to another.
    FSearchText.clear();
}

bool TPmPopupListEx::SearchApplies() const
{
    if (FSearchField.isEmpty() || !DataLink()->Active())
        return false;
    // Typed search is used only for a string or wide string field that is a data field or an
    // internal calculated field.
    TField* field = DataSet()->FindField(FSearchField);
    if (!field || (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc))
        return false;
    return field->DataType() == ftString || field->DataType() == ftWideString;
}

void TPmPopupListEx::KeyDown(Word& Key, TShiftState Shift)
{
    // Backspace and Escape start the typed search text again.
    if ((Key == VK_BACK || Key == VK_ESCAPE) && SearchApplies())
        FSearchText.clear();
    TPmPopupList::KeyDown(Key, Shift);
}

void TPmPopupListEx::KeyPress(QChar& Key)
{
    // The key is saved first, because the base handler takes it by reference and may change it.
    const QChar typed = Key;
    TPmPopupList::KeyPress(Key);
    if (typed.unicode() >= 32)
        SearchKey(typed);
    // An incremental search changes the records, so an open list that is not sliding is sized
    // again.
    if (Search()->Incremental() && !ListShowing() && ListVisible())
        CalcSize();
}

void TPmPopupListEx::SearchKey(QChar Key)
{
    if (!SearchApplies() || Key.unicode() < 32)
        return;
    const qint64 now = DropDownTickCount();
    // A pause of more than 2000 ms starts a new search: keys at 0 ms and 2500 ms search for the
    // second key alone.
    if (now - FLastSearchTick > 2000)
        FSearchText.clear();
    FLastSearchTick = now;
    // Once 32 characters are typed, further keys are ignored until the text is cleared.
    if (FSearchText.size() >= 32)
        return;
    const QString candidate = FSearchText + Key;
    // The text grows only when a record starts with it, whatever the case; a key that finds
    // nothing is dropped.
    if (DataSet()->Locate(FSearchField, Variant(candidate), TLocateOptions(loCaseInsensitive | loPartialKey)))
        FSearchText = candidate;
}

void TPmPopupListEx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left click starts the typed search text again.
    if (Button == mbLeft)
        FSearchText.clear();
    TPmPopupList::MouseDown(Button, Shift, X, Y);
}

// =====================================================================
// TPmDropDownList
// =====================================================================

TPmDropDownList::TPmDropDownList(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
}

TPmDropDownList::~TPmDropDownList()
{
    // The owner frees the host before the deferred release runs; the releaser is disconnected
    // first, so destroying it doesn't call Free.
    if (FReleaser) {
        // Freed by its owner before the deferred release ran: the release
        // must not free it a second time.
        FReleaser->disconnect();
        delete FReleaser.data();
    }
    if (FPopupList) {
        TPmPopupList* popup = FPopupList;
        FPopupList = nullptr;
        // The handlers are cleared first, so that freeing the popup can't call back into this host
        // while it is being destroyed.
        popup->OnCloseUp = nullptr;
        popup->OnApply = nullptr;
        popup->OnRefresh = nullptr;
        popup->Free();
    }
}

void TPmDropDownList::CreateList(TWinControl* AParent)
{
    SetVisible(false);
    SetParent(AParent);
}

QWidget* TPmDropDownList::CreateWidget(QWidget* ParentWidget)
{
    QWidget* widget = TWinControl::CreateWidget(ParentWidget);
    // Mouse events pass through the host to whatever lies beneath it.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

void TPmDropDownList::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // A popup freed elsewhere is forgotten, so the host never uses it again.
    if (Operation == opRemove && AComponent == FPopupList)
        FPopupList = nullptr;
}

void TPmDropDownList::SetupPopupList(const TPmPopupListFactory& Factory)
{
    // An open list is closed as a cancel before its popup is replaced; a null factory leaves the
    // host with no popup.
    if (ListVisible())
        CloseUp(false);
    if (FPopupList) {
        TPmPopupList* old = FPopupList;
        FPopupList = nullptr;
        old->Free();
    }
    if (!Factory)
        return;
    FPopupList = Factory(this);
    FPopupList->CreateControls(this);
    FPopupList->OnCloseUp = [this](bool Accept) { CloseUp(Accept); };
}

void TPmDropDownList::DropDown()
{
    // While a release is pending, the host does not open again.
    if (!FPopupList || FPopupList->ListVisible() || ReleasePending())
        return;
    FAccept = false;
    PrepareList(true);
    ActivateList(true);
    DropDownNotify();
    // CalcSize must come before ListPosition, which needs the popup's final width and height.
    FPopupList->CalcSize();
    FPopupList->DropDown(ListPosition());
}

void TPmDropDownList::CloseUp(bool Accept)
{
    // FClosing blocks calls made again while closing, from handlers or from the popup's Hide
    // event.
    if (!ListVisible() || FLockCloseUp || FClosing)
        return;
    FClosing = true;
    // This is read before closing, because a close made by Refresh must not release the host.
    const bool refreshing = ListRefresh();
    Finally(
        [&] {
            FAccept = Accept;
            // The list value is read while the list is still open.
            ListValue = GetListValue();
            FPopupList->HideList();
            // The OnCloseUp handler may change FAccept by reference, and that changed value is
            // what the later steps use.
            CloseUpNotify(FAccept);
            ActivateList(false);
            PrepareList(false);
        },
        [&] { FClosing = false; });
    if (!refreshing && FFreeOnClose)
        Release();
}

void TPmDropDownList::Refresh(bool Accept)
{
    if (!ListVisible())
        return;
    // The refresh flag keeps the window shown and the slide off while Refresh closes and opens the
    // list again.
    FPopupList->SetListRefresh(true);
    Finally(
        [&] {
            CloseUp(Accept);
            DropDown();
        },
        [&] {
            // The popup may be gone once the handlers have run, so it is checked again.
            if (FPopupList)
                FPopupList->SetListRefresh(false);
        });
}

void TPmDropDownList::Release()
{
    // A release already under way is not started again.
    if (FReleaser)
        return;
    // Never while the popup slides open: PopupAnimationStopped comes back here.
    if (FPopupList && FPopupList->ListShowing()) {
        // PopupAnimationStopped calls Release again once the slide has ended.
        FReleasePending = true;
        return;
    }
    FReleasePending = false;
    // Free runs only after the event loop deletes the releaser, never inside the call that asked
    // for it.
    auto* releaser = new QObject;
    FReleaser = releaser;
    QObject::connect(releaser, &QObject::destroyed, [this] {
        CallHandler([this] { Free(); });
    });
    releaser->deleteLater();
}

void TPmDropDownList::PopupAnimationStopped()
{
    if (FReleasePending)
        Release();
}

bool TPmDropDownList::ListKeyDown(Word& Key, TShiftState Shift)
{
    // Alt+Up or Alt+Down opens a closed list and closes an open one as accepted; setting Key to 0
    // marks the key as handled.
    if ((Key == VK_UP || Key == VK_DOWN) && Shift.testFlag(ssAlt)) {
        Key = 0;
        if (ListVisible())
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    // Return closes as accepted, Escape as cancelled, and each only while the list is open.
    if ((Key == VK_RETURN || Key == VK_ESCAPE) && ListVisible()) {
        const bool accept = Key == VK_RETURN;
        Key = 0;
        CloseUp(accept);
        return true;
    }
    return false;
}

TPoint TPmDropDownList::ScreenOrigin() const
{
    // Where the host really is on screen (the window system may place a
    // top-level parent elsewhere than its bounds say).
    if (TWinControl* parent = Parent(); parent && parent->HandleAllocated()) {
        const QPoint global = parent->Widget()->mapToGlobal(QPoint(Left(), Top()));
        return TPoint(global.x(), global.y());
    }
    return ClientToScreen(TPoint(0, 0));
}

TPoint TPmDropDownList::ListPosition()
{
    const TPoint origin = ScreenOrigin();
    const int popupWidth = FPopupList ? FPopupList->Width() : 0;
    // During a slide, Height is still below the final height, so the larger of the two is used.
    const int popupHeight = FPopupList ? std::max(FPopupList->TargetHeight(), FPopupList->Height()) : 0;
    TPoint p = origin;
    if (UseRightToLeftAlignment())
        p.X += Width() - popupWidth;
    // A list that does not overlay the host opens beside it, on the side the reading direction
    // gives.
    if (FPopupList && !FPopupList->OverlayedList())
        p.X += UseRightToLeftAlignment() ? -Width() : Width();
    QScreen* screen = QGuiApplication::screenAt(QPoint(origin.X, origin.Y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a very large area stands in, so the list is placed unclamped.
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // With origin 900, host height 20, list height 200 and the screen bottom at 1079, the list
    // doesn't fit below (900 + 20 + 200 = 1120 is more than 1080), so it opens above at 700.
    if (origin.Y + Height() + popupHeight <= desktop.bottom() + 1)
        p.Y = origin.Y + Height();
    else
        p.Y = std::max(origin.Y - popupHeight, desktop.top());
    // The right edge is clamped first and the left edge after, so on a too-narrow screen the left
    // edge shows.
    p.X = std::min(p.X, desktop.right() + 1 - popupWidth);
    p.X = std::max(p.X, desktop.left());
    return p;
}

void TPmDropDownList::CloseUpNotify(bool& Accept)
{
    if (OnCloseUp)
        OnCloseUp(this, Accept);
}

void TPmDropDownList::DropDownNotify()
{
    if (OnDropDown)
        OnDropDown(this);
}

// =====================================================================
// TPmGridDropDownList
// =====================================================================

TPmGridDropDownList::TPmGridDropDownList(TComponent* AOwner) : TPmDropDownList(AOwner) {}

void TPmGridDropDownList::CreateList(TWinControl* AParent, TPmColumn* AColumn)
{
    TPmDropDownList::CreateList(AParent);
    SetupColumn(AColumn);
}

void TPmGridDropDownList::SetupColumn(TPmColumn* AColumn)
{
    FColumn = AColumn;
    // A null column also clears the grid.
    FDBGrid = AColumn ? AColumn->Grid() : nullptr;
}

void TPmGridDropDownList::ColumnGone()
{
    // An open list is cancelled before the column it edits goes away.
    if (ListVisible())
        CloseUp(false);
    FColumn = nullptr;
}

void TPmGridDropDownList::SetColumnValue(const Variant& Value)
{
    if (!FColumn || !FDBGrid)
        return;
    const TPmLookupColumn role = FColumn->LookupColumn();
    // A lookup column writes its key field, and only if that field can be changed and the grid's
    // data link can go into edit mode.
    if (role == lcLookupField || role == lcLookupResultField || role == lcLookupValueField) {
        TField* field = FColumn->Field();
        TDataSet* dataSet = field ? field->DataSet() : nullptr;
        TField* key = dataSet ? dataSet->FindField(FColumn->KeyField()) : nullptr;
        if (key && key->CanModify() && FDBGrid->DataLink()->Edit()) {
            // An empty or null value clears the key field through its text.
            if (Value.IsEmpty() || Value.AsString().isEmpty())
                key->SetText(QString());
            else
                key->SetValue(Value);
            FDBGrid->DataLink()->Modified();
        }
        return;
    }
    // Any other column is selected, and its edit text is set only when the grid is editable.
    FDBGrid->SetSelectedColumn(FColumn);
    if (!FDBGrid->ReadOnly() && FDBGrid->Options().testFlag(dgEditing))
        FColumn->SetEditText(Value.AsString());
}

}  // namespace PmDropDown
