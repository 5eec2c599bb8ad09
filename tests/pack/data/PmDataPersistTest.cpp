// A dataset's data packet, files, zip entries and copies between datasets,
// seen through the event-driven dataset over an in-memory table.

#include "pack/data/PmDataEvents.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Zip.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace PmData;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty text
// instead of stopping the test here.
QByteArray ReadAll(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return QByteArray();
    return File.readAll();
}

// QFile opened WriteOnly truncates, so the file ends up holding exactly Bytes. ASSERT_TRUE can
// only return from a void function, which is why this helper returns nothing.
void WriteAll(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
}

// Size is left 0 for types without a length; the string fields below give 20, 40, 60 or 100.
struct TFieldSpec
{
    QString Name;
    TFieldType Type;
    int Size = 0;
};

// Rows of values kept by the test; the dataset reads and writes them through
// its data events.
class TTable
{
public:
    // The field list is fixed for the table's life; every dataset from Make gets the same fields
    // in the same order, and each row in Rows follows that order.
    explicit TTable(std::vector<TFieldSpec> Fields) : FFields(std::move(Fields)) {}

    // A dataset over this table with the table's fields.
    std::unique_ptr<TPmData> Make(const QString& Name = "Table")
    {
        auto Data = std::make_unique<TPmData>();
        Data->SetName(Name);
        for (const TFieldSpec& Spec : FFields)
            Data->FieldDefs()->Add(Spec.Name, Spec.Type, Spec.Size);
        // The events capture this, so the table must outlive every dataset it makes; the tests
        // declare the table first so it is destroyed last. The count is read from Rows on each
        // call, so rows put in Rows before Open are seen.
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        // Index is the row's position in Rows, and the column is found by the field's name, not by
        // the field's index in the dataset.
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            Value = Rows[Index][Column(Field)];
        };
        Data->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            Rows[Index][Column(Field)] = Value;
        };
        Data->OnInsertRecord = [this](TDataSet*, int Index) {
            // A new row starts as one Null per field, inserted at Index so later rows shift down
            // by one.
            Rows.insert(Rows.begin() + Index, std::vector<Variant>(FFields.size(), Null()));
        };
        Data->OnDeleteRecord = [this](TDataSet*, int Index) { Rows.erase(Rows.begin() + Index); };
        return Data;
    }

    // Linear, case-insensitive search by field name; the first matching spec wins, and -1 comes
    // back when no spec has that name.
    int Column(TField* Field) const
    {
        for (size_t I = 0; I < FFields.size(); ++I)
            if (FFields[I].Name.compare(Field->FieldName(), Qt::CaseInsensitive) == 0)
                return int(I);
        return -1;
    }

    // Public so tests fill rows before opening and inspect them afterward; each inner vector lists
    // its values in FFields order.
    std::vector<std::vector<Variant>> Rows;

private:
    std::vector<TFieldSpec> FFields;
};

// Nine fields, one for each kind of value the text format has to write and read: integer, wide and
// narrow string, float, boolean, date, date-time, currency and memo.
std::vector<TFieldSpec> AllKinds()
{
    return {{"Id", ftInteger},       {"Name", ftWideString, 60}, {"Price", ftFloat},
            {"Active", ftBoolean},   {"Day", ftDate},            {"Stamp", ftDateTime},
            {"Amount", ftCurrency},  {"Note", ftWideMemo},       {"Code", ftString, 20}};
}

// Rows that exercise the quoting and the empty forms; each row lists its
// values in the order of AllKinds().
std::vector<std::vector<Variant>> TrickyRows()
{
    // Row 2 holds a false boolean and a zero date, which Expected turns into Null. Row 6 is all
    // Null, and rows 3, 5 and 7 end in Nulls, so trailing empty values are covered.
    return {
        {1, "plain", 1.5, true, EncodeDate(2024, 3, 5), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0),
         Currency(12.34), "short note", "A1"},
        {2, "with, comma", -1234567.891, false, TDateTime(0.0), EncodeDate(1999, 12, 31),
         Currency(-0.5), "two\r\nlines", "B\"2"},
        {3, "\"quoted\" start", 0.001, Null(), Null(), Null(), Null(), "one\nline feed", Null()},
        {4, ";,leading delimiters", 1e20, true, EncodeDate(1900, 1, 1), EncodeDateTime(2000, 1, 1, 0, 0, 1, 0),
         Currency(1000000), "\"", "'single'"},
        {5, "Zoë 漢字 😀 ünïcödé", 3.14159265358979, Null(), Null(), Null(), Null(), Null(), "ñø€ 字"},
        {Null(), Null(), Null(), Null(), Null(), Null(), Null(), Null(), Null()},  // all empty
        {7, "\ttab\t|pipe|", 2.5, Null(), Null(), Null(), Null(), "trailing,\r\n", "last"},
    };
}

