#pragma once
// A grid as a user meets it: a TPmGrid in a window over a TPmData over a
// vector of contacts, with a pinned font so pixels are stable, and helpers
// that read what the grid shows.

#include "examples/vector-dataset/Contacts.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace PmGridTest {

using namespace PmData;
using namespace PmGrids;
using namespace VectorDataSet;

inline void PinFont(TFont* Font)
{
    Font->SetName(QStringLiteral("DejaVu Sans"));
    Font->SetHeight(-12);
}

class GridFixture : public ::testing::Test
{
protected:
    std::vector<TContact> Contacts;
    TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmGrid* Grid = nullptr;

    void SetUp() override
    {
        for (int i = 1; i <= 50; ++i)
            Contacts.push_back({i, QStringLiteral("Name%1").arg(i), i % 2 ? QStringLiteral("Oslo") : QStringLiteral("Bergen"),
                                i * 10.0});
        Data = new TPmData(nullptr);
        BindContacts(Data, Contacts);
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Grid = new TPmGrid(nullptr);
        PinFont(Grid->Font());
        PinFont(Grid->TitleFont());
        PinFont(Grid->HeaderFont());
        Grid->SetBounds(0, 0, 400, 300);
        Grid->Handle()->show();
        Grid->SetDataSource(Source);
    }

    void TearDown() override
    {
        Grid->Free();
        Source->Free();
        Data->Free();
    }

    void Open()
    {
        Data->Open();
        QApplication::processEvents();
    }

    // The text a data cell shows: the column's display text of that row.
    QString CellText(int DataCol, int DataRow)
    {
        TPmGridDataLink* link = Grid->DataLink();
        const int saved = link->ActiveRecord();
        link->SetActiveRecord(DataRow);
        const QString text = Grid->Columns()->Columns(DataCol)->DisplayText();
        link->SetActiveRecord(saved);
        return text;
    }

    QImage Grab() { return Grid->Handle()->grab().toImage(); }

    // Whether any pixel of Rect differs from the background colour at its corner.
    static bool HasInk(const QImage& Image, const TRect& Rect)
    {
        const QRgb background = Image.pixel(Rect.Left + 1, Rect.Top + 1);
        for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y)
            for (int x = Rect.Left + 1; x < Rect.Right - 1; ++x)
                if (Image.pixel(x, y) != background)
                    return true;
        return false;
    }
};

}  // namespace PmGridTest
