#pragma once
// Unit Buttons: buttons with glyphs, and speed buttons.

#include "platform/ui/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// What a speed button shows: up, disabled, pressed, or down in its group.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// A push button with a glyph. A kind other than bkCustom sets the caption
// and modal result the platform gives it (bkOK: "OK", mrOk, default...).
class TBitBtn : public TButton
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TBitBtn(TComponent* AOwner = nullptr);
    ~TBitBtn() override;
    TBitmap* Glyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    // Glyph holds this many images side by side (up, disabled, down, ...).
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);

protected:
    void CreateWnd() override;

private:
    void UpdateGlyph();
    TBitmap* FGlyph;
    int FNumGlyphs = 1;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
};

// A flat tool button without a window: it never takes the focus. Buttons
// with the same GroupIndex (non-zero) in one parent stay down one at a time.
class TSpeedButton : public TGraphicControl
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TSpeedButton(TComponent* AOwner = nullptr);
    ~TSpeedButton() override;
    TBitmap* Glyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Distance of the glyph from the edge it stands at; -1 centres glyph and caption.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // Gap between glyph and caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // A transparent flat button leaves its parent's background where it draws no frame.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The mouse is over the button (flat buttons show a frame then).
    bool MouseInControl() const { return FMouseInControl; }
    // What Paint shows now.
    TButtonState State() const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMTextChanged() override { Invalidate(); }
    // The left button went down on the button and the mouse is still over it.
    bool Pressed() const { return FPressed; }

private:
    TBitmap* FGlyph;
    int FNumGlyphs = 1;
    int FMargin = -1;
    int FSpacing = 4;
    bool FTransparent = false;
    bool FFlat = false;
    bool FDown = false;
    bool FPressed = false;
    bool FMouseInControl = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
};

// Draws a glyph strip's image for the state (0 up, 1 disabled, 2 down) and a
// caption inside Rect, as the buttons do; a missing disabled image is greyed.
// Margin -1 centres glyph and caption together; Spacing is the gap between them.
void DrawButtonFace(TCanvas* Canvas, const TRect& Rect, TBitmap* Glyph, int NumGlyphs, const QString& Caption,
                    TButtonLayout Layout, bool Enabled, bool Down, int Margin = -1, int Spacing = 4);
