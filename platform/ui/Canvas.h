#pragma once
// TCanvas: the platform's drawing surface over a QPainter.
//
// A canvas draws only while a painter is attached: a control's canvas during
// one paint, a bitmap's canvas whenever it is used. Text metrics work at any
// time from the font alone, so a control can measure outside painting.
// Coordinates follow the platform: a rectangle's right and bottom edges lie
// outside it, and a line stops one pixel short of its end point.
//
// Font, Pen and Brush are read when drawing: changing them between calls is
// cheap (the painter is updated lazily). System colours resolve through the
// canvas's palette (the control's, set when the paint starts).
//
// The window system's drawing calls the Parts name (DrawText with its DT_
// flags, DrawEdge, DrawFrameControl, DrawFocusRect, gradient fills) are free
// functions over a canvas, with the platform's flag values.

#include "platform/ui/Graphics.h"

#include <QPalette>
#include <QRegion>
#include <initializer_list>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

class TCanvas : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TCanvas();
    ~TCanvas() override;

    TFont* Font() const { return FFont; }
    TPen* Pen() const { return FPen; }
    TBrush* Brush() const { return FBrush; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

    // ---- the painting session ----
    // Starts drawing on a device (the canvas owns that painter until End).
    void Begin(QPaintDevice* Device);
    // Draws through a painter someone else opened (not owned).
    void Attach(QPainter* Painter);
    // Ends an owned painter or detaches a borrowed one.
    void End();
    // True while a painter is attached (drawing calls have an effect).
    bool HandleAllocated() const { return FPainter != nullptr; }
    QPainter* Painter() const { return FPainter; }
    // The palette system colours resolve through.
    void SetPalette(const QPalette& Palette) { FPalette = Palette; FPenDirty = FBrushDirty = FFontDirty = true; }
    const QPalette& Palette() const { return FPalette; }
    QColor ToQColor(TColor Color) const;

    // ---- shapes ----
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& Value) { FPenPos = Value; }
    void MoveTo(int X, int Y) { FPenPos = TPoint(X, Y); }
    void LineTo(int X, int Y);
    void FillRect(const TRect& Rect);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& Rect);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Color);

    // ---- text ----
    // Text with its top-left at X, Y; a solid brush fills behind it. The pen
    // position moves to the end of the text.
    void TextOut(int X, int Y, const QString& Text);
    // Text at X, Y clipped to Rect, which a solid brush fills first.
    void TextRect(const TRect& Rect, int X, int Y, const QString& Text);
    TSize TextExtent(const QString& Text) const;
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;

    // ---- clipping ----
    // The current clip rectangle (the whole device when not clipped).
    TRect ClipRect() const;
    void IntersectClipRect(const TRect& Rect);
    void ExcludeClipRect(const TRect& Rect);
    void SetClipRegion(const QRegion& Region);
    QRegion ClipRegion() const;
    void ResetClip();

    // ---- images ----
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    void DrawImage(const TRect& Rect, const QImage& Image);
    // Copies a rectangle of another canvas that draws on an image (a bitmap's).
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // The pixels this canvas draws on, when it draws on an image.
    QImage* DeviceImage() const;

    void DrawFocusRect(const TRect& Rect);
    // Re-applies font, pen and brush to the painter.
    void Refresh();
    // The platform's locking is for threads; drawing here is single-threaded.
    void Lock() {}
    void Unlock() {}

    // Attaches a painter when the canvas can make one itself (a bitmap's
    // canvas); true when drawing has an effect. Called by every drawing call.
    bool RequireHandle();
    // Applied before a drawing call; public for the free drawing functions.
    void RequirePen();
    void RequireBrush();
    void RequireFont();

protected:
    // Makes a painter on demand; the default has none to make.
    virtual void CreateHandle() {}

private:
    TFont* FFont;
    TPen* FPen;
    TBrush* FBrush;
    QPainter* FPainter = nullptr;
    bool FOwnsPainter = false;
    QPalette FPalette;
    TPoint FPenPos;
    bool FPenDirty = true;
    bool FBrushDirty = true;
    bool FFontDirty = true;
};

