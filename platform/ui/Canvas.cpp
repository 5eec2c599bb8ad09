// TCanvas over QPainter, and the window system's drawing calls.
//
// Pixel rules kept from the platform: shapes cover [Left, Right) x [Top,
// Bottom); a line omits its last point; a solid brush fills behind text, a
// clear brush leaves the background. Painters are set up lazily: font, pen
// and brush changes only mark the canvas dirty.
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

// The canvas owns its font, pen and brush. Their changes only set dirty flags, and RequireFont,
// RequirePen and RequireBrush push them to the painter at the next draw.
TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush)
{
    FFont->OnChange = [this](TObject*) { FFontDirty = true; };
    FPen->OnChange = [this](TObject*) { FPenDirty = true; };
    FBrush->OnChange = [this](TObject*) { FBrushDirty = true; };
    // System colours are resolved against FPalette. It is copied from the application only when an
    // application object exists.
    if (QGuiApplication::instance())
        FPalette = QApplication::palette();
}

TCanvas::~TCanvas()
{
    // An owned painter is ended and deleted. An attached painter is only forgotten.
    End();
    delete FFont;
    delete FPen;
    delete FBrush;
}

void TCanvas::Begin(QPaintDevice* Device)
{
    // Any previous owned painter is finished first. If begin fails, FPainter stays null and every
    // drawing call returns early through RequireHandle.
    End();
    auto* painter = new QPainter;
    if (!painter->begin(Device)) {
        delete painter;
        return;
    }
    FPainter = painter;
    FOwnsPainter = true;
    // A fresh painter has default state, so pen, brush and font must all be reapplied before the
    // next draw.
    FPenDirty = FBrushDirty = FFontDirty = true;
}

void TCanvas::Attach(QPainter* Painter)
{
    End();
    FPainter = Painter;
    // The caller keeps ownership of an attached painter. End and the destructor never end or
    // delete it.
    FOwnsPainter = false;
    FPenDirty = FBrushDirty = FFontDirty = true;
}

void TCanvas::End()
{
    if (FPainter && FOwnsPainter) {
        FPainter->end();
        delete FPainter;
    }
    FPainter = nullptr;
    FOwnsPainter = false;
}

bool TCanvas::RequireHandle()
{
    // Gives CreateHandle a chance to supply a painter, and reports whether one now exists.
    if (!FPainter)
        CreateHandle();
    return FPainter != nullptr;
}

QColor TCanvas::ToQColor(TColor Color) const
{
    return ColorToQColor(Color, &FPalette);
}

