#pragma once
// The two grids the view comparisons drive with the same steps: ours (a TPmGrid
// over a TDataSource over a TPmData) and Qt's (a QTableView over a table model,
// uniform row heights), each 1600 x 900 pixels with ten 150-pixel columns in the
// same font and row height, so both show the same number of whole rows. A paint
// renders the whole widget, scroll bars and titles included, into an image.

#include "bench/BenchRows.h"
#include "bench/BenchTask.h"

#include <QImage>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QWidget;

namespace Bench {

class GridView
{
public:
    virtual ~GridView() = default;

    // Attaches the rows (opens the dataset, sets the model) and lays the grid out.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Runs what the steps left queued (deferred layouts), then paints into the image.
    void Paint();
    // Processes every pending event, outside the timing.
    static void Settle();

    // A page of rows further down: the current row moves by a page and the view follows.
    virtual void PageDown() = 0;
    // To the last row and back to the first.
    virtual void JumpLast() = 0;
    virtual void JumpFirst() = 0;
    // A click on the title of a column: the sort order follows the click.
    virtual void ClickTitle(int column) = 0;
    // Back to the rows' own order, no sort shown.
    virtual void Unsort() = 0;

    // The texts of every whole row shown, top to bottom: the row count, then one
    // hash per row of its ten cell texts.
    virtual Answer Screen() = 0;

    const QImage& Image() const { return FImage; }

protected:
    virtual QWidget* Widget() = 0;

private:
    QImage FImage{1600, 900, QImage::Format_RGB32};
};

std::unique_ptr<GridView> MakeOursView(const std::vector<Row>& rows);
// sortable: a QSortFilterProxyModel between model and view, and sorting enabled.
std::unique_ptr<GridView> MakeQtView(const std::vector<Row>& rows, bool sortable);
// The same QTableView over the model makeModel returns at each open.
std::unique_ptr<GridView> MakeQtViewOver(std::function<std::unique_ptr<QAbstractItemModel>()> makeModel);
// The same QTableView over TPmItemModel over the dataset ours shows.
std::unique_ptr<GridView> MakeItemModelView(const std::vector<Row>& rows);

} // namespace Bench
