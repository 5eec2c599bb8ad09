// The data navigator and its buttons.
//
// Contract: a button acts only on an active dataset, and an action that
// fails leaves the dataset in the state the failing call left it (the
// exception goes to the application, never out of the mouse or timer event).
// A held Prior or Next button repeats only while it is still pressed: the
// repeat timer stops when the button comes up, loses the mouse, or a repeated
// click fails.

#include "platform/ui/DBCtrls.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Dialogs.h"

#include <QPainter>
#include <QPainterPath>

// Builds the data navigator, a panel of twelve speed buttons, one for each TNavigateBtn, each
// drawn from a vector shape and spread evenly along the bar. A button's click goes through
// ButtonClicked to BtnClick, which runs BeforeAction, then the matching dataset call, then
// OnClick. A TNavDataLink passes the data source's editing, data and active changes to
// UpdateButtonStates, which enables each button from the dataset's Bof, Eof, CanModify and editing
// state. Prior and Next carry nsAllowTimer, so holding one starts that button's own timer, which
// keeps clicking until the mouse comes up or the press is cancelled.
QString SDeleteRecordQuestion = QStringLiteral("Delete record?");

// Indexes outside 0..11 give an empty string, so callers can pass any slot number without checking
// it first.
QString DefaultNavHint(int Index)
{
    static const char* const hints[NavButtonCount] = {
        "First record", "Prior record", "Next record", "Last record", "Insert record", "Delete record",
        "Edit record", "Post edit", "Cancel edit", "Refresh data", "Apply updates", "Cancel updates"};
    return Index >= 0 && Index < NavButtonCount ? QString::fromLatin1(hints[Index]) : QString();
}

// The loop relies on enum order: it covers values 0 to 9, so bits 0 through 9 are set and bits 10
// and 11 stay clear.
TNavButtonSet DefaultNavButtons()
{
    TNavButtonSet set;
    for (int i = nbFirst; i <= nbRefresh; ++i)
        set |= NavButton(TNavigateBtn(i));
    return set;
}

// ---- TNavButton ----

TNavButton::TNavButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

// The timer is created in MouseDown with no owner, so the button deletes it here; when the button
// was never held the pointer is null and the delete does nothing.
TNavButton::~TNavButton()
{
    delete FRepeatTimer;
}

// False until a held press creates the timer, and false again once StopRepeat has disabled it.
bool TNavButton::Repeating() const
{
    return FRepeatTimer && FRepeatTimer->Enabled();
}

// A repeat starts only for a left-button press that leaves the button pressed, on a button with
// nsAllowTimer. Each press resets the interval to the long pause, so the timer fires at about 400
// ms, then every 100 ms.
void TNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !(FNavStyle & nsAllowTimer) || !Pressed())
        return;
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(nullptr);
        FRepeatTimer->OnTimer = [this](TObject*) { TimerExpired(); };
    }
    FRepeatTimer->SetInterval(NavInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
}

// The timer stops when any mouse button comes up, before the base class handles the release.
void TNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    StopRepeat();
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

// When the press is cancelled there may be no mouse-up, so the repeat is ended here as well.
void TNavButton::CMCancelMode(TControl* Sender)
{
    StopRepeat();
    TSpeedButton::CMCancelMode(Sender);
}

