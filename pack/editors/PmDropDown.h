#pragma once
// Unit PmDropDown: the popup list base of every drop-down.
//
// A drop-down is two objects. The popup list (TPmPopupList) is a whole data
// grid living in a real top-level Qt popup window (Qt::Popup): Qt gives it the
// keyboard while it is open and closes it on a click outside it; the popup
// also closes on Escape and when the application loses the focus. The host
// (TPmDropDownList) is an invisible control inside the owning grid or editor:
// it owns the popup, decides where it opens (below the host, or above it near
// the bottom of the screen), and turns the closing into an accepted or
// cancelled value.
//
// Sliding open runs on a QTimer (one row per step of DropDownAnimationDelay
// milliseconds); nothing pumps events inside a call. A host with FreeOnClose
// releases itself after closing through deleteLater, and only once the popup
// has stopped sliding, so no step of the animation, no queued event and no
// caller up the stack meets a freed host.

#include "pack/grid/PmGrids.h"

#include <QPointer>
#include <functional>
#include <memory>

class QTimer;
class TDataSource;

namespace PmDropDown {

using namespace PmGrids;

class TPmDropDownList;
class TPmGridDropDownList;

// Shared limits, read by every popup.
extern int DropDownRowsMax;          // rows when DropDownRows is 0 (20)
extern int DropDownWidthMax;         // width when DropDownWidth is 0 (800)
extern int DropDownAnimationDelay;   // milliseconds per slide step (8; 0: no animation)
extern bool DropDownMouseTracking;   // true
// The millisecond clock of the type-ahead search (tests replace it).
extern std::function<qint64()> DropDownTickCount;

using TPmCloseUpEvent = std::function<void(TObject* Sender, bool& Accept)>;
using TPmAcceptEvent = std::function<void(bool Accept)>;

// ---- the popup ----

class TPmPopupList : public TPmCustomDBGrid
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmPopupList(TComponent* AOwner = nullptr);
    ~TPmPopupList() override;
    // Owner and host AHost; AOnCloseUp is raised when the popup wants to close.
    virtual void CreateControls(TPmDropDownList* AHost);

    TPmDropDownList* Host() const { return FHost; }
    TDataSource* ListSource() const { return FListSource; }

    bool AutoApplyList() const { return FAutoApplyList; }
    virtual void SetAutoApplyList(bool Value) { FAutoApplyList = Value; }
    bool AutoCalcSize() const { return FAutoCalcSize; }
    void SetAutoCalcSize(bool Value) { FAutoCalcSize = Value; }
    bool CheckListBox() const { return FCheckListBox; }
    void SetCheckListBox(bool Value);
    TColor DataColLineColor() const { return FDataColLineColor; }
    void SetDataColLineColor(TColor Value) { FDataColLineColor = Value; }
    TColor DataRowLineColor() const { return FDataRowLineColor; }
    void SetDataRowLineColor(TColor Value) { FDataRowLineColor = Value; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
    bool DropShadows() const { return FDropShadows; }
    void SetDropShadows(bool Value) { FDropShadows = Value; }
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool Value) { FFlatButtons = Value; }
    bool FineButtons() const { return FFineButtons; }
    void SetFineButtons(bool Value) { FFineButtons = Value; }
    bool ListAlignment() const { return FListAlignment; }
    void SetListAlignment(bool Value) { FListAlignment = Value; }
    bool ListAnimation() const { return FListAnimation; }
    void SetListAnimation(bool Value) { FListAnimation = Value; }
    bool OverlayedList() const { return FOverlayedList; }
    void SetOverlayedList(bool Value) { FOverlayedList = Value; }
    bool SelectedRow() const { return FSelectedRow; }
    void SetSelectedRow(bool Value);
    bool ListRefresh() const { return FListRefresh; }
    void SetListRefresh(bool Value) { FListRefresh = Value; }
    // The slide-open animation is running.
    bool ListShowing() const { return FListShowing; }
    bool ListVisible() const { return FListVisible; }
    TPmColumn* ParentColumn() const;
    TPmCustomDBGrid* ParentDBGrid() const;

    // Sizes the popup to its rows and columns (only with AutoCalcSize).
    virtual void CalcSize();
    // Shows the popup with its top-left corner at P (screen coordinates),
    // sliding it open when ListAnimation is on.
    virtual void DropDown(const TPoint& P);
    virtual void ShowList(const TPoint& P);
    virtual void HideList();
    // The popup wants to close: OnCloseUp, or HideList without one.
    virtual void CloseUp(bool Accept);
    virtual void Apply();
    virtual void RequestRefresh(bool Accept);
    // The rows the last CalcSize showed, and whether it reserved the scroll allowance.
    int ShownRows() const { return FShownRows; }
    bool ScrollAllowance() const { return FScrollAllowance; }
    // The height the popup slides to.
    int TargetHeight() const { return FTargetHeight; }

    TNotifyEvent OnApply;
    TPmAcceptEvent OnCloseUp;
    TPmAcceptEvent OnRefresh;

