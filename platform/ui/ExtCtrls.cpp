// Panels, bevels, images, paint boxes, splitters and radio groups.
#include "platform/ui/ExtCtrls.h"

// ---- TCustomPanel ----

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
}

// Bevels and border change the client area (see AdjustClientRect), so the children are realigned
// before repainting.
void TCustomPanel::Changed()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) { FBevelInner = Value; Changed(); }
void TCustomPanel::SetBevelOuter(TBevelCut Value) { FBevelOuter = Value; Changed(); }
// Bevel width stays at least 1 and border width at least 0.
void TCustomPanel::SetBevelWidth(int Value) { FBevelWidth = std::max(1, Value); Changed(); }
void TCustomPanel::SetBorderWidth(int Value) { FBorderWidth = std::max(0, Value); Changed(); }
// Alignment and ShowCaption affect only painting, so no realign is done.
void TCustomPanel::SetAlignment(TAlignment Value) { FAlignment = Value; Invalidate(); }
void TCustomPanel::SetShowCaption(bool Value) { FShowCaption = Value; Invalidate(); }

void TCustomPanel::AdjustClientRect(TRect& Rect) const
{
    // The inset matches what PaintFrameAndCaption draws: the border plus one bevel width for each
    // bevel that isn't bvNone, bvSpace included. A border of 2, a bevel width of 1 and both bevels
    // raised give 4 pixels on each side.
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    InflateRect(Rect, -inset, -inset);
}

void TCustomPanel::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    PaintFrameAndCaption(Canvas());
}

// Draws the outer bevel, steps in by the border width, draws the inner bevel and puts the caption
// in the rectangle that remains.
void TCustomPanel::PaintFrameAndCaption(TCanvas* c)
{
    TRect r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        // bvSpace draws nothing but still uses up its width.
        if (cut == bvSpace) {
            InflateRect(r, -FBevelWidth, -FBevelWidth);
            return;
        }
        // Raised passes highlight then shadow to Frame3D; lowered passes them swapped.
        const bool raised = cut == bvRaised;
        Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
    };
    bevel(FBevelOuter);
    InflateRect(r, -FBorderWidth, -FBorderWidth);
    bevel(FBevelInner);
    if (FShowCaption && !Caption().isEmpty()) {
        c->Brush()->SetStyle(bsClear);
        c->Font()->Assign(Font());
        // The caption is one line, vertically centred and cut short with an ellipsis. taCenter and
        // any other alignment centre it.
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        flags |= FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
        DrawText(c, Caption(), r, flags);
    }
}

// ---- TBevel ----

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) { FShape = Value; Invalidate(); }
void TBevel::SetStyle(TBevelStyle Value) { FStyle = Value; Invalidate(); }

