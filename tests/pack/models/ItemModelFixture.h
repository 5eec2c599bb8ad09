/*
 * Builds a fixture that puts TPmItemModel over a TDataSource over a TPmData whose records are
 * forty TMember values held in a vector. The dataset's callbacks count, read, write, insert and
 * delete directly in that vector by record index, so a test can check the model against the vector
 * itself. SetUp installs an exception reporter that collects messages, binds the dataset and then
 * attaches a fatal QAbstractItemModelTester before the model gets its source and before the
 * dataset opens. TearDown releases everything in reverse order and restores the previous reporter
 * last.
 */
#pragma once
// A TPmItemModel as a program uses it: over a TDataSource over a TPmData over
// a vector of members, watched by Qt's own model tester in fatal mode, so
// every signal the model sends is checked against what it answers.

#include "pack/data/PmDataEvents.h"
#include "pack/models/PmItemModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/Exceptions.h"
#include "tests/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PmModelsTest {

using namespace PmData;
using namespace PmModels;

struct TMember
{
    int Id = 0;
    QString Name;
    double Fee = 0;
    bool Paid = false;
};

// Field numbers match the order in which BindMembers adds the field defs, counted from 1, so
// reordering the Add calls would send each value to the wrong member.
enum TMemberField { mfId = 1, mfName, mfFee, mfPaid };

inline void BindMembers(TPmData* DataSet, std::vector<TMember>& Members)
{
    DataSet->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    DataSet->FieldDefs()->Add(QStringLiteral("Name"), ftString, 30);
    DataSet->FieldDefs()->Add(QStringLiteral("Fee"), ftFloat);
    DataSet->FieldDefs()->Add(QStringLiteral("Paid"), ftBoolean);
    // Every callback captures Members by reference, so the vector must outlive the dataset; the
    // fixture keeps it as a member beside Data.
    DataSet->OnCountRecords = [&Members](TDataSet*, int& Count) { Count = int(Members.size()); };
    DataSet->OnGetFieldData = [&Members](TDataSet*, int Index, TField* Field, Variant& Data) {
        const TMember& m = Members[size_t(Index)];
        switch (Field->FieldNo()) {
        case mfId: Data = m.Id; break;
        case mfName: Data = m.Name; break;
        case mfFee: Data = m.Fee; break;
        case mfPaid: Data = m.Paid; break;
        }
    };
    DataSet->OnSetFieldData = [&Members](TDataSet*, int Index, TField* Field, const Variant& Data) {
        TMember& m = Members[size_t(Index)];
        switch (Field->FieldNo()) {
        // A null value becomes 0, false or VarToStr's text, so clearing a field never leaves a
        // member unset.
        case mfId: m.Id = Data.IsNull() ? 0 : Data.AsInteger(); break;
        case mfName: m.Name = VarToStr(Data); break;
        case mfFee: m.Fee = Data.IsNull() ? 0 : Data.AsDouble(); break;
        case mfPaid: m.Paid = !Data.IsNull() && Data.AsBoolean(); break;
        }
    };
    // Inserting or erasing at Index keeps each record index equal to its position in the vector,
    // which the read and write callbacks depend on.
    DataSet->OnInsertRecord = [&Members](TDataSet*, int Index) { Members.insert(Members.begin() + Index, TMember()); };
    DataSet->OnDeleteRecord = [&Members](TDataSet*, int Index) { Members.erase(Members.begin() + Index); };
}

inline std::vector<TMember> MakeMembers(int Count)
{
    std::vector<TMember> members;
    for (int i = 1; i <= Count; ++i)
        members.push_back({i, QStringLiteral("Member%1").arg(i, 3, 10, QLatin1Char('0')), i * 2.5, i % 3 == 0});
    return members;
}

class ItemModelFixture : public ::testing::Test
{
protected:
    std::vector<TMember> Members = MakeMembers(40);
    TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    std::unique_ptr<TPmItemModel> Model;
    std::unique_ptr<QAbstractItemModelTester> Tester;
    std::vector<QString> Reported;
    TExceptionReporter SavedReporter;

    void SetUp() override
    {
        // The previous reporter is kept so TearDown can restore it; until then every reported
        // exception's message is collected in Reported for the tests to inspect.
        SavedReporter = SetExceptionReporter([this](const Exception& E) { Reported.push_back(E.Message()); });
        Data = new TPmData(nullptr);
        BindMembers(Data, Members);
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Model = std::make_unique<TPmItemModel>();
        // The tester is attached before the model gets its source and before the dataset opens, so
        // the signals sent while binding and opening are checked as well.
        Tester = std::make_unique<QAbstractItemModelTester>(Model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        Model->SetDataSource(Source);
        Data->Open();
    }

    void TearDown() override
    {
        // The tester goes before the model it watches, and the model before the source and dataset
        // it reads.
        Tester.reset();
        Model.reset();
        Source->Free();
        Data->Free();
        SetExceptionReporter(SavedReporter);
    }

    // Reads the display role of one cell through an index, the same way a view would.
    QString Text(int Row, int Column) const { return Model->index(Row, Column).data().toString(); }

    // The display texts of a column, top to bottom.
    QStringList ColumnTexts(int Column) const
    {
        QStringList texts;
        for (int r = 0; r < Model->rowCount(); ++r)
            texts << Text(r, Column);
        return texts;
    }
};

} // namespace PmModelsTest
