// The total rows of a grid over 50 contacts (balances 10, 20, ... 500):
// what the cells show, when the totals are computed and over which rows.

#include "tests/pack/grid/GridFixture.h"

#include <QElapsedTimer>

using namespace PmGridTest;

namespace {

// Fixture that switches on the footer total row and switches off delayed total and selected-row
// updates. It counts each reported totals computation before opening the 50-contact dataset.
class PmGridTotals : public GridFixture
{
protected:
    // Counts OnTotalsUpdated calls. Tests reset it to 0 before counting, so computations made
    // while opening are left out.
    int Computations = 0;

    void SetUp() override
    {
        GridFixture::SetUp();
        // Masking out both delay options makes every change get totalled at once, so Value can be
        // read right after acting. The delay test switches dgDelayUpdateTotals back on itself.
        Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooter)
                           & ~TPmGridOptionsEx(dgDelayUpdateTotals | dgDelaySelectedRows));
        Grid->OnTotalsUpdated = [this](TObject*) { ++Computations; };
        Open();
    }

    TPmColumn* Balance() { return Grid->FindColumn(QStringLiteral("Balance")); }
    TPmColumnTotalValue* Footer() { return Balance()->TotalFooter(); }
    // A footer shows a calculated value only when both the calculation kind and the trCalcValue
    // result are set.
    void SumFooter(TCalcValue Kind = cvSum)
    {
        Footer()->SetCalcValue(Kind);
        Footer()->SetTotalResult(trCalcValue);
    }
    // The text of the footer cell, as the grid paints it.
    QString FooterText(TPmColumn* Column = nullptr)
    {
        TPmColumn* column = Column ? Column : Balance();
        // The footer is the last total row, hence TotalRowCount() - 1. tkDisplay asks for the
        // painted text, with Format applied.
        return Grid->GetTotalText(column, Grid->TotalRowCount() - 1, tkDisplay);
    }
    void Select(std::initializer_list<int> Ids)
    {
        // Each id is located and the current row's selection is toggled, so an id given twice ends
        // up unselected. A failed Locate stops only this helper.
        for (int id : Ids) {
            ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), id, {}));
            Grid->ToggleRowSelection();
        }
    }
};

}  // namespace

TEST_F(PmGridTotals, FooterSumIsShownRightAlignedUnderItsColumn)
{
    Footer()->SetFormat(QStringLiteral("%.2f"));
    SumFooter();
    // Balances run 10, 20, ... 500, so the sum is 10 * (1 + ... + 50) = 10 * 1275 = 12750, over 50
    // counted records.
    EXPECT_EQ(Footer()->Value().AsDouble(), 12750.0);
    EXPECT_EQ(FooterText(), QStringLiteral("12750.00"));
    EXPECT_EQ(Footer()->Counter(), 50);

    // Narrowing two columns keeps the Balance footer cell on screen for the pixel checks.
    Grid->FindColumn(QStringLiteral("Name"))->SetWidth(90);
    Grid->FindColumn(QStringLiteral("City"))->SetWidth(70);
    QApplication::processEvents();
    const QImage image = Grab();
    const int col = Grid->RawColumn(Balance()->Index());
    // RowCount() - 1 is the bottom grid row, the footer. An empty rect would mean it lies outside
    // the visible area.
    const TRect cell = Grid->CellRect(col, Grid->RowCount() - 1);
    ASSERT_FALSE(cell.IsEmpty()) << "the footer row is on screen";
    // Right alignment shows as ink in the right half and none in the 8 pixels at the cell's left
    // edge.
    const int middle = (cell.Left + cell.Right) / 2;
    EXPECT_TRUE(HasInk(image, TRect(middle, cell.Top, cell.Right, cell.Bottom))) << "text in the right half";
    EXPECT_FALSE(HasInk(image, TRect(cell.Left, cell.Top, cell.Left + 8, cell.Bottom))) << "nothing at the left edge";
}

TEST_F(PmGridTotals, AverageCountsNullsByTheNullRule)
{
    // Three records count: 2, 4 and a null; the rest are skipped.
    Grid->OnTotalCalcQuery = [](TObject*, TDataSet* DataSet, bool& Accept) {
        // Only ids 1 to 3 are accepted, with balances 10, 20 and 30.
        Accept = DataSet->FieldByName(QStringLiteral("Id"))->AsInteger() <= 3;
    };
    Grid->OnTotalCalcValue = [](TObject*, TPmColumnTotalValue*, TCalcPass Pass, Variant& Value) {
        // On the per-record pass 10 becomes 2, 20 becomes 4 and 30 becomes null.
        if (Pass == cpCalcRec)
            Value = Value.AsDouble() == 30.0 ? Variant::Null() : Variant(int(Value.AsDouble() / 5));
    };
    const struct {
        TNullValue Nulls;
        double Average;
        int Counted;
    } cases[] = {{nvExclude, 3, 2}, {nvAsZero, 2, 3}, {nvInclude, 2, 3}};
    SumFooter(cvAvg);
    for (const auto& c : cases) {
        Footer()->SetNullValue(c.Nulls);
        Grid->CalcTotals();
        EXPECT_EQ(Footer()->Value().AsDouble(), c.Average) << int(c.Nulls);
        EXPECT_EQ(Footer()->Counter(), c.Counted) << int(c.Nulls);
    }
}