// What a row reads back as: false booleans and zero date-times are written as
// empty text and so come back null; empty text comes back null.
Variant Expected(const Variant& Value)
{
    if (Value.VType() == varBoolean && !Value.AsBoolean())
        return Null();
    if (Value.VType() == varDate && Value.AsDouble() == 0)
        return Null();
    // For example, "" in a string column is expected back as Null, just like a value that was
    // never set.
    if (Value.IsString() && Value.AsString().isEmpty())
        return Null();
    return Value;
}

// Walks the dataset from First in its current order and compares field F of record R with
// Rows[R][F], so Rows must list values in the dataset's field order. Doubles are compared within a
// few units in the last place, because they go through text; all other values go through
// VarSameValue.
void ExpectRows(TDataSet* DataSet, const std::vector<std::vector<Variant>>& Rows, const QString& Context)
{
    // On a count mismatch the ASSERT returns from the helper, so the walk never runs past the end.
    ASSERT_EQ(DataSet->RecordCount(), int(Rows.size())) << Context.toStdString();
    DataSet->First();
    for (size_t R = 0; R < Rows.size(); ++R, DataSet->Next()) {
        for (int F = 0; F < DataSet->FieldCount(); ++F) {
            TField* Field = DataSet->Fields()->Fields(F);
            const Variant Want = Expected(Rows[R][F]);
            const Variant Got = Field->Value();
            if (Want.VType() == varDouble)
                EXPECT_DOUBLE_EQ(Got.AsDouble(), Want.AsDouble())
                    << Context.toStdString() << " row " << R << " " << Field->FieldName().toStdString();
            else
                EXPECT_TRUE(VarSameValue(Got, Want))
                    << Context.toStdString() << " row " << R << " " << Field->FieldName().toStdString()
                    << ": got " << Got << " want " << Want;
        }
    }
}

// Format settings are reset before and after each test, so a test that changes the global
// FormatSettings cannot affect the next one. Dir is a fresh temporary directory that is removed
// when the fixture is destroyed.
class PmDataPersist : public ::testing::Test
{
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
    QTemporaryDir Dir;
};

}  // namespace

TEST_F(PmDataPersist, FilesRoundTripInEveryFormat)
{
    // Each case sets the text format's delimiter, quote, header row, separators and date and time
    // formats. The first case leaves every separator and format empty.
    struct Case
    {
        QChar Delimiter, Quote;
        bool Header;
        QChar Decimal, DateSep, TimeSep;
        QString DateFormat, TimeFormat;
    };
    // The four cases use comma, semicolon, tab and pipe as delimiters. They mix single and double
    // quotes, one file has no header row, and the rest vary the decimal comma, the date and time
    // separators and the formats.
    const Case Cases[] = {
        {u',', u'"', true, {}, {}, {}, {}, {}},
        {u';', u'\'', true, u',', u'-', {}, "yyyy/MM/dd", {}},
        {u'\t', u'"', false, {}, u'.', {}, "dd/MM/yyyy", "hh:nn:ss"},
        {u'|', u'"', true, u',', {}, u'.', "d/M/yyyy", "h:n:s"},
    };
    for (const Case& C : Cases) {
        const QString Context = QStringLiteral("delimiter %1 quote %2 header %3")
                                    .arg(C.Delimiter).arg(C.Quote).arg(C.Header);
        TTable Source(AllKinds());
        Source.Rows = TrickyRows();
        auto Data = Source.Make();
        // The one-element list just binds Format to the dataset's format, so the eight setters
        // below all apply to it.
        for (TPmDataFormat* Format : {Data->DataFormat()}) {
            Format->SetDelimiter(C.Delimiter);
            Format->SetQuoteChar(C.Quote);
            Format->SetHeaderRow(C.Header);
            Format->SetDecimalSeparator(C.Decimal);
            Format->SetDateSeparator(C.DateSep);
            Format->SetTimeSeparator(C.TimeSep);
            Format->SetDateFormat(C.DateFormat);
            Format->SetTimeFormat(C.TimeFormat);
        }
        Data->Open();
        const QString Name = Dir.filePath("roundtrip.txt");
        Data->SaveToFile(Name);
        // Saving uses the dataset's own separators, but the global decimal separator is still '.'
        // afterward.
        EXPECT_EQ(FormatSettings.DecimalSeparator, u'.') << "settings restored after saving";

        TTable Target(AllKinds());
        auto Copy = Target.Make();
        // Assign copies every format setting, so the reader parses the text with the same
        // delimiter, quote, header and separators the writer used.
        Copy->DataFormat()->Assign(Data->DataFormat());
        Copy->Open();
        Copy->LoadFromFile(Name);
        // "M/d/yyyy" is the reset global short date format; loading with yyyy/MM/dd or dd/MM/yyyy
        // must not leave it changed.
        EXPECT_EQ(FormatSettings.ShortDateFormat, "M/d/yyyy") << "settings restored after loading";
        // Compares against a fresh TrickyRows, passed through Expected by ExpectRows, because
        // Source.Rows now belongs to the first dataset.
        ExpectRows(Copy.get(), TrickyRows(), Context);
    }
}

