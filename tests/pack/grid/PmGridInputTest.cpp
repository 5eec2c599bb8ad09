// The grid driven by real mouse events: clicks on cells, check boxes,
// the indicator and titles; dragging title borders and titles; stretching
// the columns to the client width.

#include "tests/pack/grid/GridFixture.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QTest>

using namespace PmGridTest;

namespace {

class GridMouse : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Open();
        Grid->Columns()->RebuildColumns();
        // Every column in view, so no click scrolls the grid sideways.
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(80);
    }
    QPoint Center(int ACol, int ARow) const { return Grid->CellRect(ACol, ARow).ToQRect().center(); }
    // The point on the right border line of a column, in its title.
    QPoint Border(int ACol) const
    {
        const TRect r = Grid->CellRect(ACol, 0);
        return QPoint(r.Right, (r.Top + r.Bottom) / 2);
    }
    void Click(const QPoint& At, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Mods, At);
        QApplication::processEvents();
    }
    void Drag(const QPoint& From, const QPoint& To)
    {
        QTest::mousePress(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, From);
        const QPoint step = (To - From) / 4;
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Grid->Handle(), i == 4 ? To : From + step * i);
        QTest::mouseRelease(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, To);
        QApplication::processEvents();
    }
    int DataRow(int Record) const { return Grid->TitleRowCount() + Record; }
    QStringList FieldOrder() const
    {
        QStringList names;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            names << Grid->Columns()->Columns(i)->FieldName();
        return names;
    }
};

TEST_F(GridMouse, ClickOnADataCellMovesTheRecordAndTheColumn)
{
    Click(Center(Grid->RawColumn(2), DataRow(3)));
    EXPECT_EQ(Data->RecNo(), 4);
    EXPECT_EQ(Grid->SelectedIndex(), 2);
    EXPECT_EQ(Grid->Row(), DataRow(3));

    // The indicator moves the record, not the column, and reports the click.
    int indicatorClicks = 0;
    Grid->OnIndicatorClick = [&](TObject*) { ++indicatorClicks; };
    Click(Center(0, DataRow(1)));
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(Grid->SelectedIndex(), 2);
    EXPECT_EQ(indicatorClicks, 1);

    // OnCellClick tells the clicked column; a click below the records does nothing.
    TPmColumn* clicked = nullptr;
    Grid->OnCellClick = [&](TObject*, TPmColumn* Column) { clicked = Column; };
    Click(Center(Grid->RawColumn(1), DataRow(0)));
    EXPECT_EQ(clicked, Grid->Columns()->Columns(1));
    EXPECT_EQ(Data->RecNo(), 1);
}

TEST_F(GridMouse, ClickOnTheCurrentCellOpensTheEditorAndADoubleClickReportsTheColumn)
{
    TPmColumn* doubled = nullptr;
    Grid->OnCellDblClick = [&](TObject*, TPmColumn* Column) { doubled = Column; };
    const QPoint name = Center(Grid->RawColumn(1), DataRow(2));
    Click(name);
    EXPECT_FALSE(Grid->EditorMode());
    Click(name);
    EXPECT_TRUE(Grid->EditorMode());
    Grid->HideEditor();
    QTest::mouseDClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_EQ(doubled, Grid->Columns()->Columns(1));
}