void TBevel::Paint()
{
    TCanvas* c = Canvas();
    // bsLowered puts the shadow colour first; every other style starts with the highlight.
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox: {
        TRect r = ClientRect();
        Frame3D(c, r, first, second, 1);
        break;
    }
    case bsFrame: {
        // Two offset frames give the etched look.
        TRect outer = Rect(0, 0, w - 1, h - 1), inner = Rect(1, 1, w, h);
        Frame3D(c, inner, second, second, 1);
        Frame3D(c, outer, first, first, 1);
        break;
    }
    // Each line shape is two adjacent one-pixel lines, the first colour on the top or left one.
    case bsTopLine: line(first, 0, 0, w, 0); line(second, 0, 1, w, 1); break;
    case bsBottomLine: line(first, 0, h - 2, w, h - 2); line(second, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(first, 0, 0, 0, h); line(second, 1, 0, 1, h); break;
    case bsRightLine: line(first, w - 2, 0, w - 2, h); line(second, w - 1, 0, w - 1, h); break;
    default: break;
    }
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture)
{
    SetBounds(0, 0, 105, 105);
    // The image owns FPicture, deletes it in the destructor and hears of every change through its
    // OnChange.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage()
{
    delete FPicture;
}

void TImage::PictureChanged()
{
    // AutoSize takes the picture's size only when it has one; an empty picture leaves the bounds
    // as they are.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

void TImage::SetStretch(bool Value) { FStretch = Value; Invalidate(); }
void TImage::SetCenter(bool Value) { FCenter = Value; Invalidate(); }
void TImage::SetProportional(bool Value) { FProportional = Value; Invalidate(); }
// Calls PictureChanged so that switching AutoSize on resizes at once.
void TImage::SetAutoSize(bool Value) { FAutoSize = Value; PictureChanged(); }

// An empty picture gives an empty rectangle. Stretch fills the client area. Proportional alone
// only shrinks a picture larger than the client, while with Stretch it also enlarges it, keeping
// the ratio.
TRect TImage::DestRect() const
{
    int w = FPicture->Width(), h = FPicture->Height();
    const int cw = Width(), ch = Height();
    if (w <= 0 || h <= 0)
        return TRect();
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // The products are 64-bit so large sizes can't overflow. For a 200x100 picture in a
        // 100x100 client, 100*100 is not above 100*200, so the picture becomes 100 wide and
        // 100*100/200 = 50 high.
        if (FProportional) {
            // Keep the aspect ratio inside the client area.
            if (int64_t(cw) * h > int64_t(ch) * w) {
                w = int(int64_t(ch) * w / h);
                h = ch;
            } else {
                h = int(int64_t(cw) * h / w);
                w = cw;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    // Without Center the picture starts at the top-left corner. The 100x50 result above gets y =
    // (100-50)/2 = 25, and a picture larger than the client gets negative offsets.
    if (FCenter) {
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return Bounds(x, y, w, h);
}

void TImage::Paint()
{
    if (FPicture->Graphic())
        Canvas()->StretchDraw(DestRect(), FPicture->Graphic());
}

// ---- TPaintBox ----

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
}

// Only prepares the canvas with the control's font and colour; everything drawn comes from
// OnPaint.
void TPaintBox::Paint()
{
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint)
        OnPaint(this);
}

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
    SetParentColor(true);
}

void TSplitter::SetBeveled(bool Value)
{
    FBeveled = Value;
    Invalidate();
}

void TSplitter::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (FBeveled) {
        // Across the splitter the frame is pulled in one pixel; along it, the frame extends two
        // pixels past each end.
        if (Align() == alLeft || Align() == alRight)
            InflateRect(r, -1, 2);
        else
            InflateRect(r, 2, -1);
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    }
}

// Returns the first visible control, in the parent's order, that has the same alignment and whose
// edge meets the splitter's edge exactly. An unparented, unaligned or client-aligned splitter has
// none.
TControl* TSplitter::FindControl() const
{
    if (!Parent() || Align() == alNone || Align() == alClient)
        return nullptr;
    // The control whose edge touches the splitter on the aligned side.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align())
            continue;
        switch (Align()) {
        case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
        case alRight: if (c->Left() == Left() + Width()) return c; break;
        case alTop: if (c->Top() + c->Height() == Top()) return c; break;
        case alBottom: if (c->Top() == Top() + Height()) return c; break;
        default: break;
        }
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    FControl = FindControl();
    // The press point is kept in screen coordinates, so the drag is measured from a fixed point
    // even while the splitter itself moves.
    FDownPos = ClientToScreen(TPoint(X, Y));
    // FStartSize is the neighbour's width for a left or right splitter and its height otherwise.
    // With no neighbour the drag does nothing.
    if (FControl)
        FStartSize = Align() == alLeft || Align() == alRight ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    // Resizes only during a left-button drag that found a neighbour at MouseDown.
    if (!FControl || !Shift.testFlag(ssLeft))
        return;
    const TPoint p = ClientToScreen(TPoint(X, Y));
    int delta = 0;
    // Delta is positive when the drag makes the neighbour bigger: rightwards or downwards for left
    // and top splitters, the other way for right and bottom ones.
    switch (Align()) {
    case alLeft: delta = p.X - FDownPos.X; break;
    case alRight: delta = FDownPos.X - p.X; break;
    case alTop: delta = p.Y - FDownPos.Y; break;
    case alBottom: delta = FDownPos.Y - p.Y; break;
    default: break;
    }
    // The room left for the client-aligned control bounds the size too.
    const bool horizontal = Align() == alLeft || Align() == alRight;
    const int room = horizontal ? Parent()->ClientWidth() - FMinSize : Parent()->ClientHeight() - FMinSize;
    // Take a parent 400 wide, FMinSize 30 and a start width of 100: a drag of 350 to the right
    // gives clamp(450, 30, 370) = 370. The max keeps the upper bound at least FMinSize when the
    // parent is smaller than twice FMinSize.
    const int size = std::clamp(FStartSize + delta, FMinSize, std::max(FMinSize, room));
    if (horizontal)
        FControl->SetWidth(size);
    else
        FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Clearing FControl ends the drag. OnMoved fires only for a left-button release after a drag
    // that had a neighbour.
    if (FControl && Button == mbLeft) {
        FControl = nullptr;
        if (OnMoved)
            OnMoved(this);
    }
}

// ---- TCustomRadioGroup ----

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(new TStringList)
{
    // The group owns FItems, and every change to the list rebuilds the buttons.
    FItems->OnChange = [this](TObject*) { UpdateButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Detached before the delete so the list can't call back into this group while it is
    // destroyed.
    FItems->OnChange = nullptr;
    delete FItems;
}

void TCustomRadioGroup::UpdateButtons()
{
    // FUpdating makes the buttons' OnClick ignore clicks raised while they are rebuilt and
    // checked, leaving FItemIndex and Click untouched.
    FUpdating = true;
    // Surplus buttons are freed from the end, so each remaining button's captured index still
    // equals its position.
    while (int(FButtons.size()) > FItems->Count()) {
        FButtons.back()->Free();
        FButtons.pop_back();
    }
    while (int(FButtons.size()) < FItems->Count()) {
        // The buttons belong to the group (not to the form), as on the platform.
        auto* button = new TRadioButton(nullptr);
        const int index = int(FButtons.size());
        // The index is captured by value, so each button reports its own position.
        button->OnClick = [this, index](TObject*) {
            if (FUpdating)
                return;
            FItemIndex = index;
            Click();
        };
        button->SetParent(this);
        FButtons.push_back(button);
    }
    for (int i = 0; i < FItems->Count(); ++i) {
        FButtons[size_t(i)]->SetCaption(FItems->Strings(i));
        FButtons[size_t(i)]->SetChecked(i == FItemIndex);
    }
    // An index past the shortened list becomes -1; the loop above checked no button for it.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    FUpdating = false;
    ArrangeButtons();
}

// Lays the buttons out column by column inside the client area. Five buttons in 2 columns make 3
// rows, so button 3 goes to column 1, row 0. Each button starts 6 pixels into its column, is 8
// pixels narrower than the column and is at most 20 high.
void TCustomRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    const int columns = std::max(1, FColumns);
    const int rows = (int(FButtons.size()) + columns - 1) / columns;
    const int width = r.Width() / columns;
    const int height = std::max(1, r.Height() / std::max(1, rows));
    for (size_t i = 0; i < FButtons.size(); ++i) {
        const int col = int(i) / rows, row = int(i) % rows;
        FButtons[i]->SetBounds(r.Left + 6 + col * width, r.Top + row * height, width - 8, std::min(height, 20));
    }
}

void TCustomRadioGroup::SetItemIndex(int Value)
{
    // Any value outside -1..Count-1 means no selection.
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    // Checking the buttons under FUpdating keeps their OnClick from calling Click for a change
    // made in code.
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetChecked(int(i) == Value);
    FUpdating = false;
}

void TCustomRadioGroup::SetColumns(int Value)
{
    // Columns are kept between 1 and 16.
    FColumns = std::clamp(Value, 1, 16);
    ArrangeButtons();
}

TRadioButton* TCustomRadioGroup::Buttons(int Index) const
{
    // A bad index throws EListError rather than returning null.
    if (Index < 0 || Index >= int(FButtons.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FButtons[size_t(Index)];
}

void TCustomRadioGroup::Resize()
{
    // The layout depends on the client area, so it is redone after every resize.
    TCustomGroupBox::Resize();
    ArrangeButtons();
}