void TNavButton::StopRepeat()
{
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

// The interval drops to the steady rate on the first expiry, before the state check, so ticks
// skipped while the mouse is off the button keep the fast rate. A failing click stops the repeat
// before the exception is passed on, so the error is not raised again on each tick.
void TNavButton::TimerExpired()
{
    FRepeatTimer->SetInterval(NavRepeatPause);
    // The mouse may have slid off: the button then shows up and waits.
    if (State() != bsDown)
        return;
    try {
        Click();
    } catch (...) {
        StopRepeat();
        throw;
    }
}

// ---- TNavDataLink ----

void TNavDataLink::EditingChanged()
{
    // All three link events recompute every button's state from scratch; none of them depends on
    // which change happened.
    FNavigator->UpdateButtonStates();
}

void TNavDataLink::DataSetChanged()
{
    FNavigator->UpdateButtonStates();
}

void TNavDataLink::ActiveChanged()
{
    FNavigator->UpdateButtonStates();
}

// ---- glyphs ----

namespace {

// Each glyph cell is 14 by 13 pixels, and the bitmap holds two cells side by side.
constexpr int GlyphW = 14;
constexpr int GlyphH = 13;
// This colour becomes see-through once the bitmap is marked transparent, so it must differ from
// the black, white and grey used for the shapes.
constexpr QRgb GlyphBack = 0xFF808000;  // olive, the transparent colour

// The shape of button Index, filled with the painter's brush.
QPainterPath GlyphShape(int Index)
{
    QPainterPath p;
    // A left-pointing triangle with its apex at x=apex on row 6.5 and its upright edge at
    // x=base+1; left(4, 9) for Prior spans x 4 to 10.
    auto left = [&](int apex, int base) {
        p.addPolygon(QPolygonF({QPointF(apex, 6.5), QPointF(base + 1, 1.5), QPointF(base + 1, 11.5)}));
    };
    auto right = [&](int apex, int base) {
        // The mirror of left, with the apex one pixel right of its argument: right(9, 4) for Next
        // spans x 4 to 10, the same span as Prior.
        p.addPolygon(QPolygonF({QPointF(apex + 1, 6.5), QPointF(base, 1.5), QPointF(base, 11.5)}));
    };
    // Two centred bars; cross(3, 2, 9, 3) for Insert gives a 9x3 bar at y 5 and a 3x9 bar at x 6.
    auto cross = [&](int x, int y, int size, int thick) {
        p.addRect(x, y + (size - thick) / 2, size, thick);
        p.addRect(x + (size - thick) / 2, y, thick, size);
    };
    switch (Index) {
    case nbFirst: p.addRect(3, 2, 2, 9); left(5, 9); break;
    case nbPrior: left(4, 9); break;
    case nbNext: right(9, 4); break;
    case nbLast: right(8, 4); p.addRect(9, 2, 2, 9); break;
    case nbInsert: cross(3, 2, 9, 3); break;
    case nbDelete: p.addRect(3, 5, 9, 3); break;
    case nbEdit: p.addPolygon(QPolygonF({QPointF(7, 2), QPointF(12.5, 10.5), QPointF(1.5, 10.5)})); break;
    case nbPost:
        p.addPolygon(QPolygonF({QPointF(2, 6), QPointF(5, 9), QPointF(12, 2), QPointF(12, 5), QPointF(5, 12),
                                QPointF(2, 9)}));
        break;
    case nbCancel:
        p.addPolygon(QPolygonF({QPointF(3, 2), QPointF(7, 6), QPointF(11, 2), QPointF(12, 3), QPointF(8, 7),
                                QPointF(12, 11), QPointF(11, 12), QPointF(7, 8), QPointF(3, 12), QPointF(2, 11),
                                QPointF(6, 7), QPointF(2, 3)}));
        break;
    case nbRefresh: {
        // A ring 10 across with a 5-wide hole, its upper-right corner cut away, and an arrowhead
        // added at the cut.
        QPainterPath ring;
        ring.addEllipse(QRectF(2, 2, 10, 10));
        QPainterPath hole;
        hole.addEllipse(QRectF(4.5, 4.5, 5, 5));
        p = ring.subtracted(hole);
        QPainterPath gap;
        gap.addRect(7, 0, 7, 6);
        p = p.subtracted(gap);
        p.addPolygon(QPolygonF({QPointF(7, 0), QPointF(11, 4), QPointF(7, 8)}));
        break;
    }
    case nbApplyUpdates:
    case nbCancelUpdates: {
        // A store (a box) with a mark beside it.
        QPainterPath box;
        box.addRect(1, 3, 7, 8);
        QPainterPath inside;
        inside.addRect(2, 5, 5, 5);
        p = box.subtracted(inside);
        // Apply shows a check mark beside the box; Cancel shows a small plus, cross(9, 4, 5, 1),
        // with 1-pixel bars at y 6 and x 11.
        if (Index == nbApplyUpdates)
            p.addPolygon(QPolygonF({QPointF(8, 7), QPointF(10, 9), QPointF(13, 3), QPointF(13, 6), QPointF(10, 12),
                                    QPointF(8, 10)}));
        else
            cross(9, 4, 5, 1);
        break;
    }
    }
    // Overlapping parts (the plus's bars) fill as one shape.
    p.setFillRule(Qt::WindingFill);
    return p;
}

}  // namespace

void TDBNavigator::LoadStandardGlyph(TBitmap* Glyph, int Index)
{
    // Black goes into the left cell. The right cell gets white shifted one pixel right and down,
    // then grey on top, which leaves a white edge. The translations add up to (14, 0), the start
    // of the second cell.
    QImage image(GlyphW * 2, GlyphH, QImage::Format_RGB32);
    image.fill(GlyphBack);
    {
        // The painter is scoped so that painting is finished before the image is handed to the
        // bitmap.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        const QPainterPath shape = GlyphShape(Index);
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
        // The disabled image: embossed grey, as the platform greys glyphs.
        painter.translate(GlyphW + 1, 1);
        painter.setBrush(Qt::white);
        painter.drawPath(shape);
        painter.translate(-1, -1);
        painter.setBrush(QColor(128, 128, 128));
        painter.drawPath(shape);
    }
    Glyph->SetImage(image);
    Glyph->SetTransparent(true);
}

// ---- TDBNavigator ----

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), FDataLink(new TNavDataLink(this)), FHints(new TStringList),
      FVisibleButtons(DefaultNavButtons())
{
    SetControlStyle(ControlStyle() & ~TControlStyle(csAcceptsControls) | csOpaque);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetShowCaption(false);
    SetTabStop(false);
    SetBounds(0, 0, 241, 25);
    FHints->OnChange = [this](TObject*) { UpdateHints(); };
    // Every slot holds a button from here on; VisibleButtons only shows or hides them, and
    // ReplaceButton never puts null in a slot.
    for (int i = 0; i < NavButtonCount; ++i) {
        auto* button = new TNavButton(this);
        button->SetIndex(i);
        button->SetVisible(HasNavButton(FVisibleButtons, i));
        LoadStandardGlyph(button->Glyph(), i);
        button->SetNumGlyphs(2);
        // Only Prior and Next repeat when held.
        if (i == nbPrior || i == nbNext)
            button->SetNavStyle(nsAllowTimer);
        // Buttons have no action of their own: clicks and presses go to the navigator, which tells
        // them apart by Index.
        button->OnClick = [this](TObject* Sender) { ButtonClicked(Sender); };
        button->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            ButtonMouseDown(Sender, Button, Shift, X, Y);
        };
        button->SetParent(this);
        FButtons[size_t(i)] = button;
    }
    // Hints and layout run after the loop because both walk all twelve slots.
    UpdateHints();
    LayoutButtons();
}