TEST_F(PmDataPersist, DefaultFormatWritesTheExpectedText)
{
    TTable Source({{"Id", ftInteger}, {"Name", ftWideString, 40}, {"Price", ftFloat},
                   {"Active", ftBoolean}, {"Day", ftDate}, {"Amount", ftCurrency}});
    Source.Rows = {
        {1, "a,b", 1.5, true, EncodeDate(2024, 3, 5), Currency(2)},
        {2, "\"q", Null(), false, TDateTime(0.0), Null()},
        {Null(), Null(), Null(), Null(), Null(), Null()},
    };
    auto Data = Source.Make();
    Data->Open();
    const QString Name = Dir.filePath("default.txt");
    Data->SaveToFile(Name);
    // In this text, "a,b" is quoted because it contains the delimiter. True prints as True, the
    // date uses the default M/d/yyyy, and currency gets two decimals (2.00). On row 2 the quote is
    // doubled and wrapped, and everything after it is empty, so nothing follows. The all-Null row
    // is written as a lone pair of quotes, so the line is not empty.
    EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name,Price,Active,Day,Amount\r\n"
                                        "1,\"a,b\",1.5,True,3/5/2024,2.00\r\n"
                                        "2,\"\"\"q\"\r\n"
                                        "\"\"\r\n"));

    // A decimal comma is written as such, and only that form reads back.
    Data->DataFormat()->SetDecimalSeparator(u',');
    // With a decimal comma, 1,5 and 2,00 contain the comma delimiter and so are quoted. The '/' in
    // the date format becomes the '-' separator, so 5 March 2024 is written as 2024-03-05.
    Data->DataFormat()->SetDateFormat("yyyy/MM/dd");
    Data->DataFormat()->SetDateSeparator(u'-');
    Data->SaveToFile(Name);
    EXPECT_TRUE(ReadAll(Name).contains("1,\"a,b\",\"1,5\",True,2024-03-05,\"2,00\"\r\n")) << ReadAll(Name).toStdString();

    // The copy takes the fields and the rows; the rows are cleared so the target starts empty.
    TTable Target(Source);
    Target.Rows.clear();
    auto Copy = Target.Make();
    Copy->DataFormat()->Assign(Data->DataFormat());
    Copy->Open();
    WriteAll(Name, "Id,Price\r\n1,1.5\r\n");
    try {
        Copy->LoadFromFile(Name);
        FAIL() << "a point read as a decimal comma";
    } catch (const EDatabaseError& E) {
        EXPECT_TRUE(E.Message().startsWith("Error loading line 1 from DataPacket:\r'1,1.5'"))
            << E.Message().toStdString();
    }
}

