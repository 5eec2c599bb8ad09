#pragma once
// Styled controls as a user meets them: on a form shown on the offscreen
// screen, with a pinned font and style so pixels are stable, and helpers that
// read what a control shows.

#include "pack/look/PkCtrls.h"
#include "pack/look/PmCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace LookTest {

using namespace PkCtrls;

class LookFixture : public ::testing::Test
{
protected:
    TForm* Form = nullptr;

    void SetUp() override
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
        QApplication::setStyle(QStringLiteral("Fusion"));
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 420, 320);
        Form->Font()->SetName(QStringLiteral("DejaVu Sans"));
        Form->Font()->SetHeight(-11);
    }

    void TearDown() override
    {
        Form->Free();
        SetThemesEnabled(true);
        SetGradientsAllowed(true);
    }

    void Show()
    {
        Form->Show();
        QApplication::processEvents();
    }
};

inline QRgb Rgb(TColor Color)
{
    return ColorToQColor(Color).rgb() & 0xFFFFFF;
}

// How many pixels of Rect show Color (system colours resolved).
inline int CountOf(const QImage& Image, const QRect& Rect, TColor Color)
{
    const QRect r = Rect.intersected(Image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (Image.pixel(x, y) & 0xFFFFFF) == Rgb(Color);
    return n;
}

// The distinct colours down a column: a gradient has many, a flat fill one.
inline int ColoursDown(const QImage& Image, int X, int Top, int Bottom)
{
    QSet<QRgb> colours;
    for (int y = Top; y <= Bottom; ++y)
        colours.insert(Image.pixel(X, y) & 0xFFFFFF);
    return int(colours.size());
}

}  // namespace LookTest
