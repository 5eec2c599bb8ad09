#pragma once
// A TPmData over a vector of rows, wired the way a program wires it: six field
// definitions and the data events answered from the vector by stored index.

#include "bench/BenchContext.h"
#include "platform/rtl/DateTime.h"

#include <memory>

class TDataSet;
class TField;

namespace PmData {
class TPmCustomData;
class TPmData;
}

namespace Bench {

// Packets written and read as the bench's files are: comma, point, ISO dates.
void UseBenchPacketFormat(PmData::TPmCustomData& dataSet);

// Row dates as the platform's date values and back.
TDate ToDateValue(const QDate& date);
QDate FromDateValue(TDateTime value);

// Reads only: OnCountRecords and OnGetFieldData.
std::unique_ptr<PmData::TPmData> MakeRowDataSet(const std::vector<Row>& rows);
// Reads and stores: also OnSetFieldData, OnInsertRecord and OnDeleteRecord.
std::unique_ptr<PmData::TPmData> MakeStoringRowDataSet(std::vector<Row>& rows);

// The six fields of an open row dataset, found once as a grid's columns would.
struct RowFields
{
    explicit RowFields(TDataSet& dataSet);
    // Adds the current record's six values.
    void AddTo(RowChecksum& sum) const;

    TField* Id;
    TField* Name;
    TField* Amount;
    TField* Date;
    TField* Quantity;
    TField* Code;
};

} // namespace Bench
