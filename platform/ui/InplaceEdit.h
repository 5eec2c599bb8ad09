#pragma once
// TInplaceEdit: the masked edit a TCustomGrid places over its current cell.
//
// It is a child window of the grid, shown, moved and hidden by the grid
// alone. Its text, mask and length limit come from the grid
// (GetEditText / GetEditMask / GetEditLimit) and every change goes back at
// once (SetEditText). Keys that navigate the grid (Up, Down, Page Up, Page
// Down, Tab, Enter, Escape, and Left / Right / Home / End at the ends of the
// text) are handed to the grid; typed characters pass CanEditAcceptKey and
// CanEditModify first.

#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"


class TInplaceEdit : public TCustomMaskEdit
{
    Q_GADGET PM_OBJECT
public:
    explicit TInplaceEdit(TComponent* AOwner = nullptr);

    TCustomGrid* Grid() const { return FGrid; }
    // Parent and owner of the edit's window.
    void SetGrid(TCustomGrid* Value);

    // Shows the edit over a cell rectangle (hides it when that is empty).
    virtual void Move(const TRect& Loc);
    // Hides the edit without moving the focus elsewhere than the grid.
    virtual void Hide();
    // Moves a visible edit to a new cell rectangle.
    virtual void UpdateLoc(const TRect& Loc);
    // Whether the edit already covers Rect.
    virtual bool PosEqual(const TRect& Rect) const;
    // Reads text, mask and limit of the grid's current cell.
    virtual void UpdateContents();
    // Runs after the bounds changed; lays the text out again.
    virtual void BoundsChanged();
    // Whether typing may change the text.
    virtual bool EditCanModify();
    void Deselect();
    // Types a character over the selection, as a key press would: the
    // grid's CanEditAcceptKey, the edit's limit and mask apply.
    void TypeChar(QChar Ch);
    // Puts back a text without reporting it to the grid as typed.
    void Restore(const QString& Text);
    bool Visible() const;

    unsigned DialogCode() const override;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos) override;
    void Change() override;

private:
    // Hands a key to the grid's navigation.
    void SendToGrid(Word& Key, TShiftState Shift);
    bool CaretAtStart() const;
    bool CaretAtEnd() const;

    TCustomGrid* FGrid = nullptr;
    TRect FCellRect;
    bool FFilling = false;  // the text is being set by the grid, not typed
};
