/*
 * Provides test doubles for the filter builder. TTypedData creates a TPmData with one field per
 * field type and opens it, and Field looks a field up by name. TTestColumn implements
 * IPmFilterColumn over public fields that a test sets directly: grid options, clauses, delimiter,
 * dataset class name and filter text. Its two string lists are handed to InitFilterLists on
 * construction and returned by FilterList and FilterData. SetFilterText runs the optional Rejects
 * check first.
 */
#pragma once
// A column as the builder sees it, over a field of a small open TPmData, with
// the grid options and the dataset class name a test chooses.

#include "pack/data/PmDataEvents.h"
#include "pack/filter/PmFilter.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace PmFilterTest {

using namespace PmFilter;

// A dataset with one field of each type group the builder tells apart.
class TTypedData
{
public:
    TTypedData()
    {
        Data = new PmData::TPmData(nullptr);
        TFieldDefs* defs = Data->FieldDefs();
        defs->Add(QStringLiteral("Name"), ftWideString, 30);
        defs->Add(QStringLiteral("Qty"), ftInteger);
        defs->Add(QStringLiteral("Price"), ftFloat);
        defs->Add(QStringLiteral("D"), ftDate);
        defs->Add(QStringLiteral("T"), ftTime);
        defs->Add(QStringLiteral("Stamp"), ftDateTime);
        defs->Add(QStringLiteral("Active"), ftBoolean);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("Picture"), ftBlob);
        // Two names hold a space and a hyphen, beside the plain one-word names above.
        defs->Add(QStringLiteral("Order Date"), ftInteger);
        defs->Add(QStringLiteral("Unit-Price"), ftCurrency);
        // The count handler reports zero records, so the dataset opens with fields but no rows.
        Data->OnCountRecords = [](TDataSet*, int& Count) { Count = 0; };
        Data->Open();
    }
    ~TTypedData() { Data->Free(); }
    TField* Field(const char* Name) const { return Data->FieldByName(QString::fromLatin1(Name)); }

    PmData::TPmData* Data;
};

class TTestColumn : public IPmFilterColumn
{
public:
    explicit TTestColumn(TField* Field = nullptr) : Field(Field) { InitFilterLists(&List, &State); }

    TField* FilterField() const override { return Field; }
    QString FilterDataSetClassName() const override { return ClassName; }
    QChar DelimiterChar() const override { return Delimiter; }
    TPmGridFilterClauses FilterClauses() const override { return Clauses; }
    bool FilterDecimalSeparator() const override { return DecimalSeparator; }
    QString FilterText() const override { return Text; }
    void SetFilterText(const QString& Value) override
    {
        // An empty value is never passed to Rejects, so clearing the text always succeeds.
        if (Rejects && !Value.isEmpty() && Rejects(Value))
            throw EConvertError(QStringLiteral("rejected"));
        Text = Value;
        // Counts only accepted writes: a rejected value throws before Text or TextWrites change.
        ++TextWrites;
    }
    // The const_cast lets these const getters hand out the member lists as modifiable TStrings.
    TStrings* FilterList() const override { return const_cast<TStringList*>(&List); }
    TStrings* FilterData() const override { return const_cast<TStringList*>(&State); }
    // Copies the lines from Value into State rather than keeping the pointer.
    void SetFilterData(TStrings* Value) override { State.Assign(Value); }

    TField* Field;
    // The defaults give a plain TPmData with a comma delimiter, every clause allowed and no
    // decimal-separator option.
    QString ClassName = QStringLiteral("TPmData");
    QChar Delimiter = u',';
    TPmGridFilterClauses Clauses = TPmGridFilterClauses::All();
    bool DecimalSeparator = false;
    QString Text;
    int TextWrites = 0;
    std::function<bool(const QString&)> Rejects;
    TStringList List;
    TStringList State;
};

} // namespace PmFilterTest
