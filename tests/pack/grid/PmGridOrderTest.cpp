/*
 * Tests the order helpers: parsing and formatting order text such as "Name,Amount DESC",
 * converting it to and from index field names with or without suffixes, rewriting and reading the
 * top-level ORDER BY of SQL text, and applying an order to a dataset through the change-order
 * registry. The registry tests add entries with ChangeOrderList().Add and remove them before they
 * end, so the next test finds the default "*TPmCustomData" entry again. TRows gives small datasets
 * whose rows come from field callbacks, and Names reads one column back in the dataset's current
 * order.
 */
#include "pack/grid/PmGridOrder.h"
#include "tests/pack/grid/PmGridOrderFixtures.h"

#include "pack/data/PmDataEvents.h"
#include "pack/data/PmList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace PmGrids;
using namespace PmData;
using PmGridOrderTest::TOrderPerson;
using PmGridOrderTest::TSqlTestData;

// ---- order-fields text and index field names ----

TEST(PmGridOrderText, ReadsSemicolonsAndLowerCaseAndWritesTheCanonicalForm)
{
    struct Case { const char* In; const char* Out; };
    // Items may be split by ";" or ",", spaces are trimmed, empty items are dropped, ASC is
    // removed and desc is written as DESC. A direction counts only as a separate word after a
    // name, so "Job Description" stays a name and a lone "DESC" is a name.
    const Case Cases[] = {
        {"name;amount desc", "name,amount DESC"},
        {" A , B DESC ,, C asc ", "A,B DESC,C"},
        {"Job Description", "Job Description"},            // "Desc..." is no direction
        {"Job Description desc", "Job Description DESC"},
        {"DESC", "DESC"},                                  // a lone word is a name
        {"", ""},
    };
    // Each input is parsed and formatted again; the result is the canonical form.
    for (const Case& C : Cases)
        EXPECT_EQ(FormatOrderFields(ParseOrderFields(QString::fromUtf8(C.In))), QString::fromUtf8(C.Out)) << C.In;
}

// Case, spacing, the separator and an explicit ASC do not matter; field sequence, direction and
// the number of fields do.
TEST(PmGridOrderText, ComparesIgnoringCaseAndSpacesButNotDirectionOrSequence)
{
    EXPECT_TRUE(CompareOrderFields(QStringLiteral("City, name desc"), QStringLiteral("city,Name DESC")));
    EXPECT_TRUE(CompareOrderFields(QStringLiteral("A;B"), QStringLiteral("A,B ASC")));
    EXPECT_FALSE(CompareOrderFields(QStringLiteral("A,B"), QStringLiteral("B,A")));
    EXPECT_FALSE(CompareOrderFields(QStringLiteral("A"), QStringLiteral("A DESC")));
    EXPECT_FALSE(CompareOrderFields(QStringLiteral("A"), QStringLiteral("A,B")));
}

TEST(PmGridOrderText, IndexFieldNamesWithAndWithoutSuffixes)
{
    // A list of index suffixes. The cases show ":D" (also lower-case) read as descending and ":A"
    // or ":N" as ascending; writing adds ":D" only to descending fields and nothing to ascending
    // ones.
    const QString FD = QStringLiteral(":A;:D;:N");
    EXPECT_EQ(OrderToIndexFields(QStringLiteral("City,Name DESC"), FD), QStringLiteral("City;Name:D"));
    EXPECT_EQ(IndexFieldsToOrder(QStringLiteral("City:A;Name:D"), FD), QStringLiteral("City,Name DESC"));
    EXPECT_EQ(IndexFieldsToOrder(QStringLiteral("City:N;Name:d"), FD), QStringLiteral("City,Name DESC"));
    // With no suffix list, DESC stays a word and only the separator changes between "," and ";".
    EXPECT_EQ(OrderToIndexFields(QStringLiteral("A,B DESC"), QString()), QStringLiteral("A;B DESC"));
    EXPECT_EQ(IndexFieldsToOrder(QStringLiteral("A;B DESC"), QString()), QStringLiteral("A,B DESC"));
}

// ---- SQL ----

