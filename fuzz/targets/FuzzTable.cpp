/*
 * Builds a TPmData whose records live in this object's FRows, rows of nine variants, and whose
 * handlers count, read, write, insert and delete those rows by record index. The nine field
 * definitions fix the column order, so the value of field number N sits at index N-1 of a row.
 * Sample rows go straight into FRows, so they must be added before the dataset opens and counts
 * its records. FormatSettingsSnapshot joins the global settings into one text that targets compare
 * before and after a load.
 */
#include "fuzz/targets/FuzzTable.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/FormatSettings.h"

using namespace PmData;

TFuzzTable::TFuzzTable() : FData(new TPmData(nullptr))
{
    FData->SetName(QStringLiteral("Table"));
    TFieldDefs* Defs = FData->FieldDefs();
    Defs->Add(QStringLiteral("Id"), ftInteger);
    Defs->Add(QStringLiteral("Name"), ftString, 20);
    Defs->Add(QStringLiteral("Amount"), ftFloat);
    Defs->Add(QStringLiteral("Price"), ftCurrency);
    Defs->Add(QStringLiteral("Day"), ftDate);
    Defs->Add(QStringLiteral("Stamp"), ftDateTime);
    Defs->Add(QStringLiteral("Done"), ftBoolean);
    Defs->Add(QStringLiteral("Big"), ftLargeint);
    Defs->Add(QStringLiteral("Note"), ftWideString, 40);
    // The count is whatever FRows holds when the dataset asks for it.
    FData->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(FRows.size()); };
    FData->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
        // at() throws std::out_of_range for an index outside FRows or a row.
        Value = FRows.at(size_t(Index)).at(size_t(Field->FieldNo() - 1));
    };
    FData->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
        FRows.at(size_t(Index)).at(size_t(Field->FieldNo() - 1)) = Value;
    };
    FData->OnInsertRecord = [this](TDataSet*, int Index) {
        // A new row starts as nine nulls, one per field definition, and goes in before Index; an
        // Index equal to the size appends it.
        FRows.insert(FRows.begin() + Index, std::vector<Variant>(9, Variant::Null()));
    };
    FData->OnDeleteRecord = [this](TDataSet*, int Index) { FRows.erase(FRows.begin() + Index); };
}

TFuzzTable::~TFuzzTable()
{
    // Never saved on the way out: no file name is ever set.
    FData->Free();
}

void TFuzzTable::AddSampleRows()
{
    FRows.push_back({Variant(1), Variant(QStringLiteral("Anna")), Variant(12.5), Variant(Currency::FromRaw(32500)),
                     Variant(TDateTime(45000)), Variant(TDateTime(45000.5)), Variant(true), Variant(Int64(1) << 40),
                     Variant(QStringLiteral("Grüße, \"quoted\""))});
    // The second row is all null except its Id of 2.
    FRows.push_back(std::vector<Variant>(9, Variant::Null()));
    FRows.back()[0] = Variant(2);
}

QStringList TFuzzTable::RowTexts() const
{
    QStringList Texts;
    for (const std::vector<Variant>& Row : FRows) {
        QStringList Values;
        for (const Variant& Value : Row)
            Values << VarToStr(Value);
        // The unit separator 0x1F joins values, so commas or quotes inside a value do not blur two
        // values together.
        Texts << Values.join(QChar(0x1F));
    }
    return Texts;
}

QString FormatSettingsSnapshot()
{
    const TFormatSettings& S = FormatSettings;
    // The null rule is written as "strict" or "relaxed" so that it compares as text with the
    // separators and formats.
    return QStringList{S.DecimalSeparator, S.DateSeparator, S.TimeSeparator, S.ShortDateFormat, S.LongTimeFormat,
                       NullStrictConvert ? QStringLiteral("strict") : QStringLiteral("relaxed")}
        .join(QChar(0x1F));
}