// ---- draw-text flags ----
inline constexpr unsigned DT_TOP = 0x0;
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_EXPANDTABS = 0x40;
inline constexpr unsigned DT_TABSTOP = 0x80;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x200;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;
inline constexpr unsigned DT_INTERNAL = 0x1000;
inline constexpr unsigned DT_EDITCONTROL = 0x2000;
inline constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;
inline constexpr unsigned DT_MODIFYSTRING = 0x10000;
inline constexpr unsigned DT_RTLREADING = 0x20000;
inline constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;
inline constexpr unsigned DT_NOFULLWIDTHCHARBREAK = 0x80000;
inline constexpr unsigned DT_HIDEPREFIX = 0x100000;
inline constexpr unsigned DT_PREFIXONLY = 0x200000;

// Draws Text in Rect with the canvas's font, by the DT_ flags: horizontal
// alignment; vertical centring and bottom alignment of a single line; word
// breaking at spaces (a word wider than the rectangle is not split); explicit
// line breaks unless DT_SINGLELINE; "..." ending a line that does not fit
// with DT_END_ELLIPSIS (and DT_WORD_ELLIPSIS); "&" marking a shortcut unless
// DT_NOPREFIX ("&&" is a literal "&"); clipping to Rect unless DT_NOCLIP;
// right-to-left reading. With DT_CALCRECT nothing is drawn and Rect's right
// and bottom are set to what the text needs. Returns the height of the text.
int DrawText(TCanvas* Canvas, const QString& Text, TRect& Rect, unsigned Format);

// ---- 3-D edges ----
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned BDR_OUTER = 0x3;
inline constexpr unsigned BDR_INNER = 0xC;
inline constexpr unsigned BDR_RAISED = 0x5;
inline constexpr unsigned BDR_SUNKEN = 0xA;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr unsigned BF_LEFT = 0x1;
inline constexpr unsigned BF_TOP = 0x2;
inline constexpr unsigned BF_RIGHT = 0x4;
inline constexpr unsigned BF_BOTTOM = 0x8;
inline constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr unsigned BF_MIDDLE = 0x800;
inline constexpr unsigned BF_SOFT = 0x1000;
inline constexpr unsigned BF_ADJUST = 0x2000;
inline constexpr unsigned BF_FLAT = 0x4000;
inline constexpr unsigned BF_MONO = 0x8000;

// Draws up to two one-pixel borders (outer, inner) on the sides named by
// Flags in the palette's 3-D colours; BF_MIDDLE fills the inside with the
// button face; BF_ADJUST shrinks Rect by the borders drawn.
bool DrawEdge(TCanvas* Canvas, TRect& Rect, unsigned Edge, unsigned Flags);
// Frames Rect Width times, top-left in TopColor and bottom-right in
// BottomColor, shrinking Rect by one each time.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// ---- frame controls (through the application's QStyle) ----
inline constexpr unsigned DFC_CAPTION = 1;
inline constexpr unsigned DFC_MENU = 2;
inline constexpr unsigned DFC_SCROLL = 3;
inline constexpr unsigned DFC_BUTTON = 4;
inline constexpr unsigned DFCS_BUTTONCHECK = 0x0;
inline constexpr unsigned DFCS_BUTTONRADIO = 0x4;
inline constexpr unsigned DFCS_BUTTON3STATE = 0x8;
inline constexpr unsigned DFCS_BUTTONPUSH = 0x10;
inline constexpr unsigned DFCS_SCROLLUP = 0x0;
inline constexpr unsigned DFCS_SCROLLDOWN = 0x1;
inline constexpr unsigned DFCS_SCROLLLEFT = 0x2;
inline constexpr unsigned DFCS_SCROLLRIGHT = 0x3;
inline constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x5;
inline constexpr unsigned DFCS_INACTIVE = 0x100;
inline constexpr unsigned DFCS_PUSHED = 0x200;
inline constexpr unsigned DFCS_CHECKED = 0x400;
inline constexpr unsigned DFCS_TRANSPARENT = 0x800;
inline constexpr unsigned DFCS_HOT = 0x1000;
inline constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
inline constexpr unsigned DFCS_FLAT = 0x4000;
inline constexpr unsigned DFCS_MONO = 0x8000;

// Check boxes (DFCS_BUTTON3STATE with DFCS_CHECKED: the grayed state), radio
// buttons, push buttons and scroll and combo arrows.
bool DrawFrameControl(TCanvas* Canvas, const TRect& Rect, unsigned Type, unsigned State);
void DrawFocusRect(TCanvas* Canvas, const TRect& Rect);

// ---- gradients ----
enum TGradientDirection { gdHorizontal, gdVertical };
// Fills Rect blending from StartColor to EndColor, left to right or top to bottom.
void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& Rect,
                        TGradientDirection Direction);