TEST_F(PmDataPersist, HeaderColumnsAreMatchedByName)
{
    TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}, {"Price", ftFloat}});
    auto Data = Target.Make();
    Data->Open();
    struct Case { QByteArray Text; std::vector<std::vector<Variant>> Rows; };
    // Each load replaces the records left by the previous case, since ExpectRows checks for
    // exactly the listed rows. Null marks a column the file does not fill.
    const Case Cases[] = {
        {"price,ID\r\n2.5,1\r\n", {{1, Null(), 2.5}}},                        // reordered, any case
        {"Extra,Name\r\nskip,Bob\r\n", {{Null(), "Bob", Null()}}},           // unknown column skipped
        {"Name\r\nAnn\r\n\r\nBen\r\n", {{Null(), "Ann", Null()}, {Null(), "Ben", Null()}}},  // a subset, empty line skipped
        {"Id,Name,Price,More\r\n7,x,1,ignored\r\n", {{7, "x", 1.0}}},
    };
    const QString Name = Dir.filePath("header.txt");
    for (const Case& C : Cases) {
        WriteAll(Name, C.Text);
        // Without the append argument the load clears the existing records first.
        Data->LoadFromFile(Name);
        ExpectRows(Data.get(), C.Rows, QString::fromUtf8(C.Text));
    }
}

TEST_F(PmDataPersist, AFileWithoutMatchingColumnsLeavesTheRecords)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    Table.Rows = {{1, "kept"}, {2, "also kept"}};
    auto Data = Table.Make();
    Data->Open();
    const QString Bad = Dir.filePath("bad.txt");
    // No header name matches Id or Name, so the load is refused before any record is touched.
    WriteAll(Bad, "Other,Columns\r\n1,2\r\n");
    try {
        Data->LoadFromFile(Bad);
        FAIL() << "loaded a file without proper fields";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "There are no proper fields to load into this DataSet");
    }
    // The check for matching columns runs before the records are cleared, so both rows survive in
    // the table as well as in the dataset.
    EXPECT_EQ(Table.Rows.size(), 2u);
    EXPECT_EQ(Data->RecordCount(), 2);

    // The failed load silenced nothing: loading and saving still work.
    const QString Good = Dir.filePath("good.txt");
    WriteAll(Good, "Id,Name\r\n5,five\r\n");
    Data->LoadFromFile(Good);
    EXPECT_EQ(Data->RecordCount(), 1);
    // The file name is set only after the explicit load, so Close writes the changed record to
    // Good.
    Data->SetFileName(Good);
    Data->Edit();
    Data->FieldByName("Name")->SetAsString("changed");
    Data->Post();
    Data->Close();  // saves the changed data
    // Only the one loaded record is written, with the edited name and no quotes, since "changed"
    // contains no delimiter.
    EXPECT_EQ(ReadAll(Good), QByteArray("Id,Name\r\n5,changed\r\n"));
}

TEST_F(PmDataPersist, AFailingLineIsReportedOnce)
{
    std::vector<QString> Reported;
    // The reporter returned here is put back at the end. The lambda captures Reported by
    // reference, and Reported outlives the block that uses it.
    TExceptionReporter Previous = SetExceptionReporter([&](const Exception& E) { Reported.push_back(E.Message()); });
    {
        TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
        auto Data = Table.Make();
        const QString Name = Dir.filePath("failing.txt");
        // The second data line has a non-numeric Id, so loading stops after the first record.
        WriteAll(Name, "Id,Name\r\n1,one\r\nnot a number,two\r\n3,three\r\n");
        Data->SetFileName(Name);
        Data->Open();  // the automatic load reports its error
        ASSERT_EQ(Reported.size(), 1u);
        EXPECT_TRUE(Reported[0].startsWith("Error loading line 2 from DataPacket:\r'not a number,two'"))
            << Reported[0].toStdString();
        EXPECT_TRUE(Reported[0].contains("not a valid integer")) << Reported[0].toStdString();
        EXPECT_EQ(Data->RecordCount(), 1);  // the lines before the failing one

        // Called directly, the load raises and reports nothing itself.
        Reported.clear();
        // The exception propagates to the caller, so the reporter sees nothing.
        EXPECT_THROW(Data->LoadFromFile(Name), EDatabaseError);
        EXPECT_TRUE(Reported.empty());
        // An unchanged dataset does not overwrite the file it failed to read.
        Data->Close();
        EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name\r\n1,one\r\nnot a number,two\r\n3,three\r\n"));
    }
    SetExceptionReporter(Previous);
}