TDBNavigator::~TDBNavigator()
{
    // Detached first, so the link's last notification finds no link to follow.
    TNavDataLink* link = FDataLink;
    FDataLink = nullptr;
    delete link;
    delete FHints;
}

TNavButton* TDBNavigator::Buttons(int Index) const
{
    return Index >= 0 && Index < NavButtonCount ? FButtons[size_t(Index)] : nullptr;
}

void TDBNavigator::ReplaceButton(int Index, TNavButton* Button)
{
    // Bad slots and null buttons are ignored, and putting a button back in its own slot frees
    // nothing.
    if (Index < 0 || Index >= NavButtonCount || !Button)
        return;
    TNavButton* old = FButtons[size_t(Index)];
    FButtons[size_t(Index)] = Button;
    if (old && old != Button)
        old->Free();
}

TDataSource* TDBNavigator::DataSource() const
{
    return FDataLink->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* Value)
{
    // The old source stops notifying this navigator before the link switches, so a later free of
    // that source no longer reaches Notification.
    if (FDataLink->DataSource())
        FDataLink->DataSource()->RemoveFreeNotification(this);
    FDataLink->SetDataSource(Value);
    if (Value)
        Value->FreeNotification(this);
    UpdateButtonStates();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    // FDataLink is null during destruction, hence the check. When the linked source is freed, it
    // is dropped and every button goes disabled.
    if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) {
        FDataLink->SetDataSource(nullptr);
        UpdateButtonStates();
    }
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet Value)
{
    // Buttons left out of Value are hidden, not freed, and the visible ones share the space on
    // relayout.
    FVisibleButtons = Value;
    for (int i = 0; i < NavButtonCount; ++i)
        FButtons[size_t(i)]->SetVisible(HasNavButton(Value, i));
    LayoutButtons();
    Invalidate();
}

