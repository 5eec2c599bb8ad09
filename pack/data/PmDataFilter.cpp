// TPmCustomData: the Filter text and its options. The text is compiled into a
// predicate whenever it could take effect (set on an open filtered dataset,
// Filtered switched on, the dataset opened filtered), so a bad text fails at
// once and never during a fetch; a failure leaves the filter in force before
// it untouched. The predicate is dropped at close, since it holds the fields.

#include "pack/data/PmData.h"

namespace PmData {

std::unique_ptr<TPmFilterPredicate> TPmCustomData::CompileFilterText(const QString& Text,
                                                                   TFilterOptions Options) const
{
    if (Text.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<TPmFilterPredicate>(Text, this, Options);
}

void TPmCustomData::ReplaceFilterPredicate(std::unique_ptr<TPmFilterPredicate> Predicate)
{
    FFilterPredicate = std::move(Predicate);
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
        ReplaceFilterPredicate(std::move(predicate));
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
        ReplaceFilterPredicate(std::move(predicate));
    } else {
        FFilterOptions = Value;
    }
}

void TPmCustomData::DoTextFilter(bool& Accept)
{
    // Each value is read into the buffer's slot as a display read would, so
    // an accepted record does not fetch it again.
    const std::vector<TField*>& fields = FFilterPredicate->Fields();
    FFilterValues.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        FFilterValues[i] = &BufferValue(FFilterBuffer, fields[i]);
    Accept = FFilterPredicate->Accept(FFilterValues.data());
}

} // namespace PmData
