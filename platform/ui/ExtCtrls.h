/*
 * Declares painted controls and a radio group. Most properties are a getter and setter over one
 * private field, with the default value in the field's initialiser. TPanel and TRadioGroup only
 * pass their owner on to TCustomPanel and TCustomRadioGroup, which carry all the behaviour. TImage
 * keeps one TPicture object, and SetPicture hands new content to it through Assign. TSplitter
 * overrides MouseDown, MouseMove and MouseUp itself, and keeps a control pointer, a press point
 * and a start size between those calls.
 */
#pragma once
// Unit ExtCtrls: panels, bevels, images, splitters, paint boxes and radio
// groups. All but the radio group paint themselves through the canvas.

#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timers.h"

class TCustomPanel : public TCustomControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomPanel(TComponent* AOwner = nullptr);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);

protected:
    void Paint() override;
    // The bevels, border and caption, over a background already painted.
    void PaintFrameAndCaption(TCanvas* Canvas);
    // A caption change only repaints; the panel's size and layout stay as they are.
    void CMTextChanged() override { Invalidate(); }
    // Children align inside the border and bevels.
    void AdjustClientRect(TRect& Rect) const override;

private:
    void Changed();
    // Default look: a raised outer bevel one pixel wide, no inner bevel, no border, and a centred,
    // visible caption.
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
    bool FShowCaption = true;
};

class TPanel : public TCustomPanel
{
    Q_GADGET PM_OBJECT
public:
    // Adds nothing to TCustomPanel except forwarding the owner.
    Q_INVOKABLE explicit TPanel(TComponent* AOwner = nullptr) : TCustomPanel(AOwner) {}
};

class TBevel : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TBevel(TComponent* AOwner = nullptr);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    // A new bevel is a lowered box.
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

class TImage : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TImage(TComponent* AOwner = nullptr);
    ~TImage() override;
    TPicture* Picture() const { return FPicture; }
    // The picture object held in FPicture is kept; Value's content goes to it through Assign, so
    // the pointer returned by Picture() stays the same.
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Where the picture is drawn, in client coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();
    // The only pointer to the picture; SetPicture never reassigns it.
    TPicture* FPicture;
    // All four layout flags start off.
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FAutoSize = false;
};

// A control to paint on in OnPaint.
class TPaintBox : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPaintBox(TComponent* AOwner = nullptr);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// Dragged with the mouse, it resizes the control aligned before it.
class TSplitter : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSplitter(TComponent* AOwner = nullptr);
    int MinSize() const { return FMinSize; }
    // Clamped so the minimum size is at least 1: for example, 0 or -5 is stored as 1.
    void SetMinSize(int Value) { FMinSize = std::max(1, Value); }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    // Stored as given, with no repaint.
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The control this splitter resizes: the nearest one aligned to the same
    // side, just before it.
    TControl* FindControl() const;
    // Null until set; FindControl is the lookup that supplies a target control.
    TControl* FControl = nullptr;
    TPoint FDownPos;
    int FStartSize = 0;
    // A default minimum of 30 and live updating (rsUpdate) while dragging.
    int FMinSize = 30;
    bool FBeveled = false;
    TResizeStyle FResizeStyle = rsUpdate;
};

// A group box of radio buttons, one per item.
class TCustomRadioGroup : public TCustomGroupBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TCustomRadioGroup(TComponent* AOwner = nullptr);
    ~TCustomRadioGroup() override;
    TStrings* Items() const { return FItems; }
    // Like TImage::SetPicture, this hands Value to Assign on the list the group already owns, so
    // Items() keeps returning the same list.
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The radio button of item Index.
    TRadioButton* Buttons(int Index) const;

protected:
    void Resize() override;

private:
    void UpdateButtons();
    void ArrangeButtons();
    TStringList* FItems;
    std::vector<TRadioButton*> FButtons;
    // -1 is the starting value, an index that no item has.
    int FItemIndex = -1;
    int FColumns = 1;
    // Starts false.
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup
{
    Q_GADGET PM_OBJECT
public:
    // Adds nothing to TCustomRadioGroup except forwarding the owner.
    Q_INVOKABLE explicit TRadioGroup(TComponent* AOwner = nullptr) : TCustomRadioGroup(AOwner) {}
};