void TDBNavigator::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    for (TNavButton* b : FButtons)
        b->SetFlat(Value);
}

void TDBNavigator::SetKind(TDBNavKind Value)
{
    if (Value == FKind)
        return;
    FKind = Value;
    // The bar turns round: width and height change places.
    if (!ComponentState().testFlag(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    LayoutButtons();
    Invalidate();
}

void TDBNavigator::Resize()
{
    TCustomPanel::Resize();
    LayoutButtons();
}

void TDBNavigator::Loaded()
{
    TCustomPanel::Loaded();
    LayoutButtons();
    UpdateButtonStates();
}

void TDBNavigator::CMEnabledChanged()
{
    TCustomPanel::CMEnabledChanged();
    // Active requires Enabled(), so disabling the navigator disables every button.
    UpdateButtonStates();
}

void TDBNavigator::LayoutButtons()
{
    int count = 0;
    for (TNavButton* b : FButtons)
        count += b && b->Visible();
    if (count == 0)
        return;
    const bool vertical = FKind == dbnVertical;
    // Length along the bar, never less than count times the minimum; ten horizontal buttons need
    // at least 200 pixels.
    const int along = std::max(vertical ? ClientHeight() : ClientWidth(),
                               count * (vertical ? NavMinButtonHeight : NavMinButtonWidth));
    const int across = std::max(vertical ? ClientWidth() : ClientHeight(),
                                vertical ? NavMinButtonWidth : NavMinButtonHeight);
    // A bar too small for its buttons grows to hold them at their smallest.
    const int needW = vertical ? across : along, needH = vertical ? along : across;
    // SetBounds leads to Resize, which calls this method again; FLayingOut makes that nested call
    // skip growing. The flag is reset even if SetBounds throws.
    if (!FLayingOut && (Width() < needW || Height() < needH)) {
        FLayingOut = true;
        try {
            SetBounds(Left(), Top(), std::max(Width(), needW), std::max(Height(), needH));
        } catch (...) {
            FLayingOut = false;
            throw;
        }
        FLayingOut = false;
    }
    // Every button gets an equal share; the pixels left over widen the first ones.
    const int size = along / count;
    // Example: 241 pixels and 10 buttons give size 24 and extra 1, so the first visible button is
    // 25 wide and the other nine 24, ending at 241.
    int extra = along - size * count;
    int pos = 0;
    for (TNavButton* b : FButtons) {
        if (!b || !b->Visible())
            continue;
        const int length = size + (extra > 0 ? 1 : 0);
        extra = std::max(0, extra - 1);
        if (vertical)
            b->SetBounds(0, pos, across, length);
        else
            b->SetBounds(pos, 0, length, across);
        pos += length;
    }
}

void TDBNavigator::UpdateHints()
{
    for (int i = 0; i < NavButtonCount; ++i) {
        const QString own = i < FHints->Count() ? FHints->Strings(i) : QString();
        FButtons[size_t(i)]->SetHint(own.isEmpty() ? DefaultNavHint(i) : own);
    }
}

void TDBNavigator::UpdateButtonStates()
{
    TDataSet* data = FDataLink ? FDataLink->DataSet() : nullptr;
    // Every state includes active, so a disabled navigator, a missing dataset or an inactive link
    // turns off all buttons.
    const bool active = Enabled() && FDataLink && FDataLink->Active() && data;
    const bool up = active && !data->Bof();
    const bool down = active && !data->Eof();
    const bool canModify = active && data->CanModify();
    const bool editing = active && FDataLink->Editing();
    // In TNavigateBtn order. Example: at Bof on a non-empty, modifiable dataset that is not
    // editing, First, Prior, Post and Cancel are off, and Next, Last, Insert, Delete, Edit and
    // Refresh are on.
    const bool states[NavButtonCount] = {
        up, up, down, down, canModify, canModify && !data->IsEmpty(), canModify && !editing,
        canModify && editing, canModify && editing, active,
        false, false};  // the platform's datasets keep no cached updates
    for (int i = 0; i < NavButtonCount; ++i)
        FButtons[size_t(i)]->SetEnabled(states[i]);
}

void TDBNavigator::ButtonClicked(TObject* Sender)
{
    // Senders that are not TNavButton are ignored.
    if (auto* button = DynamicAs<TNavButton>(Sender))
        BtnClick(TNavigateBtn(button->Index()));
}

void TDBNavigator::ButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    if (auto* button = DynamicAs<TNavButton>(Sender))
        FFocusedButton = button->Index();
    // The pressed button becomes the keyboard position. The bar takes focus only as a tab stop,
    // and the constructor turns that off.
    if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

void TDBNavigator::BtnClick(TNavigateBtn Index)
{
    TDataSet* data = FDataLink->DataSet();
    // With no dataset or an inactive link, neither BeforeAction nor the action runs, yet OnClick
    // still fires; both events are skipped at design time.
    if (data && FDataLink->Active()) {
        if (BeforeAction && !ComponentState().testFlag(csDesigning))
            BeforeAction(this, Index);
        switch (Index) {
        case nbFirst: data->First(); break;
        case nbPrior: data->Prior(); break;
        case nbNext: data->Next(); break;
        case nbLast: data->Last(); break;
        case nbInsert: data->Insert(); break;
        case nbEdit: data->Edit(); break;
        case nbPost: data->Post(); break;
        case nbCancel: data->Cancel(); break;
        case nbRefresh: data->Refresh(); break;
        case nbDelete:
            // Delete runs when confirmation is off or when the dialog returns anything but Cancel.
            if (!FConfirmDelete
                || MessageDlg(SDeleteRecordQuestion, mtConfirmation, TMsgDlgButtons(mbOK) | mbCancel, 0) != mrCancel)
                data->Delete();
            break;
        case nbApplyUpdates:
        case nbCancelUpdates: break;
        }
    }
    if (OnClick && !ComponentState().testFlag(csDesigning))
        OnClick(this, Index);
}

void TDBNavigator::KeyDown(Word& Key, TShiftState Shift)
{
    const bool vertical = FKind == dbnVertical;
    auto move = [&](int Step) {
        // Walks from the focused button toward Step to the next visible one; at either end the
        // position stays put, with no wrap.
        for (int i = FFocusedButton + Step; i >= 0 && i < NavButtonCount; i += Step)
            if (FButtons[size_t(i)]->Visible()) {
                FFocusedButton = i;
                Invalidate();
                return;
            }
    };
    // The arrow pair follows the bar's direction; the other pair goes on to the base class.
    if (Key == (vertical ? VK_DOWN : VK_RIGHT)) {
        move(1);
        Key = 0;
    } else if (Key == (vertical ? VK_UP : VK_LEFT)) {
        move(-1);
        Key = 0;
    } else if (Key == VK_SPACE) {
        // Space clicks the focused button through the same ButtonClicked path as the mouse. The
        // key is used up even when the button is hidden or disabled.
        TNavButton* b = FButtons[size_t(FFocusedButton)];
        if (b->Visible() && b->Enabled())
            b->Click();
        Key = 0;
    }
    // Only keys not handled above reach the panel.
    if (Key)
        TCustomPanel::KeyDown(Key, Shift);
}