TEST(PmGridOrderSql, RewritesOnlyTheTopLevelClauseAndKeepsWhatFollows)
{
    struct Case { const char* Sql; const char* Order; const char* Expected; };
    // RewriteSqlOrder replaces only the outermost ORDER BY. String literals, comments,
    // parenthesised subqueries and OVER windows are skipped. Names that are not plain identifiers,
    // or that are keywords such as Order and Desc, are double-quoted. "x; DROP TABLE t" splits at
    // ";" into two names, and the second is quoted as one identifier.
    const Case Cases[] = {
        // a clause is appended on a line of its own; a final ";" moves after it
        {"SELECT * FROM t", "A,B DESC", "SELECT * FROM t\nORDER BY A,B DESC"},
        {"SELECT * FROM t;  \n\n", "A", "SELECT * FROM t\nORDER BY A;"},
        {"SELECT *\r\nFROM t;\r\n", "A", "SELECT *\r\nFROM t\r\nORDER BY A;"},
        // an existing clause keeps what stands before it and its ";"
        {"SELECT * FROM t ORDER BY X;", "A", "SELECT * FROM t ORDER BY A;"},
        {"SELECT *\nFROM t\nORDER BY X, Y DESC\n", "A DESC", "SELECT *\nFROM t\nORDER BY A DESC\n"},
        // an empty order removes the clause and keeps the ";"
        {"SELECT * FROM t ORDER BY X;", "", "SELECT * FROM t;"},
        {"SELECT * FROM t\nORDER BY X", "", "SELECT * FROM t\n"},
        {"SELECT * FROM t", "", "SELECT * FROM t"},
        // LIMIT, OFFSET, FETCH, FOR stay behind the clause
        {"SELECT * FROM t ORDER BY X LIMIT 10 OFFSET 5;", "A DESC", "SELECT * FROM t ORDER BY A DESC LIMIT 10 OFFSET 5;"},
        {"SELECT * FROM t LIMIT 10;", "A", "SELECT * FROM t\nORDER BY A LIMIT 10;"},
        {"SELECT * FROM t ORDER BY X FETCH FIRST 5 ROWS ONLY", "A", "SELECT * FROM t ORDER BY A FETCH FIRST 5 ROWS ONLY"},
        {"SELECT * FROM t ORDER BY X FOR UPDATE", "", "SELECT * FROM t FOR UPDATE"},
        // window functions and subqueries keep their own ORDER BY
        {"SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS n FROM t", "A",
         "SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS n FROM t\nORDER BY A"},
        {"SELECT * FROM (SELECT * FROM t ORDER BY b LIMIT 3) s", "A",
         "SELECT * FROM (SELECT * FROM t ORDER BY b LIMIT 3) s\nORDER BY A"},
        {"SELECT * FROM (SELECT * FROM t ORDER BY b) s ORDER BY c LIMIT 2", "A",
         "SELECT * FROM (SELECT * FROM t ORDER BY b) s ORDER BY A LIMIT 2"},
        // literals and comments are not clauses
        {"SELECT 'ORDER BY x' AS s FROM t", "A", "SELECT 'ORDER BY x' AS s FROM t\nORDER BY A"},
        {"SELECT * FROM t -- ORDER BY x", "A", "SELECT * FROM t -- ORDER BY x\nORDER BY A"},
        // names that are not plain identifiers are quoted, quotes doubled
        {"SELECT * FROM t", "Job Description DESC,Say \"Hi\"",
         "SELECT * FROM t\nORDER BY \"Job Description\" DESC,\"Say \"\"Hi\"\"\""},
        {"SELECT * FROM t", "x; DROP TABLE t", "SELECT * FROM t\nORDER BY x,\"DROP TABLE t\""},
        {"SELECT * FROM t", "Order,Desc DESC", "SELECT * FROM t\nORDER BY \"Order\",\"Desc\" DESC"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(RewriteSqlOrder(QString::fromUtf8(C.Sql), QString::fromUtf8(C.Order)), QString::fromUtf8(C.Expected))
            << C.Sql << " / " << C.Order;
}

TEST(PmGridOrderSql, ReadsTheTopLevelOrderUnquoted)
{
    struct Case { const char* Sql; const char* Order; };
    // Reading removes double quotes, square brackets and backquotes and drops ASC; an ORDER BY
    // inside OVER or a missing clause reads as empty.
    const Case Cases[] = {
        {"SELECT * FROM t\nORDER BY a, b desc;", "a,b DESC"},
        {"select * from t order by A asc limit 4", "A"},
        {"SELECT * FROM t ORDER BY \"Job Description\" DESC, \"Say \"\"Hi\"\"\"", "Job Description DESC,Say \"Hi\""},
        {"SELECT * FROM t ORDER BY [My Field] ASC, `x`", "My Field,x"},
        {"SELECT a, SUM(b) OVER (ORDER BY c) FROM t", ""},
        {"SELECT * FROM t", ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ReadSqlOrder(QString::fromUtf8(C.Sql)), QString::fromUtf8(C.Order)) << C.Sql;

    const QString Order = QStringLiteral("Job Description DESC,Say \"Hi\",Id,Desc DESC,Order");
    // Writing and reading again gives back the same text, including the names that needed quoting.
    EXPECT_EQ(ReadSqlOrder(RewriteSqlOrder(QStringLiteral("SELECT * FROM t;"), Order)), Order);
}

// ---- datasets through the registry ----

namespace {

struct TRows
{
    // Ids 1 to 3 with names beta, alpha and gamma; any field other than Id reads the row's string,
    // so "Job Description" shows the same value as Name.
    std::vector<std::pair<int, QString>> Rows{{1, QStringLiteral("beta")}, {2, QStringLiteral("alpha")}, {3, QStringLiteral("gamma")}};

    void Wire(TPmData* Data)
    {
        Data->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Data->FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
        Data->FieldDefs()->Add(QStringLiteral("Job Description"), ftString, 20);
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            const auto& Row = Rows.at(size_t(Index));
            if (Field->FieldName() == QLatin1String("Id"))
                Value = Row.first;
            else
                Value = Row.second;
        };
    }
};

// Walks from First to Eof, so the cursor is left at the end of the dataset.
QStringList Names(TDataSet* Data)
{
    QStringList Result;
    for (Data->First(); !Data->Eof(); Data->Next())
        Result << Data->FieldByName(QStringLiteral("Name"))->AsString();
    return Result;
}

} // namespace

TEST(PmGridOrderDataSet, PackDatasetsAreOrderedByIndexFieldNames)
{
    TRows Rows;
    TPmData Data;
    Rows.Wire(&Data);
    Data.Open();

    // The pack dataset takes the order as IndexFieldNames, with the field spelled as the dataset
    // spells it and a " DESC" suffix.
    EXPECT_TRUE(ChangeDataSetOrder(&Data, QStringLiteral("name desc")));
    EXPECT_EQ(Data.IndexFieldNames(), QStringLiteral("Name DESC"));
    EXPECT_EQ(Names(&Data), QStringList({"gamma", "beta", "alpha"}));
    EXPECT_EQ(CurrentDataSetOrder(&Data), QStringLiteral("Name DESC"));

    EXPECT_TRUE(ChangeDataSetOrder(&Data, QStringLiteral("Id")));
    // Ordered by Id 1, 2, 3 the names read beta, alpha, gamma; an empty order then clears the
    // index fields.
    EXPECT_EQ(Names(&Data), QStringList({"beta", "alpha", "gamma"}));
    EXPECT_TRUE(ChangeDataSetOrder(&Data, QString()));
    EXPECT_EQ(CurrentDataSetOrder(&Data), QString());

    TSqlTestData Derived;  // a descendant of the pack's dataset matches "*TPmCustomData"
    // A descendant class finds the default entry through its "*TPmCustomData" pattern, and a null
    // dataset finds none.
    EXPECT_EQ(ChangeOrderList().Find(&Derived, true)->DSClassName, QStringLiteral("*TPmCustomData"));
    EXPECT_EQ(ChangeOrderList().Find(nullptr, true), nullptr);
}

TEST(PmGridOrderDataSet, ObjectTablesAreOrderedByIndexFieldNames)
{
    // The table's fields come from TOrderPerson's published Name and Age.
    PmList::TPmTable Table(nullptr, ClassOf<TOrderPerson>());
    Table.Open();
    const std::pair<const char*, int> People[] = {{"Ann", 31}, {"Bob", 45}, {"Cid", 27}};
    for (const auto& [Name, Age] : People) {
        Table.Append();
        Table.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8(Name));
        Table.FieldByName(QStringLiteral("Age"))->SetAsInteger(Age);
        Table.Post();
    }
    EXPECT_TRUE(ChangeDataSetOrder(&Table, QStringLiteral("age desc")));
    // Ages 31, 45 and 27 sorted descending give Bob, Ann, Cid.
    EXPECT_EQ(Names(&Table), QStringList({"Bob", "Ann", "Cid"}));
    EXPECT_EQ(CurrentDataSetOrder(&Table), QStringLiteral("Age DESC"));
}

TEST(PmGridOrderDataSet, ALinkedDetailKeepsItsMasterFieldsLeading)
{
    TRows MasterRows, DetailRows;
    TPmData Master, Detail;
    MasterRows.Wire(&Master);
    DetailRows.Wire(&Detail);
    TDataSource Source;
    Source.SetDataSet(&Master);
    Detail.SetMasterSource(&Source);
    Detail.SetMasterFields(QStringLiteral("Id"));

    // The detail fields passed as the third argument are put in front ("Id;Name") and left out
    // again when the order is read back; an empty order leaves only "Id".
    EXPECT_TRUE(ChangeDataSetOrder(&Detail, QStringLiteral("Name"), QStringLiteral("Id")));
    EXPECT_EQ(Detail.IndexFieldNames(), QStringLiteral("Id;Name"));
    EXPECT_EQ(CurrentDataSetOrder(&Detail, QStringLiteral("Id")), QStringLiteral("Name"));
    EXPECT_TRUE(ChangeDataSetOrder(&Detail, QString(), QStringLiteral("Id")));
    EXPECT_EQ(Detail.IndexFieldNames(), QStringLiteral("Id"));

    // Without a master link the detail fields play no part.
    Detail.SetMasterSource(nullptr);
    // Without the master link, Id is no longer removed from what is read back.
    EXPECT_EQ(CurrentDataSetOrder(&Detail, QStringLiteral("Id")), QStringLiteral("Id"));
}

TEST(PmGridOrderDataSet, LaterEntriesWinWhateverWasFoundBefore)
{
    TChangeOrderList& List = ChangeOrderList();
    TSqlTestData Data;
    bool Valid = false;
    // The entry's test is asked on every Find, so switching Valid moves the answer between this
    // entry and the default in both directions.
    TChangeOrderItem* Item = List.Add(QStringLiteral("TSqlTestData"), coChangeOrderFields, false,
                                      [&Valid](TDataSet*, TChangeOrder) { return Valid; });
    // The answer follows the entries' tests every time, in both directions.
    EXPECT_EQ(List.Find(&Data, true)->DSClassName, QStringLiteral("*TPmCustomData"));
    Valid = true;
    EXPECT_EQ(List.Find(&Data, true), Item);
    Valid = false;
    EXPECT_EQ(List.Find(&Data, true)->DSClassName, QStringLiteral("*TPmCustomData"));

    // A custom entry applies only in the directions it has a handler for.
    TChangeOrderItem* Custom = List.Add(QStringLiteral("TSqlTestData"), coCustomChangeOrder);
    QString Seen;
    // This entry has only a change handler: ChangeDataSetOrder uses it, but Find with false skips
    // it and returns the default.
    Custom->CustomChangeOrder = [&Seen](TDataSet*, const QString& Order) { Seen = Order; };
    EXPECT_TRUE(ChangeDataSetOrder(&Data, QStringLiteral("Id DESC")));
    EXPECT_EQ(Seen, QStringLiteral("Id DESC"));
    EXPECT_EQ(List.Find(&Data, false)->DSClassName, QStringLiteral("*TPmCustomData"));
    List.Remove(Custom);
    List.Remove(Item);
    EXPECT_EQ(List.Find(&Data, true)->DSClassName, QStringLiteral("*TPmCustomData"));
}

TEST(PmGridOrderDataSet, SqlTextTakesOnlyFieldNamesAndAFailedChangeKeepsTheOldOrder)
{
    TChangeOrderList& List = ChangeOrderList();
    // With coChangeOrderFields the order is written into CommandText.
    TChangeOrderItem* Item = List.Add(QStringLiteral("TSqlTestData"), coChangeOrderFields);
    TRows Rows;
    TSqlTestData Data;
    Rows.Wire(&Data);
    Data.SetCommandText(QStringLiteral("SELECT * FROM t;"));
    Data.Open();

    bool AscendOnly = true;
    // "Bogus" is dropped, names take the dataset's spelling, and "Job Description" is quoted in
    // the SQL. AscendOnly goes in true and comes back false.
    EXPECT_TRUE(ChangeDataSetOrder(&Data, QStringLiteral("name desc;Bogus;job description"), {}, &AscendOnly));
    EXPECT_FALSE(AscendOnly);
    EXPECT_EQ(Data.CommandText(), QStringLiteral("SELECT * FROM t\nORDER BY Name DESC,\"Job Description\";"));
    EXPECT_EQ(CurrentDataSetOrder(&Data), QStringLiteral("Name DESC,Job Description"));
    EXPECT_TRUE(Data.Active());

    const QString Before = Data.CommandText();
    // The next SetCommandText throws; the exception reaches the caller, while the statement, the
    // open state and the order read back stay as before.
    Data.FailNextWrite = true;
    EXPECT_THROW(ChangeDataSetOrder(&Data, QStringLiteral("Id")), Exception);
    EXPECT_EQ(Data.CommandText(), Before);
    EXPECT_TRUE(Data.Active());
    EXPECT_EQ(CurrentDataSetOrder(&Data), QStringLiteral("Name DESC,Job Description"));

    // The same dataset kept as a list of lines.
    TChangeOrderItem* Lines = List.Add(QStringLiteral("TSqlTestData"), coChangeSQLOrderFields);
    Data.SQL()->Add(QStringLiteral("SELECT *"));
    Data.SQL()->Add(QStringLiteral("FROM t;"));
    EXPECT_TRUE(ChangeDataSetOrder(&Data, QStringLiteral("Id DESC")));
    EXPECT_EQ(Data.SQL()->Text(), QStringLiteral("SELECT *\r\nFROM t\r\nORDER BY Id DESC;\r\n"));
    EXPECT_EQ(CurrentDataSetOrder(&Data), QStringLiteral("Id DESC"));
    // Both entries are removed so the registry is back to its default.
    List.Remove(Lines);
    List.Remove(Item);
}