TEST_F(PmDataPersist, OpenLoadsAndCloseSavesTheFile)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    auto Data = Table.Make();
    const QString Name = Dir.filePath("auto.txt");
    // The byte-order mark is written as escaped bytes, and the quoted value spans a CRLF. Both
    // must survive the load.
    WriteAll(Name, "\xEF\xBB\xBFId,Name\r\n1,\"multi\r\nline\"\r\n2,Zoë\r\n");  // with a byte-order mark
    Data->SetFileName(Name);
    // Setting a file name marks the file name as stored with the format.
    EXPECT_TRUE(Data->DataFormat()->FileNameStored());
    Data->Open();
    ASSERT_EQ(Data->RecordCount(), 2);
    EXPECT_EQ(Data->FieldByName("Name")->AsString(), "multi\r\nline");
    EXPECT_EQ(Data->DataPacket()->Count(), 0);  // a file-backed packet is not kept
    Data->Close();  // unchanged and the file exists: nothing is written
    // The mark is still there because Close wrote nothing.
    EXPECT_TRUE(ReadAll(Name).startsWith("\xEF\xBB\xBF"));

    Data->Open();
    Data->Append();
    Data->FieldByName("Id")->SetAsInteger(3);
    Data->Post();
    Data->Close();
    // After the append the whole file is rewritten. The byte-order mark is gone, Zoë is encoded as
    // UTF-8 (C3 AB), the multi-line value is quoted again, and record 3 with a Null name is
    // written as just "3".
    EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name\r\n1,\"multi\r\nline\"\r\n2,Zo\xC3\xAB\r\n3\r\n"));

    // SaveToFile with an empty name on unchanged data whose file exists writes nothing.
    Data->Open();
    // The file is changed behind the open dataset, so a write would be visible as lost text.
    WriteAll(Name, "Id,Name\r\n9,edited elsewhere\r\n");
    // With no name, the dataset's own file is the target.
    Data->SaveToFile();
    EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name\r\n9,edited elsewhere\r\n"));
    QFile::remove(Name);
    Data->SaveToFile();  // the target is missing: written
    EXPECT_TRUE(ReadAll(Name).startsWith("Id,Name\r\n1,"));
}

TEST_F(PmDataPersist, SavingWritesEveryRecordAndKeepsOrderAndFilter)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    Table.Rows = {{1, "c"}, {2, "a"}, {3, "b"}};
    auto Data = Table.Make();
    Data->Open();
    // The index orders the records as a, b, c by Name, and the filter hides Id 3 (name "b").
    Data->SetIndexFieldNames("Name");
    Data->OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("Id")->AsInteger() != 3;
    };
    Data->SetFiltered(true);
    const QString Name = Dir.filePath("order.txt");
    Data->SaveToFile(Name);
    // The plain save ignores both index and filter and writes the stored order 1, 2, 3.
    EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name\r\n1,c\r\n2,a\r\n3,b\r\n"));  // stored order, unfiltered
    // With true, records follow the index (a, b, c), and the filtered-out b is still written.
    Data->SaveToFile(Name, true);
    EXPECT_EQ(ReadAll(Name), QByteArray("Id,Name\r\n2,a\r\n3,b\r\n1,c\r\n"));  // sorted, unfiltered
    EXPECT_EQ(Data->IndexFieldNames(), "Name");
    EXPECT_TRUE(Data->Filtered());
    // The current record after saving is "a", the first visible one in index order.
    EXPECT_EQ(Data->FieldByName("Name")->AsString(), "a");

    // Loading keeps them too.
    WriteAll(Name, "Id,Name\r\n4,z\r\n5,y\r\n");
    // The true argument appends: 3 existing records plus 2 loaded gives 5, a count that includes
    // the filtered-out Id 3. In Name order the visible records are a, c, y, z, so Last lands on z.
    Data->LoadFromFile(Name, true);
    EXPECT_EQ(Data->IndexFieldNames(), "Name");
    EXPECT_TRUE(Data->Filtered());
    EXPECT_EQ(Data->RecordCount(), 5);
    Data->Last();
    EXPECT_EQ(Data->FieldByName("Name")->AsString(), "z");
}