void TCanvas::RequirePen()
{
    // A flag is cleared only when its tool is actually applied, so changes made while there is no
    // painter take effect once one exists.
    if (!FPenDirty || !FPainter)
        return;
    FPenDirty = false;
    if (FPen->Style() == psClear) {
        FPainter->setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(FPen->Color()));
        // A width of 0 or below is drawn as 1.
        pen.setWidth(std::max(1, FPen->Width()));
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (FPen->Style()) {
        case psDash: pen.setStyle(Qt::DashLine); break;
        // The dot style is a 1-on, 1-off dash pattern. Qt measures it in pen widths, so a 3-pixel
        // pen gives 3-pixel dots.
        case psDot: pen.setDashPattern({1, 1}); break;
        case psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
        FPainter->setPen(pen);
    }
    // The pen mode becomes the painter's composition mode. pmXor and pmNotXor map to the same
    // raster operation.
    switch (FPen->Mode()) {
    case pmXor: case pmNotXor:
        FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case pmNot:
        FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    default:
        // Every other mode sets normal blending, so an earlier XOR mode does not linger.
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
}

void TCanvas::RequireBrush()
{
    if (!FBrushDirty || !FPainter)
        return;
    FBrushDirty = false;
    const QColor color = ToQColor(FBrush->Color());
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (FBrush->Style()) {
    case bsClear: style = Qt::NoBrush; break;
    case bsHorizontal: style = Qt::HorPattern; break;
    case bsVertical: style = Qt::VerPattern; break;
    case bsFDiagonal: style = Qt::BDiagPattern; break;
    case bsBDiagonal: style = Qt::FDiagPattern; break;
    case bsCross: style = Qt::CrossPattern; break;
    case bsDiagCross: style = Qt::DiagCrossPattern; break;
    default: break;
    }
    // A non-empty brush bitmap tiles as the brush and overrides both colour and hatch style.
    if (FBrush->Bitmap() && !FBrush->Bitmap()->Empty())
        FPainter->setBrush(QBrush(FBrush->Bitmap()->ToImage()));
    else
        FPainter->setBrush(QBrush(color, style));
}

void TCanvas::RequireFont()
{
    if (!FFontDirty || !FPainter)
        return;
    FFontDirty = false;
    FPainter->setFont(FFont->ToQFont());
}

void TCanvas::Refresh()
{
    // Marks all three tools stale, so they are reapplied after code that set painter state
    // directly.
    FPenDirty = FBrushDirty = FFontDirty = true;
}

// ---- shapes ----

void TCanvas::LineTo(int X, int Y)
{
    // The pen position moves even when nothing can be drawn: no painter, a clear pen or a
    // zero-length line.
    const TPoint from = FPenPos;
    FPenPos = TPoint(X, Y);
    if (!RequireHandle() || FPen->Style() == psClear)
        return;
    RequirePen();
    const int dx = X - from.X, dy = Y - from.Y;
    if (dx == 0 && dy == 0)
        return;
    // Worked example for a one-pixel horizontal line: (2,5) to (6,5) fills x 2..5, and (6,5) to
    // (2,5) fills x 3..6. The start pixel is drawn and the end pixel is left out, like the other
    // diagonal rule.
    if (FPen->Width() <= 1 && (dx == 0 || dy == 0)) {
        // Axis-aligned: exactly the pixels from the start up to the end.
        const QRect pixels = dx == 0 ? QRect(from.X, std::min(from.Y, Y + 1), 1, std::abs(dy))
                                     : QRect(std::min(from.X, X + 1), from.Y, std::abs(dx), 1);
        // The fill uses the pen colour that RequirePen just set. Dash style is not applied on this
        // path.
        FPainter->fillRect(pixels, FPainter->pen().color());
        return;
    }
    // The last pixel drawn is one step short of the end along the major axis.
    QPoint last(X, Y);
    // Worked example: for (0,0) to (10,4), x is the major axis, so last is (9, qRound(4 - 0.4)) =
    // (9,4).
    if (std::abs(dx) >= std::abs(dy))
        last = QPoint(X - (dx > 0 ? 1 : -1), qRound(Y - double(dy) / std::abs(dx)));
    else
        last = QPoint(qRound(X - double(dx) / std::abs(dy)), Y - (dy > 0 ? 1 : -1));
    FPainter->drawLine(from.ToQPoint(), last);
}

void TCanvas::FillRect(const TRect& Rect)
{
    // Nothing is filled for an empty rectangle or a clear brush.
    if (Rect.IsEmpty() || FBrush->Style() == bsClear || !RequireHandle())
        return;
    RequireBrush();
    // Filling with the painter's brush keeps any hatch pattern or bitmap.
    FPainter->fillRect(Rect.ToQRect(), FPainter->brush());
}

void TCanvas::FrameRect(const TRect& Rect)
{
    if (Rect.IsEmpty() || !RequireHandle())
        return;
    // The frame uses the brush colour, not the pen. It is one pixel wide along the four edges of
    // the converted rectangle.
    const QColor color = ToQColor(FBrush->Color());
    const QRect r = Rect.ToQRect();
    FPainter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    FPainter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    FPainter->fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    FPainter->fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // Reversed or zero-size corners draw nothing. They are not normalised.
    if (X2 <= X1 || Y2 <= Y1 || !RequireHandle())
        return;
    RequirePen();
    RequireBrush();
    // Worked example without a pen: (0,0,10,10) fills a 9x9 block.
    if (FPen->Style() == psClear) {
        // Without a pen the platform fills one pixel less on the right and bottom.
        if (FBrush->Style() != bsClear)
            FPainter->fillRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), FPainter->brush());
        return;
    }
    const int w = FPen->Width() > 1 ? FPen->Width() : 1;
    // For a thin pen, the full area is filled and then outlined on its outermost pixels. With
    // (0,0,10,10), the outline runs on rows and columns 0 and 9.
    if (w == 1) {
        if (FBrush->Style() != bsClear)
            FPainter->fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), FPainter->brush());
        // save and restore undo the temporary NoBrush, so the canvas's record of the applied brush
        // stays true.
        FPainter->save();
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
        FPainter->restore();
    } else {
        // A thick pen strokes an inset rectangle so the stroke stays inside. For example, w = 4 on
        // (0,0,20,20) strokes a 16x16 rectangle at (2,2), which covers 0..20.
        FPainter->drawRect(QRectF(X1 + w / 2.0, Y1 + w / 2.0, X2 - X1 - w, Y2 - Y1 - w));
    }
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    if (X2 <= X1 || Y2 <= Y1 || !RequireHandle())
        return;
    RequirePen();
    RequireBrush();
    FPainter->save();
    // Antialiasing is off for pixel-exact corners. X3 and Y3 are the corner ellipse's size, halved
    // here into radii.
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->drawRoundedRect(QRectF(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), X3 / 2.0, Y3 / 2.0);
    FPainter->restore();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    if (X2 <= X1 || Y2 <= Y1 || !RequireHandle())
        return;
    RequirePen();
    RequireBrush();
    // The ellipse uses the same one-pixel-smaller box as the outlines above, so it stays inside
    // [X1,X2) x [Y1,Y2).
    FPainter->drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

