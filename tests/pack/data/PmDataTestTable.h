#pragma once
// A TPmData over rows of variants kept by the test, wired as an application
// would wire it, with a log of every handler call.

#include "pack/data/PmDataEvents.h"
#include "pack/data/PmIndexList.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "tests/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PmDataTest {

using namespace PmData;

// Fields "Id" (integer), "Name" (text 20) and "Amount" (float).
struct TRow
{
    Variant Id, Name, Amount;
};

class PmDataTable : public ::testing::Test
{
protected:
    std::vector<TRow> Rows;
    TPmData* Data = nullptr;
    QStringList Log;          // "count", "insert 3", "set 3 Name=x", "delete 2"
    int Fetches = 0;          // OnGetFieldData calls for display
    int SortFetches = 0;      // ... with IndexFieldState true
    bool LogFetches = false;  // also log "get <index> <field>"

    void SetUp() override
    {
        Data = new TPmData(nullptr);
        Data->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Data->FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
        Data->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
        Wire(Data);
    }

    void TearDown() override
    {
        if (Data)
            Data->Free();
    }

    void Wire(TPmData* DataSet)
    {
        DataSet->OnCountRecords = [this](TDataSet*, int& Count) {
            Log << QStringLiteral("count");
            Count = int(Rows.size());
        };
        DataSet->OnGetFieldData = [this](TDataSet* Sender, int Index, TField* Field, Variant& Value) {
            if (static_cast<TPmCustomData*>(Sender)->IndexFieldState())
                ++SortFetches;
            else
                ++Fetches;
            if (LogFetches)
                Log << QStringLiteral("get %1 %2").arg(Index).arg(Field->FieldName());
            Value = Cell(Rows.at(size_t(Index)), Field);
        };
        DataSet->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            Log << QStringLiteral("set %1 %2=%3").arg(Index).arg(Field->FieldName(), VarToStr(Value));
            Cell(Rows.at(size_t(Index)), Field) = Value;
        };
        DataSet->OnInsertRecord = [this](TDataSet*, int Index) {
            Log << QStringLiteral("insert %1").arg(Index);
            Rows.insert(Rows.begin() + Index, TRow{Variant::Null(), Variant::Null(), Variant::Null()});
        };
        DataSet->OnDeleteRecord = [this](TDataSet*, int Index) {
            Log << QStringLiteral("delete %1").arg(Index);
            Rows.erase(Rows.begin() + Index);
        };
    }

    static Variant& Cell(TRow& Row, TField* Field)
    {
        switch (Field->FieldNo()) {
        case 1: return Row.Id;
        case 2: return Row.Name;
        default: return Row.Amount;
        }
    }

    void Add(int Id, const Variant& Name, const Variant& Amount = Variant::Null())
    {
        Rows.push_back(TRow{Variant(Id), Name, Amount});
    }

    TField* F(const char* Name) const { return Data->FieldByName(QString::fromLatin1(Name)); }

    // The values of one field from the first record to the last.
    QStringList Column(const char* Name)
    {
        QStringList values;
        Data->First();
        while (!Data->Eof()) {
            values << F(Name)->AsString();
            Data->Next();
        }
        return values;
    }

    QString Names() { return Column("Name").join(u','); }
    QString Ids() { return Column("Id").join(u','); }
};

// A data link with a window of several records, to see what a grid sees.
class TWindowLink : public TDataLink
{
public:
    explicit TWindowLink(TDataSource* Source, int Count)
    {
        SetBufferCount(Count);
        SetDataSource(Source);
    }
    ~TWindowLink() override { SetDataSource(nullptr); }
};

} // namespace PmDataTest