TEST_F(PmDataPersist, ZipEntriesOfTheSameNameTheNewestWins)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    auto Data = Table.Make();
    const QString Zip = Dir.filePath("data.zip");
    Data->SetZipFileName(Zip);
    // Only the file part of this path, "Parts.txt", is used as the entry name inside the archive.
    Data->SetFileName(Dir.filePath("sub/Parts.txt"));
    Data->Open();  // nothing to load yet
    Data->Append();
    Data->FieldByName("Id")->SetAsInteger(1);
    Data->Post();
    // The entry holds "Id,Name\r\n1\r\n", as checked at the end of the test.
    Data->Close();  // saved as entry "Parts.txt"
    // Clearing the rows means the next open shows only what it loads from the archive.
    Table.Rows.clear();

    {
        TZipFile Archive;
        Archive.Open(Zip, zmReadWrite);
        // This name differs from the first entry only in case, and it is added later. The open
        // below loads it, so entry names match case-insensitively and the last entry wins.
        Archive.Add("Id,Name\r\n2,newer\r\n", "PARTS.TXT");
        Archive.Close();
    }
    Data->Open();
    EXPECT_EQ(Data->RecordCount(), 1);
    EXPECT_EQ(Data->FieldByName("Name")->AsString(), "newer");
    Data->Edit();
    Data->FieldByName("Name")->SetAsString("newest");
    Data->Post();
    // Closing adds a third entry instead of replacing either existing one.
    Data->Close();

    TZipFile Archive;
    Archive.Open(Zip, zmRead);
    EXPECT_EQ(Archive.FileNames(), (QStringList{"Parts.txt", "PARTS.TXT", "Parts.txt"}));
    EXPECT_EQ(Archive.Read(0), QByteArray("Id,Name\r\n1\r\n"));
    EXPECT_EQ(Archive.Read(2), QByteArray("Id,Name\r\n2,newest\r\n"));
}

TEST_F(PmDataPersist, PacketKeptWithTheComponentLoadsAtOpen)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    Table.Rows = {{1, "one"}, {2, "two, too"}};
    auto Data = Table.Make();
    Data->Open();
    Data->SaveToFile(Dir.filePath("ignored.txt"));  // fills the packet as a side effect
    for (bool Compress : {false, true}) {
        // Both forms are taken from the packet filled by the save above.
        const QByteArray Storage = Data->DataPacket()->SaveToStorage(Compress);
        TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}});
        auto Copy = Target.Make();
        // The storage mode has to match how the bytes were made, compressed or raw.
        Copy->SetDataStorage(Compress ? dsCompress : dsStorage);
        Copy->DataPacket()->LoadFromStorage(Storage);
        Copy->Open();
        ExpectRows(Copy.get(), Table.Rows, Compress ? "compressed" : "raw");
        EXPECT_GT(Copy->DataPacket()->Count(), 0);  // no file: the packet stays with the component
    }
}