namespace {
QPolygon ToPolygon(const std::vector<TPoint>& Points)
{
    QPolygon polygon;
    polygon.reserve(qsizetype(Points.size()));
    for (const TPoint& p : Points)
        polygon << p.ToQPoint();
    return polygon;
}
}  // namespace

void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
    if (Points.empty() || !RequireHandle())
        return;
    RequirePen();
    RequireBrush();
    // The polygon is closed and filled with the brush. The pen position is unchanged.
    FPainter->drawPolygon(ToPolygon(Points));
}

void TCanvas::Polyline(const std::vector<TPoint>& Points)
{
    if (Points.size() < 2 || !RequireHandle())
        return;
    RequirePen();
    FPainter->drawPolyline(ToPolygon(Points));
    // The pen position ends at the last point, as if the points had been joined with LineTo.
    FPenPos = Points.back();
}

TColor TCanvas::Pixels(int X, int Y) const
{
    // Pixels can be read only when the painter draws on a QImage. For any other device, or a point
    // outside the image, clNone is returned.
    QImage* image = DeviceImage();
    if (!image || !image->valid(X, Y))
        return clNone;
    return QColorToColor(image->pixelColor(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color)
{
    if (!RequireHandle())
        return;
    // A single pixel is set in the given colour, ignoring the pen and brush.
    FPainter->fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
}

// ---- text ----

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    // The pen position advances past the text even when no painter exists.
    const TSize size = TextExtent(Text);
    FPenPos = TPoint(X + size.cx, Y);
    if (!RequireHandle())
        return;
    RequireFont();
    // An opaque brush fills the text's cell in plain brush colour, ignoring any hatch.
    if (FBrush->Style() != bsClear)
        FPainter->fillRect(QRect(X, Y, size.cx, size.cy), ToQColor(FBrush->Color()));
    // Text is drawn with a pen of the font colour. FPenDirty makes the next shape restore the real
    // pen.
    FPainter->setPen(ToQColor(FFont->Color()));
    FPenDirty = true;
    const QFontMetrics metrics(FFont->ToQFont());
    // Y is the top of the text, while QPainter draws at the baseline, so the ascent is added.
    FPainter->drawText(QPoint(X, Y + metrics.ascent()), Text);
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const QString& Text)
{
    if (!RequireHandle())
        return;
    // The clip is narrowed only inside save and restore, so the caller's clip comes back
    // afterwards.
    FPainter->save();
    FPainter->setClipRect(Rect.ToQRect(), Qt::IntersectClip);
    if (FBrush->Style() != bsClear) {
        RequireBrush();
        FPainter->fillRect(Rect.ToQRect(), ToQColor(FBrush->Color()));
    }
    // TextRect leaves the pen position where it was, unlike TextOut.
    const TPoint pen = FPenPos;
    RequireFont();
    const QFontMetrics metrics(FFont->ToQFont());
    FPainter->setPen(ToQColor(FFont->Color()));
    FPainter->drawText(QPoint(X, Y + metrics.ascent()), Text);
    FPainter->restore();
    FPenPos = pen;
    // restore brings back the painter state from before save, which may differ from what the flags
    // recorded, so all three tools are reapplied on next use.
    FPenDirty = FBrushDirty = FFontDirty = true;
}

// TextExtent needs no painter. Its height is the font's line height whatever the text, so even an
// empty string is one line high.
TSize TCanvas::TextExtent(const QString& Text) const
{
    const QFontMetrics metrics(FFont->ToQFont());
    return TSize(metrics.horizontalAdvance(Text), metrics.height());
}

int TCanvas::TextWidth(const QString& Text) const
{
    return TextExtent(Text).cx;
}

int TCanvas::TextHeight(const QString& Text) const
{
    return TextExtent(Text).cy;
}

// ---- clipping ----

TRect TCanvas::ClipRect() const
{
    // With no painter the clip is an empty rectangle. With no clipping set it is the whole device.
    if (!FPainter)
        return TRect();
    if (FPainter->hasClipping())
        return TRect(FPainter->clipBoundingRect().toAlignedRect());
    if (QPaintDevice* device = FPainter->device())
        return TRect(0, 0, device->width(), device->height());
    return TRect();
}

void TCanvas::IntersectClipRect(const TRect& Rect)
{
    if (!RequireHandle())
        return;
    // The first clip rectangle replaces the unclipped state, and later ones narrow it.
    if (FPainter->hasClipping())
        FPainter->setClipRect(Rect.ToQRect(), Qt::IntersectClip);
    else
        FPainter->setClipRect(Rect.ToQRect());
}

void TCanvas::ExcludeClipRect(const TRect& Rect)
{
    if (!RequireHandle())
        return;
    // Worked example: on an unclipped 100x100 device, excluding a 10x10 square starts from the
    // full device and leaves it with that hole.
    QRegion region = FPainter->hasClipping() ? FPainter->clipRegion()
                                             : QRegion(ClipRect().ToQRect());
    FPainter->setClipRegion(region.subtracted(QRegion(Rect.ToQRect())));
}

void TCanvas::SetClipRegion(const QRegion& Region)
{
    if (RequireHandle())
        FPainter->setClipRegion(Region);
}

QRegion TCanvas::ClipRegion() const
{
    if (!FPainter)
        return QRegion();
    return FPainter->hasClipping() ? FPainter->clipRegion() : QRegion(ClipRect().ToQRect());
}

void TCanvas::ResetClip()
{
    // Clipping is switched off entirely, not restored to an earlier clip.
    if (FPainter)
        FPainter->setClipping(false);
}

// ---- images ----

void TCanvas::DrawImage(const TRect& Rect, const QImage& Image)
{
    if (Image.isNull() || Rect.IsEmpty() || !RequireHandle())
        return;
    FPainter->save();
    // Normal blending is forced so the image's alpha shows even when the pen mode left XOR set.
    // save and restore then put the mode back.
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The image is scaled to fill Rect.
    FPainter->drawImage(Rect.ToQRect(), Image);
    FPainter->restore();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    // The graphic is drawn at its natural size, with its top-left corner at X,Y.
    if (Graphic && !Graphic->Empty())
        Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    if (Graphic && !Graphic->Empty())
        Graphic->Draw(this, Rect);
}

QImage* TCanvas::DeviceImage() const
{
    if (!FPainter)
        return nullptr;
    QPaintDevice* device = FPainter->device();
    // Only QImage devices qualify. Widgets and pixmaps give null, and CopyRect and Pixels treat
    // that as nothing to read.
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    // Both canvases need painters, and the source must draw onto a QImage. Otherwise nothing is
    // copied.
    if (!Canvas || !Canvas->RequireHandle() || !RequireHandle())
        return;
    QImage* source = Canvas->DeviceImage();
    if (!source)
        return;
    // The source image may be this canvas's own device: copy the part first.
    const QImage part = source->copy(Source.ToQRect());
    // Source mode overwrites destination pixels, alpha included, instead of blending. The part is
    // scaled when Dest and Source differ in size.
    FPainter->save();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->drawImage(Dest.ToQRect(), part);
    FPainter->restore();
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    ::DrawFocusRect(this, Rect);
}

// ---- draw-text ----

namespace {

// Removes the shortcut marks: "&x" becomes "x", "&&" becomes "&". Mnemonic
// receives the position of the marked character (-1 when none).
QString StripPrefix(const QString& Text, qsizetype& Mnemonic)
{
    QString out;
    out.reserve(Text.size());
    Mnemonic = -1;
    // Worked example: "&File && Exit" gives "File & Exit" with Mnemonic 0. Only the first marked
    // character counts, and a lone trailing & is dropped.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'&' && i + 1 < Text.size()) {
            ++i;
            if (Text[i] != u'&' && Mnemonic < 0)
                Mnemonic = out.size();
        } else if (Text[i] == u'&') {
            continue;
        }
        out += Text[i];
    }
    return out;
}

