/*
 * Builds the two GridView contestants and their factories. OursView puts a TPmGrid over a
 * TDataSource over a TPmData. QtView puts a QTableView over a model made fresh at each Open,
 * optionally through a sorting proxy. Both are laid out at kWidth by kHeight with kColumnWidth
 * columns in a pinned font, and QtView copies our grid's row pitch and title height from
 * OursGeometry, which builds one throwaway OursView the first time it is asked. Steps move each
 * grid by its own means (the scroll bar for ours, keys for Qt's), and Screen reads back the whole
 * visible rows as texts, which ScreenAnswer turns into a row count and one hash per row so the two
 * grids' answers can be compared.
 */
#include "bench/BenchGridViews.h"
#include "bench/BenchGridRows.h"

#include "pack/data/PmDataEvents.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

namespace Bench {

namespace {

using namespace PmGrids;

// These match the 1600 x 900 image GridView paints into, so a render covers exactly the widget.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kColumnWidth = 150;

// Qt's copy of the pinned font, a fixed family at 12 pixels, so both grids measure text with the
// same face instead of the machine's default.
QFont PinnedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// Pins one of our grid's fonts to the family PinnedFont uses; the constructor applies it to the
// cell, title and header fonts alike.
void PinFont(TFont* font)
{
    font->SetName(QStringLiteral("DejaVu Sans"));
    font->SetHeight(-12);
}

// FNV-1a over the texts of one row.
long long RowHash(const QStringList& texts)
{
    // The hash starts from the FNV-1a offset basis, and each UTF-16 unit is XORed in and then
    // multiplied by the FNV prime.
    unsigned long long hash = 14695981039346656037ull;
    for (const QString& text : texts) {
        for (QChar c : text)
            hash = (hash ^ c.unicode()) * 1099511628211ull;
        // A separator unit is mixed in after each cell, so the rows {"ab","c"} and {"a","bc"} hash
        // differently.
        hash = (hash ^ 0x1F) * 1099511628211ull;
    }
    // The value is returned as signed to fit the long long entries of Answer; the bits are
    // unchanged.
    return (long long)hash;
}

Answer ScreenAnswer(const std::vector<QStringList>& rows)
{
    // The row count goes first, then one hash per row in screen order, so three visible rows give
    // four entries.
    Answer answer{(long long)rows.size()};
    for (const QStringList& row : rows)
        answer.push_back(RowHash(row));
    return answer;
}

class OursView : public GridView
{
public:
    // The dataset is built from the rows but left closed until Open. The data source is attached
    // last, after the columns exist and the widget is shown.
    explicit OursView(const std::vector<Row>& rows) : FData(MakeGridDataSet(rows))
    {
        FSource = new TDataSource(nullptr);
        FSource->SetDataSet(FData.get());
        FGrid = new TPmGrid(nullptr);
        PinFont(FGrid->Font());
        PinFont(FGrid->TitleFont());
        PinFont(FGrid->HeaderFont());
        FGrid->SetBounds(0, 0, kWidth, kHeight);
        for (const QString& name : GridColumnNames()) {
            TPmColumn* column = FGrid->Columns()->Add();
            column->SetFieldName(name);
            column->SetWidth(kColumnWidth);
        }
        // A title click hands the grid's order to the dataset.
        FGrid->SwitchOptionsEx(dgAutoUpdateOrder, true);
        FGrid->Handle()->show();
        FGrid->SetDataSource(FSource);
    }

    // The grid is freed before the source it reads from. FData, a unique_ptr member, is destroyed
    // only after this body runs.
    ~OursView() override
    {
        FGrid->Free();
        FSource->Free();
    }

    void Open() override { FData->Open(); }
    void Close() override { FData->Close(); }
    bool IsOpen() const override { return FData->Active(); }

    // The data-aware grid moves the dataset from its scroll bar.
    void PageDown() override { Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }
    void JumpLast() override { Bar()->triggerAction(QAbstractSlider::SliderToMaximum); }
    void JumpFirst() override { Bar()->triggerAction(QAbstractSlider::SliderToMinimum); }

