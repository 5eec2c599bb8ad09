// TPmCustomData: the Filter text and its options. The text is compiled into a
// predicate whenever it could take effect (set on an open filtered dataset,
// Filtered switched on, the dataset opened filtered), so a bad text fails at
// once and never during a fetch; a failure leaves the filter in force before
// it untouched. The predicate is dropped at close, since it holds the fields.

#include "pack/data/PmData.h"

#include "pack/data/PmIndexList.h"
#include "platform/db/Field.h"

namespace PmData {

std::unique_ptr<TPmFilterPredicate> TPmCustomData::CompileFilterText(const QString& Text,
                                                                   TFilterOptions Options) const
{
    if (Text.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<TPmFilterPredicate>(Text, this, Options);
}

void TPmCustomData::ReplaceFilterPredicate(std::unique_ptr<TPmFilterPredicate> Predicate, bool MoveFirst)
{
    FFilterPredicate = std::move(Predicate);
    // Records are skipped ahead of the fetch only when the text reads plain
    // stored values; calculated and lookup values need a filled buffer.
    FFilterSkips = FFilterPredicate != nullptr;
    const size_t count = FFilterPredicate ? FFilterPredicate->Fields().size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const TField* field = FFilterPredicate->Fields()[i];
        FFilterSkips = FFilterSkips && field->FieldKind() == fkData && field->FieldNo() > 0;
    }
    FFilterScratch.assign(count, Variant());
    FFilterValues.assign(count, nullptr);
    if (MoveFirst)
        First();
}

void TPmCustomData::SetFilterText(const QString& Value)
{
    if (Value == Filter())
        return;
    if (Active() && Filtered()) {
        std::unique_ptr<TPmFilterPredicate> predicate = CompileFilterText(Value, FFilterOptions);
        CheckBrowseMode();
        TDataSet::SetFilterText(Value);
        ReplaceFilterPredicate(std::move(predicate), true);
    } else {
        TDataSet::SetFilterText(Value);
    }
}

void TPmCustomData::SetFilterOptions(TFilterOptions Value)
{
    if (Value == FFilterOptions)
        return;
    if (Active() && Filtered()) {
        std::unique_ptr<TPmFilterPredicate> predicate = CompileFilterText(Filter(), Value);
        CheckBrowseMode();
        FFilterOptions = Value;
        ReplaceFilterPredicate(std::move(predicate), true);
    } else {
        FFilterOptions = Value;
    }
}

void TPmCustomData::DoTextFilter(bool& Accept)
{
    // A record the skip has just found passing is not asked again.
    const bool passed = FFilterPassed >= 0 && BufferHeader(FFilterBuffer)->Position == FFilterPassed;
    FFilterPassed = -1;
    if (passed) {
        Accept = true;
        return;
    }
    // Each value is read into the buffer's slot as a display read would, so
    // an accepted record does not fetch it again.
    const std::vector<TField*>& fields = FFilterPredicate->Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        FFilterValues[i] = &BufferValue(FFilterBuffer, fields[i]);
    Accept = FFilterPredicate->Accept(FFilterValues.data());
}

void TPmCustomData::SkipTextRejected(int Direction)
{
    // The values are fetched as the sort fetches its keys, straight from the
    // source by stored index, without a buffer, calculated fields or a change
    // of state; a candidate then goes through the whole fetch and chain.
    const std::vector<TField*>& fields = FFilterPredicate->Fields();
    const size_t count = fields.size();
    Variant* values = FFilterScratch.data();
    for (size_t i = 0; i < count; ++i)
        FFilterValues[i] = values + i;
    int position = FRecordNumber + Direction;
    for (; position >= 0 && position < FRecordCount; position += Direction) {
        const int index = FIndexList ? FIndexList->Item(position) : position;
        for (size_t i = 0; i < count; ++i) {
            values[i] = Variant::Null();
            DoGetFieldData(index, fields[i], values[i]);
        }
        if (FFilterPredicate->Accept(FFilterValues.data()))
            break;
    }
    FRecordNumber = position - Direction;
    FFilterPassed = position >= 0 && position < FRecordCount ? position : -1;
}

} // namespace PmData