QString Elide(const QFontMetrics& Metrics, const QString& Line, int Width)
{
    if (Metrics.horizontalAdvance(Line) <= Width)
        return Line;
    static const QString dots = QStringLiteral("...");
    // The longest prefix that fits with the dots; at least the dots themselves.
    int lo = 0, hi = int(Line.size());
    // Binary search for the longest prefix that still fits with the dots. Rounding mid up ensures
    // the loop ends. If even "..." is too wide, lo stays 0 and "..." is returned anyway.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (Metrics.horizontalAdvance(Line.left(mid) + dots) <= Width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return Line.left(lo) + dots;
}

// Splits one paragraph into lines no wider than Width, breaking after spaces.
void BreakWords(const QFontMetrics& Metrics, const QString& Paragraph, int Width, QStringList& Lines)
{
    QString line;
    qsizetype i = 0;
    const qsizetype n = Paragraph.size();
    while (i < n) {
        // Each word includes its trailing spaces, so line breaks fall after spaces. A word wider
        // than Width gets a line of its own, unbroken.
        qsizetype j = i;
        while (j < n && Paragraph[j] != u' ')
            ++j;
        while (j < n && Paragraph[j] == u' ')
            ++j;
        const QString word = Paragraph.mid(i, j - i);
        const QString candidate = line + word;
        if (!line.isEmpty() && Metrics.horizontalAdvance(candidate.trimmed()) > Width) {
            Lines << line.trimmed();
            line = word;
        } else {
            line = candidate;
        }
        i = j;
    }
    // Worked example: when "one two" fits but "one two three" does not, the lines are "one two"
    // and "three". The final line is trimmed unless Lines is still empty, and an empty paragraph
    // adds an empty line.
    Lines << (Lines.isEmpty() ? line : line.trimmed());
}

}  // namespace