    unsigned DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTALLKEYS; }
    void KeyDown(Word& Key, TShiftState Shift) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void UpdateFocusPolicy() override;
    bool WidgetEvent(QEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // The list stopped sliding (finished, or hidden meanwhile).
    virtual void AnimationStopped();
    // Room under the rows for controls of a subclass (buttons).
    virtual int ButtonsHeight() const { return 0; }

private:
    void AnimationStep();
    void StopAnimation();
    void UpdateRowHighlight(int X, int Y);

    TPmDropDownList* FHost = nullptr;
    TDataSource* FListSource = nullptr;
    std::unique_ptr<QTimer> FAnimation;
    int FTargetHeight = 0;
    bool FUpward = false;
    int FBottom = 0;
    bool FAutoApplyList = false;
    bool FAutoCalcSize = true;
    bool FCheckListBox = false;
    TColor FDataColLineColor = clDefault;
    TColor FDataRowLineColor = clDefault;
    int FDropDownRows = 0;
    int FDropDownWidth = 0;
    bool FDropShadows = true;
    bool FFlatButtons = false;
    bool FFineButtons = false;
    bool FListAlignment = false;
    bool FListAnimation = false;
    bool FOverlayedList = true;
    bool FSelectedRow = true;
    TColor FHiddenSelectedColor = clDefault;
    bool FListRefresh = false;
    bool FListShowing = false;
    bool FListVisible = false;
    int FShownRows = 0;
    bool FScrollAllowance = false;
};

// The popup with type-ahead search.
class TPmPopupListEx : public TPmPopupList
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmPopupListEx(TComponent* AOwner = nullptr);
    const QString& SearchField() const { return FSearchField; }
    void SetSearchField(const QString& Value);
    const QString& SearchText() const { return FSearchText; }
    void SetSearchText(const QString& Value) { FSearchText = Value; }
    // Milliseconds tick of the last search keystroke (0: none).
    qint64 LastSearchTick() const { return FLastSearchTick; }
    void KeyPress(QChar& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

protected:
    // One typed character: extends the search text when a record starts with it.
    virtual void SearchKey(QChar Key);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool SearchApplies() const;

private:
    QString FSearchField;
    QString FSearchText;
    qint64 FLastSearchTick = 0;
};

using TPmPopupListFactory = std::function<TPmPopupList*(TPmDropDownList* Host)>;

// ---- the host ----

class TPmDropDownList : public TWinControl
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmDropDownList(TComponent* AOwner = nullptr);
    ~TPmDropDownList() override;
    // Created hidden inside AParent.
    void CreateList(TWinControl* AParent);

    TPmPopupList* PopupList() const { return FPopupList; }
    // Closes an open list (not accepted), frees the old popup and makes a new
    // one with Factory (nullptr: no popup).
    void SetupPopupList(const TPmPopupListFactory& Factory);
    bool ListActive() const { return FPopupList != nullptr; }
    bool ListVisible() const { return FPopupList && FPopupList->ListVisible(); }
    bool ListRefresh() const { return FPopupList && FPopupList->ListRefresh(); }
    bool Accept() const { return FAccept; }
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    bool LockCloseUp() const { return FLockCloseUp; }
    void SetLockCloseUp(bool Value) { FLockCloseUp = Value; }
    // A release is waiting (for the animation to stop, or for the event loop).
    bool ReleasePending() const { return FReleasePending || FReleaser; }

    virtual void DropDown();
    virtual void CloseUp(bool Accept);
    // Closes and reopens the list in one step.
    virtual void Refresh(bool Accept);
    // Frees the host from the event loop (deleteLater), once the popup has
    // stopped sliding.
    void Release();
    // The keys of the host's table (Alt+Up/Down, Enter, Escape); true when consumed.
    virtual bool ListKeyDown(Word& Key, TShiftState Shift);
    // Where the popup opens (screen coordinates).
    virtual TPoint ListPosition();
    // The host's top-left corner on screen.
    TPoint ScreenOrigin() const;
    // The popup stopped sliding.
    void PopupAnimationStopped();

    Variant ListValue;
    TPmCloseUpEvent OnCloseUp;
    TNotifyEvent OnDropDown;

protected:
    QWidget* CreateWidget(QWidget* ParentWidget) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void CloseUpNotify(bool& Accept);
    virtual void DropDownNotify();
    virtual Variant GetListValue() { return Variant(); }
    virtual void ActivateList(bool Value) {}
    virtual void PrepareList(bool Value) {}

private:
    TPmPopupList* FPopupList = nullptr;
    QPointer<QObject> FReleaser;
    bool FAccept = false;
    bool FFreeOnClose = false;
    bool FLockCloseUp = false;
    bool FClosing = false;
    bool FReleasePending = false;
};

// A host bound to a grid column.
class TPmGridDropDownList : public TPmDropDownList
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmGridDropDownList(TComponent* AOwner = nullptr);
    void CreateList(TWinControl* AParent, TPmColumn* AColumn);
    void SetupColumn(TPmColumn* AColumn);
    TPmColumn* Column() const { return FColumn; }
    TPmCustomDBGrid* DBGrid() const { return FDBGrid; }
    // The column left its grid: the host forgets it (the list closes).
    void ColumnGone();
    // Writes Value to the column (lookup key field, or the cell's edit text).
    void SetColumnValue(const Variant& Value);

private:
    TPmColumn* FColumn = nullptr;
    TPmCustomDBGrid* FDBGrid = nullptr;
};

}  // namespace PmDropDown
