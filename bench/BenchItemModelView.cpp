// Qt's QTableView over TPmItemModel over the very dataset our grid shows: the
// view a Qt programmer keeps when taking the pack's datasets, set against the
// same view over the plain table model.

#include "bench/BenchGridRows.h"
#include "bench/BenchGridViews.h"

#include "pack/data/PmDataEvents.h"
#include "pack/models/PmItemModel.h"
#include "platform/db/DataSource.h"

namespace Bench {

namespace {

// The model with the dataset and source behind it; opening the dataset is
// part of making it, as building the table model is for the peer.
class RowsItemModel : public PmModels::TPmItemModel
{
public:
    explicit RowsItemModel(const std::vector<Row>& rows) : FData(MakeGridDataSet(rows))
    {
        FSource.SetDataSet(FData.get());
        SetDataSource(&FSource);
        FData->Open();
    }

    ~RowsItemModel() override { SetDataSource(nullptr); }

private:
    std::unique_ptr<PmData::TPmData> FData;
    TDataSource FSource;
};

} // namespace

std::unique_ptr<GridView> MakeItemModelView(const std::vector<Row>& rows)
{
    return MakeQtViewOver([&rows] { return std::make_unique<RowsItemModel>(rows); });
}

} // namespace Bench
