// Fonts, pens and brushes: settings with a change event that fires only on
// a real change.
#include "platform/ui/Graphics.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <cmath>

int ScreenPixelsPerInch()
{
    // primaryScreen can be null, for example before a GUI application exists. A logical DPI that
    // rounds to zero or less falls back to the default.
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const int dpi = qRound(screen->logicalDotsPerInchY());
        if (dpi > 0)
            return dpi;
    }
    return 96;
}

QString DefaultFontName()
{
    // Without an application object, a fixed family name is used.
    return QGuiApplication::instance() ? QGuiApplication::font().family() : QStringLiteral("DejaVu Sans");
}

// ---- TFont ----

TFont::TFont() : FName(DefaultFontName()), FPixelsPerInch(ScreenPixelsPerInch())
{
    // The default is 8 points stored as a negative pixel height: at 96 dpi, -round(8 * 96 / 72) =
    // -11.
    FHeight = -qRound(8.0 * FPixelsPerInch / 72.0);
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const QString& Value)
{
    if (Value.isEmpty() || Value == FName)
        return;
    FName = Value;
    Changed();
}

int TFont::Size() const
{
    // This converts back to points: a height of -11 at 96 dpi gives -round(-11 * 72 / 96) =
    // -round(-8.25) = 8.
    return -qRound(double(FHeight) * 72.0 / FPixelsPerInch);
}

void TFont::SetSize(int Value)
{
    // For example, SetSize(12) at 96 dpi stores -16.
    SetHeight(-qRound(double(Value) * FPixelsPerInch / 72.0));
}

void TFont::SetHeight(int Value)
{
    // A zero height is ignored; otherwise the sign is stored as given.
    if (Value == FHeight || Value == 0)
        return;
    FHeight = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch)
        return;
    FPitch = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed();
}

void TFont::SetOrientation(int Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(FName);
    // Qt receives the magnitude with a minimum of 1, so -11 and 11 both give 11 pixels.
    font.setPixelSize(std::max(1, std::abs(FHeight)));
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    // Only fixed pitch is passed on. Colour, charset and orientation are not put into the QFont.
    if (FPitch == fpFixed)
        font.setFixedPitch(true);
    return font;
}

void TFont::AssignQFont(const QFont& Font)
{
    TFontStyles style;
    if (Font.bold()) style |= fsBold;
    if (Font.italic()) style |= fsItalic;
    if (Font.underline()) style |= fsUnderline;
    if (Font.strikeOut()) style |= fsStrikeOut;
    // A point-sized font reports pixelSize -1 and is converted instead: 9 pt at 96 dpi gives 12
    // pixels.
    const int pixels = Font.pixelSize() > 0 ? Font.pixelSize()
                                            : qRound(Font.pointSizeF() * FPixelsPerInch / 72.0);
    // The comparison is made before assigning so that at most one notification fires. Colour,
    // pitch, charset and orientation are left as they are.
    const bool changed = FName != Font.family() || FHeight != -pixels || FStyle != style;
    FName = Font.family();
    FHeight = -pixels;
    FStyle = style;
    if (changed)
        Changed();
}

bool TFont::Equals(const TFont* Other) const
{
    // A null Other is never equal. FPixelsPerInch is not compared.
    return Other && FName == Other->FName && FHeight == Other->FHeight && FStyle == Other->FStyle
           && FColor == Other->FColor && FPitch == Other->FPitch && FCharset == Other->FCharset
           && FOrientation == Other->FOrientation;
}

void TFont::Assign(TPersistent* Source)
{
    if (auto* font = DynamicAs<TFont>(Source)) {
        // An equal font skips both the copy and the notification.
        if (Equals(font))
            return;
        FName = font->FName;
        // Keep the point size when the two fonts are for different resolutions.
        FHeight = font->FPixelsPerInch == FPixelsPerInch
                      ? font->FHeight
                      : -qRound(double(font->Size()) * FPixelsPerInch / 72.0);
        FStyle = font->FStyle;
        FColor = font->FColor;
        FPitch = font->FPitch;
        FCharset = font->FCharset;
        FOrientation = font->FOrientation;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TPen ----

void TPen::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPen::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == FMode) return;
    FMode = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    // Negative widths are ignored.
    if (Value < 0 || Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TPen::Assign(TPersistent* Source)
{
    if (auto* pen = DynamicAs<TPen>(Source)) {
        // Assign copies every field and notifies once, whether or not anything differs.
        FColor = pen->FColor;
        FMode = pen->FMode;
        FStyle = pen->FStyle;
        FWidth = pen->FWidth;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TBrush ----

void TBrush::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TBrush::SetColor(TColor Value)
{
    // Setting a colour on a clear brush makes it solid and notifies, even when the colour is
    // unchanged.
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TBrush::SetBitmap(TBitmap* Value)
{
    if (Value == FBitmap) return;
    FBitmap = Value;
    Changed();
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* brush = DynamicAs<TBrush>(Source)) {
        // Fields are copied directly, so a clear source brush stays clear here, unlike after
        // SetColor.
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        FBitmap = brush->FBitmap;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