int DrawText(TCanvas* Canvas, const QString& Text, TRect& Rect, unsigned Format)
{
    const QFont font = Canvas->Font()->ToQFont();
    const QFontMetrics metrics(font);
    qsizetype mnemonic = -1;
    // DT_NOPREFIX keeps & as literal text. DT_HIDEPREFIX strips the marks but suppresses the
    // underline.
    QString text = Format & DT_NOPREFIX ? Text : StripPrefix(Text, mnemonic);
    if (Format & DT_HIDEPREFIX)
        mnemonic = -1;
    if (Format & DT_EXPANDTABS)
        text.replace(u'\t', QStringLiteral("        "));

    QStringList lines;
    // CRLF is replaced first, so each line break turns into exactly one space.
    if (Format & DT_SINGLELINE) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        lines << text;
    } else {
        // All line-break forms are normalised to \n before splitting, so each paragraph yields one
        // line, or several with DT_WORDBREAK.
        const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                    .replace(u'\r', u'\n').split(u'\n');
        for (const QString& paragraph : paragraphs) {
            if (Format & DT_WORDBREAK)
                BreakWords(metrics, paragraph, Rect.Width(), lines);
            else
                lines << paragraph;
        }
    }
    // Each of the three ellipsis flags is handled the same way: every line is cut at its end.
    if (Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (QString& line : lines)
            line = Elide(metrics, line, Rect.Width());

    const int lineHeight = metrics.height();
    const int textHeight = lineHeight * int(lines.size());
    // DT_CALCRECT only measures. It moves Right and Bottom to fit the text, keeps Left and Top,
    // and draws nothing.
    if (Format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if ((Format & DT_WORDBREAK) && !(Format & DT_SINGLELINE))
            widest = std::max(widest, 0);
        Rect.Right = Rect.Left + widest;
        Rect.Bottom = Rect.Top + textHeight;
        return textHeight;
    }
    // Without a painter the height is still returned, but nothing is drawn.
    if (!Canvas->RequireHandle())
        return textHeight;

    QPainter* painter = Canvas->Painter();
    painter->save();
    // The clip, font and pen are set inside save and restore, so none of them outlive the call.
    if (!(Format & DT_NOCLIP))
        painter->setClipRect(Rect.ToQRect(), Qt::IntersectClip);
    painter->setFont(font);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setLayoutDirection(Format & DT_RTLREADING ? Qt::RightToLeft : Qt::LeftToRight);
    // An opaque brush fills only each line's own text box, not the whole Rect.
    const bool opaque = Canvas->Brush()->Style() != bsClear;
    const QColor background = Canvas->ToQColor(Canvas->Brush()->Color());
    painter->setPen(Canvas->ToQColor(Canvas->Font()->Color()));

    int y = Rect.Top;
    // Vertical alignment applies only to single-line text; for example, a 22-pixel Rect with a
    // 16-pixel line gives y = Top + 3. Multi-line text always starts at the top.
    if (Format & DT_SINGLELINE) {
        if (Format & DT_VCENTER)
            y = Rect.Top + (Rect.Height() - lineHeight) / 2;
        else if (Format & DT_BOTTOM)
            y = Rect.Bottom - lineHeight;
    }
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = Rect.Left;
        // DT_CENTER wins when both centre and right alignment are given.
        if (Format & DT_CENTER)
            x = Rect.Left + (Rect.Width() - width) / 2;
        else if (Format & DT_RIGHT)
            x = Rect.Right - width;
        if (opaque)
            painter->fillRect(QRect(x, y, width, lineHeight), background);
        painter->drawText(QPoint(x, y + metrics.ascent()), line);
        // The shortcut character is underlined (single lines, where its
        // place is known).
        if (lines.size() == 1 && mnemonic >= 0 && mnemonic < line.size()
            && !(line.endsWith(QStringLiteral("...")) && mnemonic >= line.size() - 3)) {
            // The underline goes under the mnemonic character only for single-line text, and only
            // when that character was not cut off by the ellipsis.
            const int ux = x + metrics.horizontalAdvance(line.left(mnemonic));
            const int uw = metrics.horizontalAdvance(line.at(mnemonic));
            // The underline sits at least 1 pixel below the baseline and is at least 1 pixel
            // thick.
            const int uy = y + metrics.ascent() + std::max(1, metrics.underlinePos());
            painter->fillRect(QRect(ux, uy, uw, std::max(1, metrics.lineWidth())), painter->pen().color());
        }
        y += lineHeight;
    }
    painter->restore();
    // The painter's font and pen were changed behind the dirty flags, so all tools are reapplied
    // on next use.
    Canvas->Refresh();
    return textHeight;
}