    void ClickTitle(int column) override
    {
        // RawColumn turns the column index into the grid's own column index, and the cell rect is
        // taken in row 0, the title row; the click goes to that cell's centre.
        const TRect title = FGrid->CellRect(FGrid->RawColumn(column), 0);
        QTest::mouseClick(FGrid->Widget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
    }

    // Clears the sort markers on the titles and drops the dataset's index order so records return
    // to stored order, then moves to the first record.
    void Unsort() override
    {
        FGrid->Columns()->RemoveMarkers();
        FData->SetIndexFieldNames(QString());
        FData->First();
    }

    // Walks the records the data link buffers, making each one active in turn so DisplayText reads
    // that record. It stops at the first row whose bottom passes the client height, so only whole
    // rows count. The saved active record is put back afterwards, so reading the screen does not
    // move the grid.
    Answer Screen() override
    {
        std::vector<QStringList> rows;
        TPmGridDataLink* link = FGrid->DataLink();
        const int saved = link->ActiveRecord();
        for (int r = 0; r < link->RecordCount(); ++r) {
            // Record r is drawn in grid row r plus the title rows; with one title row, record 0
            // sits in grid row 1.
            if (FGrid->CellRect(FGrid->RawColumn(0), r + FGrid->TitleRowCount()).Bottom > FGrid->ClientHeight())
                break;
            link->SetActiveRecord(r);
            QStringList texts;
            for (int c = 0; c < FGrid->Columns()->Count(); ++c)
                texts << FGrid->Columns()->Columns(c)->DisplayText();
            rows.push_back(texts);
        }
        link->SetActiveRecord(saved);
        return ScreenAnswer(rows);
    }

    int RowPitch() const { return FGrid->RowHeight(); }
    int TitleHeight() const { return FGrid->TitleHeight(); }

protected:
    QWidget* Widget() override { return FGrid->Widget(); }

private:
    QScrollBar* Bar() const { return FGrid->ScrollBar(sbVertical); }

    std::unique_ptr<PmData::TPmData> FData;
    TDataSource* FSource = nullptr;
    TPmGrid* FGrid = nullptr;
};

// Our grid's row pitch and title height in the pinned font, which the Qt view
// takes too, so that both grids fit the same number of whole rows.
struct SharedGeometry
{
    int RowPitch = 0;
    int TitleHeight = 0;
};

SharedGeometry OursGeometry()
{
    // The geometry is computed once per process from a one-row grid and kept in a static, so every
    // later QtView gets the same numbers without building another grid. Settle processes pending
    // events before the metrics are read.
    static const SharedGeometry geometry = [] {
        const std::vector<Row> rows{RowSource(1).At(0)};
        OursView view(rows);
        view.Open();
        GridView::Settle();
        return SharedGeometry{view.RowPitch(), view.TitleHeight()};
    }();
    return geometry;
}

class QtView : public GridView
{
public:
    QtView(std::function<std::unique_ptr<QAbstractItemModel>()> makeModel, bool sortable)
        : FMakeModel(std::move(makeModel)), FSortable(sortable)
    {
        FView.setFont(PinnedFont());
        FView.resize(kWidth, kHeight);
        FView.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        FView.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Lowering the minimum lets the fixed sections take our row pitch even where it is smaller
        // than the style's own minimum section size.
        FView.verticalHeader()->setMinimumSectionSize(1);
        FView.verticalHeader()->setDefaultSectionSize(OursGeometry().RowPitch);
        FView.horizontalHeader()->setFixedHeight(OursGeometry().TitleHeight);
        FView.setFrameShape(QFrame::NoFrame);
        FView.show();
    }

