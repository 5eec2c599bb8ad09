// Copying the grid's cells to the clipboard as tab-separated text.
//
// One line per record, the cell texts separated by tabs, as a spreadsheet
// pastes them. A text never breaks the table: tabs, CRs and LFs inside it
// become spaces, and a text that starts with a double quote is written
// quoted (inner quotes doubled), since a reader would otherwise take that
// quote for the start of a quoted cell and drop it.
//
// The walk over the records runs inside the grid's position bracket, which
// keeps the screen still and puts the cursor back on every path.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Clipbrd.h"

namespace PmGrids {

namespace {

QString CellForClipboard(QString Text)
{
    for (QChar& c : Text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    if (Text.startsWith(u'"'))
        Text = u'"' + Text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return Text;
}

// The position bracket as a scope.
class TPositionScope
{
public:
    explicit TPositionScope(TPmCustomDBGrid* Grid) : FGrid(Grid) { FGrid->DisablePosition(); }
    ~TPositionScope() { FGrid->EnablePosition(); }
    TPositionScope(const TPositionScope&) = delete;
    TPositionScope& operator=(const TPositionScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
};

}  // namespace

QString TPmCustomDBGrid::SelectionText(bool AddCaptions)
{
    if (!DataLink()->Active())
        return QString();
    std::vector<TPmColumn*> columns = CopiedColumns();
    QString text;
    auto addLine = [&](auto cellText) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += u'\t';
            text += CellForClipboard(cellText(columns[i]));
        }
        text += QStringLiteral("\r\n");
    };
    if (AddCaptions)
        addLine([](TPmColumn* column) { return column->Title()->Caption(); });
    TDataSet* dataSet = DataSet();
    auto recordLine = [&] {
        addLine([dataSet](TPmColumn* column) {
            if (column->AutoNumber()) {
                const int number = dataSet->RecNo();
                return number > 0 ? QStringLiteral("%1.").arg(number) : QString();
            }
            return column->DisplayText();
        });
    };
    TPositionScope position(this);
    ForEachCopiedRow(recordLine);
    return text;
}

void TPmCustomDBGrid::CopyToClipboard(bool AddCaptions)
{
    const QString text = SelectionText(AddCaptions);
    if (!text.isEmpty())
        Clipboard()->SetAsText(text);
}

}  // namespace PmGrids