TEST_F(PmDataPersist, PacketStreamsWithItsComponentInEveryStorage)
{
    TTable Table({{"Id", ftInteger}, {"Name", ftWideString, 40}});
    Table.Rows = {{1, "one"}, {2, "two\r\nlines"}};
    // The packet keeps its own delimiter, quote and header setting with it.
    struct Format
    {
        QChar Delimiter, Quote;
        bool Header;
    };
    // Three formats times three storage modes gives nine stream round trips. The packet must carry
    // its own delimiter, quote and header setting in each of them.
    for (const Format& F : {Format{u',', u'"', true}, Format{u';', u'\'', true}, Format{u'\t', u'"', false}}) {
        for (TPmDataStorage Storage : {dsStrings, dsStorage, dsCompress}) {
            SCOPED_TRACE(QStringLiteral("delimiter %1 storage %2").arg(F.Delimiter).arg(int(Storage)).toStdString());
            auto Data = Table.Make();
            Data->DataFormat()->SetDelimiter(F.Delimiter);
            Data->DataFormat()->SetQuoteChar(F.Quote);
            Data->DataFormat()->SetHeaderRow(F.Header);
            Data->Open();
            // Close comes before the storage mode is set; the rows stay in Table because the
            // dataset only reaches them through its events.
            Data->SaveToFile(Dir.filePath("fill.txt"));  // fills the packet
            Data->Close();
            Data->SetDataStorage(Storage);
            TMemoryStream Stream;
            WriteComponent(&Stream, Data.get());
            const QByteArray Bytes = Stream.Data();
            // A dsStrings packet streams as a Strings property and the other modes as Storage.
            // Only compression hides the text "two", and the delimiter is written only when it is
            // not a comma.
            EXPECT_EQ(Bytes.contains("DataPacket.Strings"), Storage == dsStrings);
            EXPECT_EQ(Bytes.contains("DataPacket.Storage"), Storage != dsStrings);
            EXPECT_EQ(Bytes.contains("two"), Storage != dsCompress);
            EXPECT_FALSE(Bytes.contains("DataAssign"));  // no entries, not stored
            EXPECT_EQ(Bytes.contains("DataPacket.Delimiter"), F.Delimiter != u',');  // only when not the default

            TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}});
            auto Copy = Target.Make();
            Stream.SetPosition(0);
            ReadComponent(&Stream, Copy.get());
            // The streamed dataset gets the storage mode back, not just the data.
            EXPECT_EQ(Copy->DataStorage(), Storage);
            Copy->Open();
            // The target table starts empty, so the rows seen here can only come from the streamed
            // packet.
            ExpectRows(Copy.get(), Table.Rows, QString::number(int(Storage)));
        }
    }
    // Written while open, the fields made at open stay out of the stream
    // (the next open makes them again), and the copy opens with the rows.
    {
        auto Open = Table.Make();
        Open->Open();
        // Opening creates field components owned by the dataset.
        ASSERT_GT(Open->ComponentCount(), 0);
        TMemoryStream Written;
        WriteComponent(&Written, Open.get());
        EXPECT_FALSE(Written.Data().contains("TIntegerField"));
        EXPECT_FALSE(Written.Data().contains("TWideStringField"));
        TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}});
        // This target already holds the rows. The streamed dataset opens over them, and no fields
        // are left over from the stream.
        Target.Rows = Table.Rows;
        auto Copy = Target.Make();
        Written.SetPosition(0);
        ReadComponent(&Written, Copy.get());
        Copy->Open();
        ExpectRows(Copy.get(), Table.Rows, "written while open");
    }
    // A field the program made is stored and reads back as itself.
    {
        auto Made = Table.Make();
        // The field is owned by Made through its constructor argument, and it has a component name
        // so streaming can write it.
        auto* Id = new TIntegerField(Made.get());
        Id->SetName("MadeId");
        Id->SetFieldName("Id");
        TMemoryStream Written;
        WriteComponent(&Written, Made.get());
        TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}});
        auto Copy = Target.Make();
        Written.SetPosition(0);
        ReadComponent(&Written, Copy.get());
        // Exactly one component after reading means the stored field came back once and nothing
        // else was created.
        ASSERT_EQ(Copy->ComponentCount(), 1);
        EXPECT_EQ(As<TIntegerField>(Copy->Components(0))->FieldName(), "Id");
    }

    // An empty packet is not stored at all.
    auto Empty = Table.Make();
    TMemoryStream Stream;
    WriteComponent(&Stream, Empty.get());
    EXPECT_FALSE(Stream.Data().contains("DataPacket"));
}

TEST_F(PmDataPersist, CopiesRowsBetweenDatasets)
{
    TTable Source({{"CustNo", ftInteger}, {"Company", ftWideString, 40}, {"Extra", ftFloat}});
    Source.Rows = {{10, "Acme, Inc."}, {20, "Bits"}};
    auto From = Source.Make("Customers");
    From->Open();

    TTable Target({{"Id", ftInteger}, {"Name", ftWideString, 40}, {"Other", ftInteger}});
    Target.Rows = {{99, "old"}};
    auto To = Target.Make();
    To->Open();
    // None of Id, Name and Other matches CustNo, Company or Extra, so the copy is refused before
    // the target is cleared.
    try {
        To->LoadFromDataSet(From.get());
        FAIL() << "copied without a matching field";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "There are no proper fields to assign from DataSet 'Customers'");
    }
    EXPECT_EQ(Target.Rows.size(), 1u);  // nothing was cleared

    // Entries read "target=source" and match names case-insensitively, so "id" finds Id and
    // "company" finds Company.
    To->DataAssign()->Add("id=CustNo");
    To->DataAssign()->Add("Name=company");
    To->LoadFromDataSet(From.get());
    ExpectRows(To.get(), {{10, "Acme, Inc.", Null()}, {20, "Bits", Null()}}, "copied");
    // Without a file the packet follows the copied data.
    EXPECT_EQ(To->DataPacket()->ToStringList(), (QStringList{"Id,Name,Other", "10,\"Acme, Inc.\"", "20,Bits"}));

    // The true argument appends: 2 copied rows plus 2 more gives 4.
    To->LoadFromDataSet(From.get(), true);
    EXPECT_EQ(To->RecordCount(), 4);

    To->SaveToDataPacket(From.get());
    // Given the source dataset, the packet keeps only Id and Name, the two fields DataAssign maps,
    // and drops Other.
    EXPECT_EQ(To->DataPacket()->ToStringList(), (QStringList{"Id,Name", "10,\"Acme, Inc.\"", "20,Bits"}));
}