    void Open() override
    {
        // Each Open calls the factory for a new model, and Close destroys it again.
        FModel = FMakeModel();
        if (FSortable) {
            FProxy = std::make_unique<CollatingSortProxy>();
            FProxy->setSourceModel(FModel.get());
            // The indicator is set to no column before sorting is enabled, because enabling
            // sorting sorts at once by the indicator's column; with -1 the rows keep their own
            // order.
            FView.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            FView.setModel(FProxy.get());
            FView.setSortingEnabled(true);
        } else {
            FView.setModel(FModel.get());
        }
        // The view starts on the first row, so PageDown and the jumps move a current row just as
        // ours does.
        FView.setCurrentIndex(Shown()->index(0, 0));
    }

    void Close() override
    {
        FView.setModel(nullptr);
        FProxy.reset();
        FModel.reset();
    }

    bool IsOpen() const override { return FModel != nullptr; }

    // QTableView moves its current row by a page on the key, as ours does on its bar.
    void PageDown() override { QTest::keyClick(&FView, Qt::Key_PageDown); }
    void JumpLast() override { QTest::keyClick(&FView, Qt::Key_End, Qt::ControlModifier); }
    void JumpFirst() override { QTest::keyClick(&FView, Qt::Key_Home, Qt::ControlModifier); }

    void ClickTitle(int column) override
    {
        QHeaderView* header = FView.horizontalHeader();
        // sectionViewportPosition gives the section's place in header viewport coordinates, so any
        // horizontal scroll offset is already applied.
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    void Unsort() override
    {
        FView.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // sort(-1) returns the proxy to the source model's own order.
        if (FProxy)
            FProxy->sort(-1);
        FView.setCurrentIndex(Shown()->index(0, 0));
        FView.scrollToTop();
    }

    Answer Screen() override
    {
        std::vector<QStringList> rows;
        const QAbstractItemModel* model = Shown();
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(FView.itemDelegate());
        const int height = FView.viewport()->height();
        // Reading starts from the row at the top edge; rowAt gives -1 when no row is there, hence
        // the max. A row partly above the top is skipped, and reading stops at the first row that
        // crosses the bottom.
        for (int r = std::max(0, FView.rowAt(0)); r < model->rowCount(); ++r) {
            // At the end the last row sits on the bottom edge and the top row is cut.
            const int top = FView.rowViewportPosition(r);
            if (top < 0)
                continue;
            if (top + FView.rowHeight(r) > height)
                break;
            QStringList texts;
            for (int c = 0; c < model->columnCount(); ++c)
                texts << delegate->displayText(model->index(r, c).data(), FView.locale());
            rows.push_back(texts);
        }
        return ScreenAnswer(rows);
    }

protected:
    QWidget* Widget() override { return &FView; }

private:
    const QAbstractItemModel* Shown() const
    {
        // The view shows the proxy when the view is sortable and the model itself otherwise; the
        // row indices used in Screen and Unsort refer to this model.
        return FProxy ? static_cast<const QAbstractItemModel*>(FProxy.get()) : FModel.get();
    }

    std::function<std::unique_ptr<QAbstractItemModel>()> FMakeModel;
    bool FSortable;
    // The view goes first, before the models it shows.
    std::unique_ptr<QAbstractItemModel> FModel;
    std::unique_ptr<CollatingSortProxy> FProxy;
    QTableView FView;
};

} // namespace

void GridView::Paint()
{
    // Deferred layouts and updates wait as posted events. Sending them first makes the render show
    // the state the last step left behind.
    QCoreApplication::sendPostedEvents();
    Widget()->render(&FImage);
}

void GridView::Settle()
{
    QApplication::processEvents();
}

std::unique_ptr<GridView> MakeOursView(const std::vector<Row>& rows)
{
    return std::make_unique<OursView>(rows);
}

std::unique_ptr<GridView> MakeQtView(const std::vector<Row>& rows, bool sortable)
{
    // The lambda holds rows by reference, so rows must outlive the view, which builds a model from
    // them at each Open.
    return std::make_unique<QtView>([&rows] { return std::make_unique<GridRowModel>(rows); }, sortable);
}

std::unique_ptr<GridView> MakeQtViewOver(std::function<std::unique_ptr<QAbstractItemModel>()> makeModel)
{
    return std::make_unique<QtView>(std::move(makeModel), false);
}

} // namespace Bench
