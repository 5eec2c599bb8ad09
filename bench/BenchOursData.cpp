/*
 * Builds TPmData datasets whose records live in a caller's vector of rows: six field definitions,
 * the bench packet format, and data events that read or write the vector by stored index.
 * MakeRowDataSet answers only count and field reads. MakeStoringRowDataSet adds set, insert and
 * delete events that edit the vector in place, so loading a file fills it. Both events capture the
 * vector by reference, so it must outlive the dataset. Dates cross as day counts from the
 * platform's day 0, and RowFields finds the six fields once so AddTo can feed the current record
 * to a checksum.
 */
#include "bench/BenchOursData.h"

#include "pack/data/PmDataEvents.h"
#include "pack/data/PmDataPacket.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

namespace Bench {

namespace {

// Day 0 of the platform's date-time values.
const qint64 kDateTimeEpoch = QDate(1899, 12, 30).toJulianDay();

// The switches below compare FieldNo against these numbers, so they must keep the order in which
// the field definitions are added, starting at 1.
enum FieldNumber { IdNo = 1, NameNo, AmountNo, DateNo, QuantityNo, CodeNo };

std::unique_ptr<PmData::TPmData> MakeDataSet(const std::vector<Row>& rows)
{
    auto dataSet = std::make_unique<PmData::TPmData>();
    TFieldDefs* defs = dataSet->FieldDefs();
    defs->Add(QStringLiteral("Id"), ftInteger);
    defs->Add(QStringLiteral("Name"), ftWideString, 40);
    defs->Add(QStringLiteral("Amount"), ftFloat);
    defs->Add(QStringLiteral("Date"), ftDate);
    defs->Add(QStringLiteral("Quantity"), ftInteger);
    defs->Add(QStringLiteral("Code"), ftWideString, 10);

    UseBenchPacketFormat(*dataSet);

    // The count is read from the vector on each call, so rows inserted or deleted through the
    // storing events show up at once.
    dataSet->OnCountRecords = [&rows](TDataSet*, int& count) { count = int(rows.size()); };
    dataSet->OnGetFieldData = [&rows](TDataSet*, int index, TField* field, Variant& data) {
        // The index is used directly as a position in the vector, so record index and vector
        // position must stay in step.
        const Row& row = rows[std::size_t(index)];
        switch (field->FieldNo()) {
        case IdNo:
            data = row.Id;
            break;
        case NameNo:
            data = row.Name;
            break;
        case AmountNo:
            data = row.Amount;
            break;
        case DateNo:
            data = ToDateValue(row.Date);
            break;
        case QuantityNo:
            data = row.Quantity;
            break;
        case CodeNo:
            data = row.Code;
            break;
        }
    };
    return dataSet;
}

} // namespace

void UseBenchPacketFormat(PmData::TPmCustomData& dataSet)
{
    PmData::TPmDataFormat* format = dataSet.DataFormat();
    format->SetDecimalSeparator(QLatin1Char('.'));
    format->SetDateSeparator(QLatin1Char('-'));
    format->SetDateFormat(QStringLiteral("yyyy/mm/dd"));
}

TDate ToDateValue(const QDate& date)
{
    // A day count from day 0: 1899-12-31 gives 1.0 and 1900-01-01 gives 2.0.
    return TDate(double(date.toJulianDay() - kDateTimeEpoch));
}

QDate FromDateValue(TDateTime value)
{
    // The cast to qint64 drops any time of day, so 2.75 becomes day 2, which is 1900-01-01.
    return QDate::fromJulianDay(kDateTimeEpoch + qint64(value.Value));
}

std::unique_ptr<PmData::TPmData> MakeRowDataSet(const std::vector<Row>& rows)
{
    return MakeDataSet(rows);
}

std::unique_ptr<PmData::TPmData> MakeStoringRowDataSet(std::vector<Row>& rows)
{
    std::unique_ptr<PmData::TPmData> dataSet = MakeDataSet(rows);
    dataSet->OnSetFieldData = [&rows](TDataSet*, int index, TField* field, const Variant& data) {
        Row& row = rows[std::size_t(index)];
        // A null or empty value stores zero, an empty string or a null date rather than leaving
        // the old value in place.
        const bool null = data.IsNull() || data.IsEmpty();
        switch (field->FieldNo()) {
        case IdNo:
            row.Id = null ? 0 : data.AsInteger();
            break;
        case NameNo:
            row.Name = null ? QString() : data.AsString();
            break;
        case AmountNo:
            row.Amount = null ? 0 : data.AsDouble();
            break;
        case DateNo:
            row.Date = null ? QDate() : FromDateValue(data.AsDateTime());
            break;
        case QuantityNo:
            row.Quantity = null ? 0 : data.AsInteger();
            break;
        case CodeNo:
            row.Code = null ? QString() : data.AsString();
            break;
        }
    };
    dataSet->OnInsertRecord = [&rows](TDataSet*, int index) {
        // A default Row goes in at the index, shifting later rows up by one, before OnSetFieldData
        // fills its fields.
        rows.insert(rows.begin() + index, Row());
    };
    // Erasing shifts every later row down by one, matching the record indices after the delete.
    dataSet->OnDeleteRecord = [&rows](TDataSet*, int index) { rows.erase(rows.begin() + index); };
    return dataSet;
}

RowFields::RowFields(TDataSet& dataSet)
    : Id(dataSet.FieldByName(QStringLiteral("Id"))), Name(dataSet.FieldByName(QStringLiteral("Name"))),
      Amount(dataSet.FieldByName(QStringLiteral("Amount"))), Date(dataSet.FieldByName(QStringLiteral("Date"))),
      Quantity(dataSet.FieldByName(QStringLiteral("Quantity"))), Code(dataSet.FieldByName(QStringLiteral("Code")))
{
}

void RowFields::AddTo(RowChecksum& sum) const
{
    // Dates are turned back into QDate so the checksum sees the same values as a Row added
    // directly.
    sum.Add(Id->AsInteger(), Name->AsString(), Amount->AsFloat(),
            FromDateValue(Date->AsDateTime()), Quantity->AsInteger(),
            Code->AsString());
}

} // namespace Bench