TEST_F(PmDataPersist, PythonCsvReadsWhatWeWrite)
{
    // The test is skipped rather than failed when no python3 executable is on the path.
    const QString Python = QStandardPaths::findExecutable("python3");
    if (Python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (scripts/setup installs it)";
    TTable Source(AllKinds());
    Source.Rows = TrickyRows();
    auto Data = Source.Make();
    Data->Open();
    const QString Name = Dir.filePath("python.csv");
    Data->SaveToFile(Name);

    // Python prints every field of every row as JSON; a record it reads
    // shorter (trailing empty values are not written) is padded with "".
    const QString Script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    rows = list(csv.reader(f))\n"
        "width = len(rows[0])\n"
        "print(json.dumps([r + [''] * (width - len(r)) for r in rows]))\n");
    // newline='' lets the csv module handle the CRLF inside quoted values itself. The first row is
    // the header, whose width pads every shorter row.
    QProcess Process;
    Process.start(Python, {"-c", Script, Name});
    // The wait is bounded at 30 seconds; a nonzero exit code prints Python's error output.
    ASSERT_TRUE(Process.waitForFinished(30000));
    ASSERT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
    const QByteArray Json = Process.readAllStandardOutput();

    // The same table as this dataset's own texts.
    QJsonArray Rows = QJsonDocument::fromJson(Json).array();
    // One header row plus the seven rows of TrickyRows.
    ASSERT_EQ(Rows.size(), int(TrickyRows().size()) + 1);
    QStringList Header;
    for (const QJsonValue& V : Rows[0].toArray())
        Header += V.toString();
    EXPECT_EQ(Header, (QStringList{"Id", "Name", "Price", "Active", "Day", "Stamp", "Amount", "Note", "Code"}));
    Data->First();
    for (int R = 1; R < Rows.size(); ++R, Data->Next()) {
        const QJsonArray Row = Rows[R].toArray();
        ASSERT_EQ(Row.size(), Data->FieldCount());
        for (int F = 0; F < Data->FieldCount(); ++F) {
            TField* Field = Data->Fields()->Fields(F);
            // The expected cell is the field's display text, blanked for a false boolean or a zero
            // date because those are written as empty text. For example, row 2 has an empty Active
            // and Day.
            QString Want = Field->Text();
            if (Field->DataType() == ftBoolean && !Field->IsNull() && !Field->AsBoolean())
                Want.clear();
            if (Field->DataType() == ftDate && !Field->IsNull() && Field->AsDateTime().Value == 0)
                Want.clear();
            EXPECT_EQ(Row[F].toString(), Want) << "row " << R << " " << Field->FieldName().toStdString();
        }
    }
}

TEST_F(PmDataPersist, ReadsARealSemicolonFileWithoutHeader)
{
    // PM_TEST_DATA_DIR is a compile-time string, so the path is fixed when the tests are built.
    const QString Name = QStringLiteral(PM_TEST_DATA_DIR "/NamedSequences-slice.txt");
    TTable Table({{"Sequence", ftWideString, 100}, {"CodePoints", ftWideString, 60}});
    auto Data = Table.Make();
    Data->DataFormat()->SetDelimiter(u';');
    Data->DataFormat()->SetHeaderRow(false);
    Data->Open();
    Data->LoadFromFile(Name);

    // Every non-empty line of the file is one record split at the semicolon.
    QStringList Lines = QString::fromUtf8(ReadAll(Name)).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 40);
    ASSERT_EQ(Data->RecordCount(), 40);
    Data->First();
    for (const QString& Line : Lines) {
        // Each line's text before the first semicolon is expected in Sequence and the text after
        // it in CodePoints.
        const QStringList Parts = Line.split(u';');
        EXPECT_EQ(Data->FieldByName("Sequence")->AsString(), Parts[0]);
        EXPECT_EQ(Data->FieldByName("CodePoints")->AsString(), Parts[1]);
        Data->Next();
    }
    Data->First();
    // The first record is checked by value as well, so the match cannot pass through both sides
    // being empty.
    EXPECT_EQ(Data->FieldByName("Sequence")->AsString(), "KEYCAP NUMBER SIGN");
    EXPECT_EQ(Data->FieldByName("CodePoints")->AsString(), "0023 FE0F 20E3");
}