TEST_F(PmGridTotals, AFailingRecordLeavesTheTotalEmptyNotPartial)
{
    SumFooter();
    Grid->OnTotalCalcValue = [](TObject*, TPmColumnTotalValue*, TCalcPass Pass, Variant& Value) {
        // Record 25, with balance 250, throws during the per-record pass.
        if (Pass == cpCalcRec && Value.AsDouble() == 250.0)
            throw EConvertError(QStringLiteral("cannot read"));
    };
    Grid->CalcTotals();
    // The exception leaves the total empty rather than holding the sum of records 1 to 24.
    EXPECT_TRUE(Footer()->Value().IsEmpty());
    EXPECT_EQ(FooterText(), QString());
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 1) << "the position is kept";
}

TEST_F(PmGridTotals, SelectedRowsAreTotalledAloneAndCaptionsFollowTheSelection)
{
    SumFooter();
    TPmColumn* name = Grid->FindColumn(QStringLiteral("Name"));
    // The caption's two parts, split at '|', show as All with no selection and as Selected with
    // one.
    name->TotalFooter()->SetCaption(QStringLiteral("All|Selected"));
    TPmColumn* id = Grid->FindColumn(QStringLiteral("Id"));
    // The Id column counts only selected rows, so with nothing selected its footer is empty.
    id->TotalFooter()->SetCalcApply(caSelectedRows);
    id->TotalFooter()->SetCalcValue(cvCount);
    id->TotalFooter()->SetTotalResult(trCalcValue);
    EXPECT_EQ(FooterText(name), QStringLiteral("All"));
    EXPECT_EQ(FooterText(id), QString()) << "a selected-rows total stays empty over the whole dataset";

    int visited = 0;
    // Used only to count visited records; Accept is left untouched.
    Grid->OnTotalCalcQuery = [&visited](TObject*, TDataSet*, bool&) { ++visited; };
    Select({3, 7, 40});
    // Ids 3, 7 and 40 carry 30, 70 and 400: the selected sum is 500 and the Id count is 3.
    EXPECT_EQ(Footer()->Value().AsDouble(), 500.0);
    EXPECT_EQ(FooterText(id), QStringLiteral("3"));
    EXPECT_EQ(FooterText(name), QStringLiteral("Selected"));
    visited = 0;
    Grid->CalcTotals();
    EXPECT_EQ(visited, 3) << "only the selected bookmarks are visited";

    // Clearing the selection brings back the total over all 50 records and the caption's first
    // part.
    Grid->UnselectAll();
    EXPECT_EQ(Footer()->Value().AsDouble(), 12750.0);
    EXPECT_EQ(FooterText(name), QStringLiteral("All"));
}