TEST_F(GridMouse, CheckBoxClickWritesTheCheckedText)
{
    TPmColumn* city = Grid->Columns()->Columns(2);
    city->SetCheckBox(true);
    city->SetCheckBoxValues(QStringLiteral("Oslo;Bergen"));
    const QPoint first = Center(Grid->RawColumn(2), DataRow(0));
    Click(first);
    EXPECT_EQ(Data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Bergen"));
    Click(Center(Grid->RawColumn(1), DataRow(1)));  // posts by moving on
    EXPECT_EQ(Contacts[0].City, QStringLiteral("Bergen"));

    // A press dragged off the box before release toggles nothing.
    Drag(Center(Grid->RawColumn(2), DataRow(1)), Center(Grid->RawColumn(1), DataRow(1)));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Bergen"));

    // ctSelectClick: the first click only makes the cell current.
    city->SetCheckBoxToggle(ctSelectClick);
    const QPoint third = Center(Grid->RawColumn(2), DataRow(2));
    Click(third);
    EXPECT_EQ(Data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Oslo"));
    Click(third);
    EXPECT_EQ(Data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Bergen"));
}

TEST_F(GridMouse, DraggingATitleBorderSizesTheColumnAndADoubleClickFitsIt)
{
    TPmColumn* name = Grid->Columns()->Columns(1);
    const int raw = Grid->RawColumn(1);
    const int before = name->Width();
    int resized = 0;
    Grid->OnColumnResize = [&](TObject*) { ++resized; };
    Drag(Border(raw), Border(raw) + QPoint(30, 0));
    EXPECT_NEAR(name->Width(), before + 30, 1);
    EXPECT_EQ(Grid->ColWidths(raw), name->Width());
    EXPECT_GT(resized, 0);

    QTest::mouseDClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, Border(raw));
    QApplication::processEvents();
    EXPECT_EQ(name->Width(), name->OptimalWidth());
    EXPECT_LT(name->Width(), before + 30);

    // Without roColumnResize the border is not grabbed.
    Grid->SwitchResizeOptions(roColumnResize, false);
    const int fitted = name->Width();
    Drag(Border(raw), Border(raw) + QPoint(30, 0));
    EXPECT_EQ(name->Width(), fitted);
}

TEST_F(GridMouse, DraggingATitleMovesItsColumnUnlessRefused)
{
    const QStringList original = FieldOrder();
    int moved = 0;
    bool accept = false;
    Grid->OnColumnMoving = [&](TObject*, int From, int To, bool& Accept) {
        EXPECT_EQ(From, 0);
        EXPECT_EQ(To, 2);
        Accept = accept;
    };
    Grid->OnColumnMoved = [&](TObject*) { ++moved; };
    const QPoint from = Center(Grid->RawColumn(0), 0);
    const QPoint to = Center(Grid->RawColumn(2), 0);
    Drag(from, to);
    EXPECT_EQ(FieldOrder(), original);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(Grid->Columns()->Columns(0)->Width(), Grid->ColWidths(Grid->RawColumn(0)));

    accept = true;
    Drag(from, to);
    EXPECT_EQ(FieldOrder(), (QStringList{QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Id"),
                                         QStringLiteral("Balance")}));
    EXPECT_EQ(moved, 1);
    // The cells show the moved column's values.
    EXPECT_EQ(CellText(2, 0), QStringLiteral("1"));
}

TEST_F(GridMouse, TitleClicksSortOrOpenTheButtonOrReportTheHeaderBand)
{
    TPmColumn* city = Grid->Columns()->Columns(2);
    city->SetExpandStyle(cesDropDown);
    city->Title()->SetHeader(QStringLiteral("Where"));
    TPmColumn* titled = nullptr;
    TPmColumn* expanded = nullptr;
    std::pair<TPmColumn*, int> header{nullptr, -1};
    Grid->OnTitleClick = [&](TObject*, TPmColumn* Column) { titled = Column; };
    Grid->OnExpandClick = [&](TObject*, TPmColumn* Column) { expanded = Column; };
    Grid->OnHeaderClick = [&](TObject*, TPmColumn* Column, int Band) { header = {Column, Band}; };
    const TRect title = Grid->CellRect(Grid->RawColumn(2), 0);
    ASSERT_GT(Grid->TitleHeight(), 0);

    // The button at the right edge of the caption's part of the title.
    Click(QPoint(title.Right - 8, title.Bottom - 4));
    EXPECT_EQ(expanded, city);
    EXPECT_EQ(titled, nullptr);
    EXPECT_EQ(city->Title()->Marker(), tmNone);

    // The header band above the caption.
    Click(QPoint(title.Left + 5, title.Top + 3));
    EXPECT_EQ(header.first, city);
    EXPECT_EQ(header.second, 0);
    EXPECT_EQ(titled, nullptr);

    // The caption itself sorts (the grid applies its order) and reports the column.
    Grid->SwitchOptionsEx(dgAutoUpdateOrder, true);
    Click(QPoint(title.Left + 10, title.Bottom - 4));
    EXPECT_EQ(titled, city);
    EXPECT_EQ(city->Title()->Marker(), tmAscend);
    EXPECT_EQ(Data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Bergen"));
}

TEST_F(GridMouse, ATotalRowClickReportsTheColumnAndTheTotalRow)
{
    Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter);
    ASSERT_EQ(Grid->TotalRowCount(), 1);
    std::pair<TPmColumn*, int> total{nullptr, -1};
    Grid->OnTotalClick = [&](TObject*, TPmColumn* Column, int Index) { total = {Column, Index}; };
    const int footer = Grid->RowCount() - 1;
    const int row = Grid->Row();
    Click(Center(Grid->RawColumn(3), footer));
    EXPECT_EQ(total.first, Grid->Columns()->Columns(3));
    EXPECT_EQ(total.second, 0);
    EXPECT_EQ(Grid->Row(), row);  // the current cell stays among the records
    EXPECT_EQ(Data->RecNo(), 1);
}

TEST_F(GridMouse, ScalingMultipliesWidthsLimitsAndSetFontsAndFittingTakesOptimalWidths)
{
    TPmColumn* name = Grid->Columns()->Columns(1);
    name->SetWidthMin(10);
    name->Title()->Font()->SetHeight(-10);
    Grid->SetStretchWidthMin(7);
    Grid->ScaleColumnsBy(3, 2);
    EXPECT_EQ(Grid->IndicatorWidth(), 30);
    EXPECT_EQ(Grid->GridLineWidth(), 2);  // 1.5 rounds up
    EXPECT_EQ(name->Width(), 120);
    EXPECT_EQ(name->WidthMin(), 15);
    EXPECT_EQ(name->WidthMax(), -1);  // no limit stays no limit
    EXPECT_EQ(Grid->StretchWidthMin(), 11);
    EXPECT_EQ(Grid->StretchWidthMax(), -1);
    EXPECT_EQ(name->Title()->Font()->Height(), -15);
    EXPECT_EQ(Grid->TitleFont()->Height(), -18);
    EXPECT_EQ(Grid->ColWidths(Grid->RawColumn(1)), 120);

    Grid->AdjustColumnsWidth();
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        EXPECT_EQ(Grid->Columns()->Columns(i)->Width(), Grid->Columns()->Columns(i)->OptimalWidth()) << i;
}

// ---- stretching ----

class GridStretch : public GridMouse
{
protected:
    void SetUp() override
    {
        GridMouse::SetUp();
        Grid->SwitchOptions(dgIndicator, false);
        Grid->SwitchOptions(dgColLines, false);
        Grid->Columns()->Columns(3)->SetVisible(false);
        // A client area exactly 400 pixels wide.
        Grid->SetBounds(0, 0, 400 + Grid->Width() - Grid->ClientWidth(), 300);
        QApplication::processEvents();
    }
    std::vector<int> Widths() const
    {
        return {Grid->Columns()->Columns(0)->Width(), Grid->Columns()->Columns(1)->Width(),
                Grid->Columns()->Columns(2)->Width()};
    }
    void Bases(int A, int B, int C)
    {
        Grid->Columns()->Columns(0)->SetWidth(A);
        Grid->Columns()->Columns(1)->SetWidth(B);
        Grid->Columns()->Columns(2)->SetWidth(C);
    }
};

TEST_F(GridStretch, ColumnsShareTheClientWidthWithinTheirLimits)
{
    ASSERT_EQ(Grid->ClientWidth(), 400);
    Bases(50, 50, 100);
    Grid->SetStretchMode(true);
    EXPECT_EQ(Widths(), (std::vector<int>{100, 100, 200}));
    Grid->SetStretchWidthMax(150);
    EXPECT_EQ(Widths(), (std::vector<int>{125, 125, 150}));
    Grid->SetStretchWidthMax(-1);

    // A wider window: the columns follow.
    Grid->SetBounds(0, 0, 600 + Grid->Width() - Grid->ClientWidth(), 300);
    QApplication::processEvents();
    EXPECT_EQ(Widths(), (std::vector<int>{150, 150, 300}));

    // Switching stretching off gives the columns their own widths back.
    Grid->SetStretchMode(false);
    EXPECT_EQ(Widths(), (std::vector<int>{50, 50, 100}));
}

TEST_F(GridStretch, ZeroBasesOrNoRoomGiveTheMinimumWidthWithoutDividingByZero)
{
    struct Case { const char* Name; int A, B, C; int Max; int Min; int Client; std::vector<int> Expected; };
    const Case Cases[] = {
        // The only column with a base is capped; the rest have no base to share by.
        {"zero bases", 0, 0, 100, 150, 20, 400, {20, 20, 150}},
        // Every column locks at its maximum with room left: nothing divides.
        {"all capped", 10, 10, 10, 30, -1, 400, {30, 30, 30}},
        // The minimums take more than there is: the others get the minimum.
        {"no room", 100, 100, 100, -1, 90, 200, {90, 90, 90}},
    };
    for (const Case& C : Cases) {
        Grid->SetStretchMode(false);
        Grid->SetStretchWidthMax(-1);
        Grid->SetStretchWidthMin(-1);
        Grid->SetBounds(0, 0, C.Client + Grid->Width() - Grid->ClientWidth(), 300);
        Grid->SetStretchMode(true);
        Grid->Columns()->Columns(0)->SetWidthBase(C.A);
        Grid->Columns()->Columns(1)->SetWidthBase(C.B);
        Grid->Columns()->Columns(2)->SetWidthBase(C.C);
        Grid->SetStretchWidthMax(C.Max);
        Grid->SetStretchWidthMin(C.Min);
        EXPECT_EQ(Widths(), C.Expected) << C.Name;
    }
}

}  // namespace