// ---- edges and frame controls ----

namespace {

// Draws one-pixel lines on the sides named in Flags: the first colour on left and top, the second
// on right and bottom. Right and Bottom are exclusive, so those lines sit at Right-1 and Bottom-1.
// A painter must already exist.
void EdgeLines(TCanvas* Canvas, const TRect& R, unsigned Flags, TColor TopLeft, TColor BottomRight)
{
    QPainter* p = Canvas->Painter();
    const QColor tl = Canvas->ToQColor(TopLeft), br = Canvas->ToQColor(BottomRight);
    if (Flags & BF_LEFT) p->fillRect(QRect(R.Left, R.Top, 1, R.Height()), tl);
    if (Flags & BF_TOP) p->fillRect(QRect(R.Left, R.Top, R.Width(), 1), tl);
    if (Flags & BF_RIGHT) p->fillRect(QRect(R.Right - 1, R.Top, 1, R.Height()), br);
    if (Flags & BF_BOTTOM) p->fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), br);
}

// Moves each flagged side inward by one pixel, ready for the next ring.
void Shrink(TRect& R, unsigned Flags)
{
    if (Flags & BF_LEFT) ++R.Left;
    if (Flags & BF_TOP) ++R.Top;
    if (Flags & BF_RIGHT) --R.Right;
    if (Flags & BF_BOTTOM) --R.Bottom;
}

}  // namespace