TEST_F(PmGridTotals, DataChangesAreTotalledOnceAfterTheDelay)
{
    SumFooter();
    Grid->SwitchOptionsEx(dgDelayUpdateTotals, true);
    Computations = 0;
    TField* balance = Data->FieldByName(QStringLiteral("Balance"));
    // Ten edits each add 1 to record 1's balance, then the last record, with balance 500, is
    // deleted.
    for (int i = 0; i < 10; ++i) {
        Data->Edit();
        balance->SetAsFloat(balance->AsFloat() + 1);
        Data->Post();
    }
    Data->Last();
    Data->Delete();
    EXPECT_EQ(Computations, 0) << "nothing runs before the delay";
    QElapsedTimer wait;
    wait.start();
    // Events are processed in 20 ms slices for at most 2 seconds, until the delayed computation
    // has run.
    while (Computations == 0 && wait.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // All eleven changes are totalled in one computation: 12750 + 10 - 500 = 12260.
    EXPECT_EQ(Computations, 1);
    EXPECT_EQ(Footer()->Value().AsDouble(), 12750.0 + 10 - 500);
}

TEST_F(PmGridTotals, FieldsRowsFollowTheTotalsDataSourceAndReadOnlyRecordsItHolds)
{
    std::vector<TContact> rates;
    // Twelve records, Rate1 to Rate12, with balances i * 1.5, held in a second dataset.
    for (int i = 1; i <= 12; ++i)
        rates.push_back({i, QStringLiteral("Rate%1").arg(i), QString(), i * 1.5});
    auto* rateData = new TPmData(nullptr);
    BindContacts(rateData, rates);
    auto* rateSource = new TDataSource(nullptr);
    rateSource->SetDataSet(rateData);

    // The first assignment, made before dgTotalFields is on and using the grid's own source, is
    // refused.
    EXPECT_THROW(Grid->Totals()->SetDataSource(Source), EInvalidGridOperation);
    Grid->SwitchOptionsEx(dgTotalFields, true);
    Grid->Totals()->SetDataSource(rateSource);
    EXPECT_EQ(Grid->TotalFieldsRowCount(), 0) << "nothing while the totals dataset is closed";
    rateData->Open();
    // With DataMaxRow 5 only five of the 12 records get rows. Setting 0 lifts the limit, so all 12
    // do.
    EXPECT_EQ(Grid->TotalFieldsRowCount(), 5) << "DataMaxRow 5";
    Grid->Totals()->SetDataMaxRow(0);
    EXPECT_EQ(Grid->TotalFieldsRowCount(), 12);

    TPmColumn* name = Grid->FindColumn(QStringLiteral("Name"));
    name->TotalFields()->SetFieldName(QStringLiteral("Name"));
    // Fields rows follow the header and values rows, so firstFields + 11 is the twelfth fields
    // row.
    const int firstFields = Grid->TotalHeaderRowCount() + Grid->TotalValuesRowCount();
    EXPECT_EQ(Grid->GetTotalText(name, firstFields + 11, tkDisplay), QStringLiteral("Rate12"));

    TPmColumnTotalValue* footer = name->TotalFooter();
    footer->SetFieldName(QStringLiteral("Name"));
    footer->SetTotalResult(trTotalField);
    // trTotalField shows the named field of record TotalRecNo: 2 gives Rate2, 13 lies past the 12
    // records and gives nothing, and 0 is stored as 1.
    footer->SetTotalRecNo(2);
    EXPECT_EQ(FooterText(name), QStringLiteral("Rate2"));
    footer->SetTotalRecNo(13);
    EXPECT_EQ(FooterText(name), QString()) << "a record past the link's window shows nothing";
    footer->SetTotalRecNo(0);
    EXPECT_EQ(footer->TotalRecNo(), 1);

    rates.clear();
    rateData->Close();
    rateData->Open();
    EXPECT_EQ(Grid->TotalFieldsRowCount(), 0);
    EXPECT_EQ(FooterText(name), QString()) << "an empty totals dataset shows nothing";

    // The grid is detached from the totals source before the source and its dataset are freed.
    Grid->Totals()->SetDataSource(nullptr);
    rateSource->Free();
    rateData->Free();
}

TEST_F(PmGridTotals, TotalObjectsStoreOnlyWhatWasAssigned)
{
    TPmColumnTotalValue* footer = Footer();
    // An unassigned footer takes the column's alignment without storing it.
    EXPECT_EQ(footer->Alignment(), Balance()->Alignment());
    EXPECT_FALSE(footer->IsAlignmentStored());
    EXPECT_FALSE(footer->IsColorStored());
    EXPECT_FALSE(Balance()->IsTotalValuesStored());
    footer->SetColor(clRed);
    EXPECT_TRUE(footer->IsColorStored());
    footer->SetValueText(QStringLiteral("12"));
    EXPECT_TRUE(footer->IsValueStored());
    footer->SetCaption(QStringLiteral("Sum"));
    EXPECT_TRUE(footer->IsCaptionStored());
    EXPECT_FALSE(footer->IsValueStored()) << "a caption replaces the value";

    TPmColumnTotalValue* value = Balance()->TotalValues()->Add();
    // Assign copies the caption and colour, and the column's total values become stored.
    value->Assign(footer);
    EXPECT_EQ(value->Caption(), QStringLiteral("Sum"));
    EXPECT_EQ(value->Color(), TColor(clRed));
    EXPECT_TRUE(Balance()->IsTotalValuesStored());
    Grid->SwitchOptionsEx(dgTotalValues, true);
    EXPECT_EQ(Grid->TotalValuesRowCount(), 1);
    // The first values row comes after the header rows, so this index returns the object just
    // added.
    EXPECT_EQ(Balance()->TotalRows(Grid->TotalHeaderRowCount()), value);
    // DisplayName is the caption alone until the result is a calculated value; then it is the
    // caption with the column name in brackets.
    EXPECT_EQ(value->DisplayName(), QStringLiteral("Sum"));
    value->SetTotalResult(trCalcValue);
    EXPECT_EQ(value->DisplayName(), QStringLiteral("Sum(Balance)"));
    // RestoreDefaults drops the stored colour but keeps the caption.
    footer->RestoreDefaults();
    EXPECT_FALSE(footer->IsColorStored());
    EXPECT_EQ(footer->Caption(), QStringLiteral("Sum")) << "restoring defaults keeps the caption";
}
