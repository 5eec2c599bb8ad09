/*
 * Copies a plain Row into the property-backed item and back, field by field. Only the date passes
 * through a conversion: ToDateValue one way and FromDateValue the other.
 */
#include "bench/BenchRowItem.h"

#include "bench/BenchOursData.h"

namespace Bench {

TRowItem::TRowItem(const Row& row)
    : FId(row.Id), FName(row.Name), FAmount(row.Amount), FDate(ToDateValue(row.Date)), FQuantity(row.Quantity),
      FCode(row.Code)
{
}

Row TRowItem::ToRow() const
{
    Row row;
    row.Id = FId;
    row.Name = FName;
    row.Amount = FAmount;
    row.Date = FromDateValue(FDate);
    row.Quantity = FQuantity;
    row.Code = FCode;
    return row;
}

} // namespace Bench