bool DrawEdge(TCanvas* Canvas, TRect& Rect, unsigned Edge, unsigned Flags)
{
    // DrawEdge works on a copy, and Rect changes only with BF_ADJUST. Without a painter it still
    // computes that adjustment. The outer ring is drawn first, then the inner one, each one pixel
    // wide.
    TRect r = Rect;
    const bool draw = Canvas->RequireHandle();
    const unsigned outer = Edge & BDR_OUTER, inner = Edge & BDR_INNER;
    if (outer) {
        TColor tl, br;
        // A raised outer ring uses 3D light (or highlight when soft) against the dark shadow. Any
        // other non-zero outer value draws shadow against highlight. Mono and flat override both
        // colours.
        if (Flags & BF_MONO) tl = br = clWindowFrame;
        else if (Flags & BF_FLAT) tl = br = clBtnShadow;
        else if (outer == BDR_RAISEDOUTER) tl = (Flags & BF_SOFT) ? clBtnHighlight : cl3DLight, br = cl3DDkShadow;
        else tl = clBtnShadow, br = clBtnHighlight;
        if (draw) EdgeLines(Canvas, r, Flags, tl, br);
        Shrink(r, Flags);
    }
    if (inner) {
        TColor tl, br;
        // The inner ring is face-coloured in mono and flat modes. When raised it uses highlight
        // (or 3D light when soft) against shadow. Otherwise it uses the dark shadow against 3D
        // light.
        if (Flags & (BF_MONO | BF_FLAT)) tl = br = clBtnFace;
        else if (inner == BDR_RAISEDINNER) tl = (Flags & BF_SOFT) ? cl3DLight : clBtnHighlight, br = clBtnShadow;
        else tl = cl3DDkShadow, br = cl3DLight;
        if (draw) EdgeLines(Canvas, r, Flags, tl, br);
        Shrink(r, Flags);
    }
    // BF_MIDDLE fills what is left inside the rings with the face colour.
    if ((Flags & BF_MIDDLE) && draw && !r.IsEmpty())
        Canvas->Painter()->fillRect(r.ToQRect(), Canvas->ToQColor(clBtnFace));
    if (Flags & BF_ADJUST)
        Rect = r;
    return true;
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    const bool draw = Canvas->RequireHandle();
    // Rect is inset one pixel per ring even when nothing can be drawn. For example, Width 2 turns
    // (0,0,20,20) into (2,2,18,18).
    for (int i = 0; i < Width; ++i) {
        if (draw)
            EdgeLines(Canvas, Rect, BF_RECT, TopColor, BottomColor);
        InflateRect(Rect, -1, -1);
    }
}

bool DrawFrameControl(TCanvas* Canvas, const TRect& Rect, unsigned Type, unsigned State)
{
    // Returns false when no painter exists or the rectangle is empty; otherwise it draws through
    // the application style and returns true.
    if (!Canvas->RequireHandle() || Rect.IsEmpty())
        return false;
    QPainter* p = Canvas->Painter();
    QStyle* style = QApplication::style();
    QStyleOptionButton option;
    option.rect = Rect.ToQRect();
    option.palette = Canvas->Palette();
    option.state = QStyle::State_None;
    if (!(State & DFCS_INACTIVE))
        option.state |= QStyle::State_Enabled;
    if (State & DFCS_PUSHED)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (State & DFCS_HOT)
        option.state |= QStyle::State_MouseOver;
    p->save();
    if (Type == DFC_BUTTON) {
        // The low byte of State selects which kind of button to draw.
        const unsigned kind = State & 0xFF;
        if (kind == DFCS_BUTTONPUSH) {
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, p);
        } else {
            if (State & DFCS_CHECKED)
                option.state |= (kind & DFCS_BUTTON3STATE) ? QStyle::State_NoChange : QStyle::State_On;
            else
                option.state |= QStyle::State_Off;
            style->drawPrimitive(kind & DFCS_BUTTONRADIO ? QStyle::PE_IndicatorRadioButton
                                                         : QStyle::PE_IndicatorCheckBox,
                                 &option, p);
        }
    } else if (Type == DFC_SCROLL) {
        if (!(State & DFCS_TRANSPARENT))
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, p);
        QStyleOption arrow;
        // The arrow is inset 2 pixels inside the scroll button panel.
        arrow.rect = option.rect.adjusted(2, 2, -2, -2);
        arrow.palette = option.palette;
        arrow.state = option.state;
        QStyle::PrimitiveElement element = QStyle::PE_IndicatorArrowDown;
        switch (State & 0xFF) {
        case DFCS_SCROLLUP: element = QStyle::PE_IndicatorArrowUp; break;
        case DFCS_SCROLLLEFT: element = QStyle::PE_IndicatorArrowLeft; break;
        case DFCS_SCROLLRIGHT: element = QStyle::PE_IndicatorArrowRight; break;
        default: break;
        }
        style->drawPrimitive(element, &arrow, p);
    }
    p->restore();
    // Style drawing may change the painter state, so the canvas tools are reapplied on next use.
    Canvas->Refresh();
    return true;
}

void DrawFocusRect(TCanvas* Canvas, const TRect& Rect)
{
    if (Rect.IsEmpty() || !Canvas->RequireHandle())
        return;
    QPainter* p = Canvas->Painter();
    p->save();
    // Alternate pixels inverted, so drawing it twice removes it.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Antialiasing is off so each dot covers exactly one pixel for the XOR.
    p->setRenderHint(QPainter::Antialiasing, false);
    const QRect r = Rect.ToQRect();
    for (int x = r.left(); x <= r.right(); ++x) {
        // Dots go on even offsets from the left corner. The bottom row is skipped when the
        // rectangle is one pixel tall, so no pixel is XORed twice.
        if (((x - r.left()) & 1) == 0) {
            p->fillRect(QRect(x, r.top(), 1, 1), Qt::white);
            if (r.bottom() != r.top())
                p->fillRect(QRect(x, r.bottom(), 1, 1), Qt::white);
        }
    }
    // The side columns leave out the corner rows and use even offsets from the top, which
    // continues the same dot pattern.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        if (((y - r.top()) & 1) == 0) {
            p->fillRect(QRect(r.left(), y, 1, 1), Qt::white);
            if (r.right() != r.left())
                p->fillRect(QRect(r.right(), y, 1, 1), Qt::white);
        }
    }
    p->restore();
    Canvas->Refresh();
}

void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& Rect,
                        TGradientDirection Direction)
{
    if (Rect.IsEmpty() || !Canvas->RequireHandle())
        return;
    const QColor from = Canvas->ToQColor(StartColor), to = Canvas->ToQColor(EndColor);
    // There is one band per pixel column for horizontal gradients and one per pixel row otherwise.
    const int steps = Direction == gdHorizontal ? Rect.Width() : Rect.Height();
    QPainter* p = Canvas->Painter();
    // Band by band, so each pixel row or column has one exact colour.
    for (int i = 0; i < steps; ++i) {
        // t runs from 0 to 1 inclusive, so the first band has exactly the start colour and the
        // last has exactly the end colour. For example, a width of 3 gives t = 0, 0.5 and 1. A
        // single band uses the start colour, and alpha is not interpolated.
        const double t = steps > 1 ? double(i) / (steps - 1) : 0.0;
        const QColor c(qRound(from.red() + (to.red() - from.red()) * t),
                       qRound(from.green() + (to.green() - from.green()) * t),
                       qRound(from.blue() + (to.blue() - from.blue()) * t));
        if (Direction == gdHorizontal)
            p->fillRect(QRect(Rect.Left + i, Rect.Top, 1, Rect.Height()), c);
        else
            p->fillRect(QRect(Rect.Left, Rect.Top + i, Rect.Width(), 1), c);
    }
}
