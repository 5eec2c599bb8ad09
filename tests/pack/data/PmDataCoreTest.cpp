// TPmCustomData through TPmData: record buffers and the value cache,
// positions and bookmarks, editing, fields and their display tuning.

#include "PmDataTestTable.h"

#include "platform/db/FieldTypes.h"

namespace PmDataTest {
namespace {

// Fixture with three stored rows: ids 1 to 3, names one, two and three, and amounts 1.5, 2.5 and
// null. The tests read two counters of PmDataTable: Log, which gets entries such as "count",
// "insert N", "set N Field=Value" and "delete N", and Fetches, which counts value reads.
class PmDataCore : public PmDataTable
{
protected:
    void SetUp() override
    {
        PmDataTable::SetUp();
        Add(1, "one", 1.5);
        Add(2, "two", 2.5);
        // The null amount of the third row lets tests check that a null value is cached and that
        // GetFieldData reports no value.
        Add(3, "three", Variant::Null());
    }
};

// Each field's value is fetched at most once per buffer fill. Here is the count: Name twice and Id
// once make 2, and Amount makes 3. Next and Prior fill the buffer again, adding row two's Amount
// and row one's Name for 5. Last's null Amount adds one more for 6.
TEST_F(PmDataCore, EachValueIsFetchedOncePerBufferFill)
{
    Data->Open();
    // Opening asks only for the record count; no field value is read until a field is read.
    EXPECT_EQ(Log, QStringList{QStringLiteral("count")});
    EXPECT_EQ(Fetches, 0);

    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("one"));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("one"));
    EXPECT_EQ(F("Id")->AsInteger(), 1);
    // The second Name read came from the cache, so only Name and Id were fetched.
    EXPECT_EQ(Fetches, 2);
    EXPECT_TRUE(F("Amount")->IsNull() == false);
    EXPECT_EQ(Fetches, 3);

    // Moving fills the buffer again; so does coming back.
    Data->Next();
    EXPECT_TRUE(F("Amount")->AsFloat() == 2.5);
    Data->Prior();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("one"));
    // Coming back to record one fetched Name again: a record's values are not kept once the buffer
    // moves on.
    EXPECT_EQ(Fetches, 5);

    // A null value is cached as null, not asked again.
    Data->Last();
    EXPECT_TRUE(F("Amount")->IsNull());
    EXPECT_TRUE(F("Amount")->IsNull());
    EXPECT_EQ(Fetches, 6);
}

// A TWindowLink of three buffers keeps three records filled at once. Reading the whole window
// twice costs only the three Name fetches. MoveBy(3) from record one makes record four current,
// and the window becomes two,three,four. Only "four" is new to it, so Fetches goes from 3 to 4.
TEST_F(PmDataCore, AWindowOfBuffersFetchesOnlyRecordsNewToIt)
{
    Add(4, "four");
    Add(5, "five");
    TDataSource source(nullptr);
    source.SetDataSet(Data);
    {
        TWindowLink link(&source, 3);
        Data->Open();
        // Each buffer row is made active in turn to read its Name. The old active row is then
        // restored so the dataset's current record is as before.
        auto readWindow = [&] {
            QStringList names;
            const int active = link.ActiveRecord();
            for (int row = 0; row < link.RecordCount(); ++row) {
                link.SetActiveRecord(row);
                names << F("Name")->AsString();
            }
            link.SetActiveRecord(active);
            return names.join(u',');
        };
        EXPECT_EQ(readWindow(), QStringLiteral("one,two,three"));
        EXPECT_EQ(readWindow(), QStringLiteral("one,two,three"));
        EXPECT_EQ(Fetches, 3);
        Data->MoveBy(3);
        EXPECT_EQ(readWindow(), QStringLiteral("two,three,four"));
        EXPECT_EQ(Fetches, 4);
        Data->Close();
    }
    source.SetDataSet(nullptr);
}

// An inserted record's buffer starts all null, with RecNo -1, and is never filled from the
// handlers. On Post the insert handler gets the stored index of the record that was current
// ("two", index 1), and then one set call follows for each assigned field.
TEST_F(PmDataCore, InsertedRecordsAreNeverFetched)
{
    Data->Open();
    Data->Next();
    Fetches = 0;
    Data->Insert();
    EXPECT_TRUE(F("Name")->IsNull());
    EXPECT_TRUE(F("Id")->IsNull());
    EXPECT_EQ(Data->RecNo(), -1);
    EXPECT_EQ(Fetches, 0);
    F("Name")->SetAsString(QStringLiteral("new"));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("new"));
    EXPECT_EQ(Fetches, 0);
    Data->Post();
    // An unsorted insert lands before the record that was current and stays current.
    EXPECT_EQ(Log.mid(1), (QStringList{"insert 1", "set 1 Name=new"}));
    // The new record sits at stored index 1, so its record number is 2.
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("new"));
    EXPECT_EQ(Names(), QStringLiteral("one,new,two,three"));
    EXPECT_TRUE(Data->DataChanged());
}

// Append stores at an index equal to the record count (3 here), so the new record becomes RecNo 4.
// In an empty dataset the insert goes to index 0.
TEST_F(PmDataCore, AppendStoresAfterTheLastRecord)
{
    Data->Open();
    Data->Append();
    F("Id")->SetAsInteger(9);
    Data->Post();
    EXPECT_EQ(Log.mid(1), (QStringList{"insert 3", "set 3 Id=9"}));
    EXPECT_EQ(Data->RecNo(), 4);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,9"));

    // Inserting into an empty dataset stores at index 0.
    Rows.clear();
    Data->Close();
    Data->Open();
    // Log is cleared after the reopen so its "count" entry is not part of the comparison.
    Log.clear();
    Data->Insert();
    F("Id")->SetAsInteger(5);
    Data->Post();
    EXPECT_EQ(Log, (QStringList{"insert 0", "set 0 Id=5"}));
    EXPECT_EQ(Data->RecordCount(), 1);
}

// SetRecNo to the current record fires no scroll events. A real move fires BeforeScroll and
// AfterScroll once each. A number out of range is clamped to the first or last record, and an
// empty dataset reports RecNo -1.
TEST_F(PmDataCore, PositionsAndRecordNumbers)
{
    Data->Open();
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_EQ(Data->RecordIndex(), 0);
    int scrolls = 0;
    Data->BeforeScroll = [&](TDataSet*) { ++scrolls; };
    Data->AfterScroll = [&](TDataSet*) { ++scrolls; };
    Data->SetRecNo(1);
    EXPECT_EQ(scrolls, 0);
    Data->SetRecNo(3);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("three"));
    // Out of range falls back to the nearest record.
    Data->SetRecNo(10);
    EXPECT_EQ(Data->RecNo(), 3);
    Data->SetRecNo(-4);
    EXPECT_EQ(Data->RecNo(), 1);

    Rows.clear();
    Data->Close();
    Data->Open();
    EXPECT_EQ(Data->RecNo(), -1);
    EXPECT_TRUE(Data->IsEmpty());
}

// A bookmark holds a position in the current order, not a stored record. "second" is taken at
// position index 1. Under Name DESC the order is two, three, one, so position 1 is now "three",
// whose stored index (RecordIndex) is 2.
TEST_F(PmDataCore, BookmarksArePositionsInTheCurrentOrder)
{
    Data->Open();
    Data->Next();
    const TBookmark second = Data->GetBookmark();
    ASSERT_EQ(second.size(), 4);
    EXPECT_TRUE(Data->BookmarkValid(second));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("two"));

    // After re-sorting the bookmark still means position 2, now "three".
    Data->SetIndexFieldNames(QStringLiteral("Name DESC"));
    Data->GotoBookmark(second);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("three"));
    EXPECT_EQ(Data->RecordIndex(), 2);

    const TBookmark first = QByteArray("\0\0\0\0", 4);
    const TBookmark outside = QByteArray("\3\0\0\0", 4);
    // A bookmark past the last position is invalid, and so is an empty one.
    EXPECT_FALSE(Data->BookmarkValid(outside));
    EXPECT_FALSE(Data->BookmarkValid(TBookmark()));
    EXPECT_EQ(Data->CompareBookmarks(first, second), -1);
    EXPECT_EQ(Data->CompareBookmarks(second, first), 1);
    EXPECT_EQ(Data->CompareBookmarks(second, second), 0);
    // An empty bookmark compares after any non-empty one and equal to another empty one.
    EXPECT_EQ(Data->CompareBookmarks(TBookmark(), first), 1);
    EXPECT_EQ(Data->CompareBookmarks(first, TBookmark()), -1);
    EXPECT_EQ(Data->CompareBookmarks(TBookmark(), TBookmark()), 0);
}

// Post writes only the fields assigned during the edit, ordered by first assignment. Amount was
// set first, so it comes before Name, and it carries its last value, 8.
TEST_F(PmDataCore, EditingPostsOnlyAssignedFieldsInOrderOfFirstAssignment)
{
    Data->Open();
    Data->Next();
    Log.clear();
    Data->Edit();
    F("Amount")->SetAsFloat(7);
    F("Name")->SetAsString(QStringLiteral("deux"));
    F("Amount")->SetAsFloat(8);
    Data->Post();
    EXPECT_EQ(Log, (QStringList{"set 1 Amount=8", "set 1 Name=deux"}));
    EXPECT_TRUE(Data->DataChanged());

    // A cancelled edit never reaches the handler.
    Log.clear();
    Data->Edit();
    F("Name")->SetAsString(QStringLiteral("zwei"));
    Data->Cancel();
    EXPECT_TRUE(Log.isEmpty());
    // Cancel brings back the value posted before, not the cancelled "zwei".
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("deux"));
}

// Edit followed by Post with nothing assigned calls no set handler, so Log holds only the open's
// "count" and DataChanged stays false.
TEST_F(PmDataCore, AnEditWithoutAssignmentsWritesNothing)
{
    Data->Open();
    Data->Edit();
    Data->Post();
    EXPECT_EQ(Log, QStringList{QStringLiteral("count")});
    EXPECT_FALSE(Data->DataChanged());
}

// ClearFields counts every field as assigned to null. Post therefore writes all three in field
// order: Id and Amount empty, and Name with its later value "new" in Name's own place.
TEST_F(PmDataCore, ClearedFieldsAreStoredAsNull)
{
    Data->Open();
    Data->Next();
    Log.clear();
    Data->Edit();
    Data->ClearFields();
    F("Name")->SetAsString(QStringLiteral("new"));
    Data->Post();
    EXPECT_EQ(Log, (QStringList{"set 1 Id=", "set 1 Name=new", "set 1 Amount="}));
    EXPECT_TRUE(Data->DataChanged());
    EXPECT_TRUE(F("Id")->IsNull());
    EXPECT_TRUE(F("Amount")->IsNull());
    EXPECT_TRUE(Rows[1].Amount.IsNull());
}

// Delete calls the handler with the stored index and keeps the position. After "two" is deleted,
// "three" moves into index 1. Deleting "three", the last record, then leaves "one" current. Close
// resets DataChanged.
TEST_F(PmDataCore, DeleteRemovesTheStoredRecordAndKeepsThePosition)
{
    Data->Open();
    Data->Next();
    Data->Delete();
    EXPECT_EQ(Log.mid(1), QStringList{QStringLiteral("delete 1")});
    EXPECT_EQ(Data->RecordCount(), 2);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("three"));
    Data->Delete();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("one"));
    EXPECT_TRUE(Data->DataChanged());
    Data->Close();
    EXPECT_FALSE(Data->DataChanged());
}

// When a set call fails during an insert, the dataset calls delete for the index it had just
// inserted (3), so the stored rows are back to three. The exception reaches the caller, and the
// state stays dsInsert, so the edit can still be cancelled.
TEST_F(PmDataCore, AFailingStoreDuringAnInsertRemovesTheNewRecord)
{
    Data->Open();
    Data->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant&) {
        Log << QStringLiteral("set %1 %2").arg(Index).arg(Field->FieldName());
        throw EConvertError(QStringLiteral("bad value"));
    };
    Log.clear();
    Data->Append();
    F("Name")->SetAsString(QStringLiteral("x"));
    EXPECT_THROW(Data->Post(), EConvertError);
    EXPECT_EQ(Log, (QStringList{"insert 3", "set 3 Name", "delete 3"}));
    EXPECT_EQ(Rows.size(), 3u);
    EXPECT_EQ(Data->RecordCount(), 3);
    EXPECT_EQ(Data->State(), dsInsert);
    Data->Cancel();
    EXPECT_EQ(Names(), QStringLiteral("one,two,three"));
}

TEST_F(PmDataCore, AFailingFetchIsNotCachedAsNull)
{
    Data->Open();
    bool fail = true;
    // The fixture's handler is kept so that the wrapper can fall back to it once failing is turned
    // off.
    auto get = Data->OnGetFieldData;
    Data->OnGetFieldData = [&](TDataSet* Sender, int Index, TField* Field, Variant& Value) {
        if (fail)
            throw EConvertError(QStringLiteral("source unavailable"));
        get(Sender, Index, Field, Value);
    };
    // A fetch that throws leaves nothing in the cache, so the next read calls the handler again
    // and gets "one".
    EXPECT_THROW(F("Name")->AsString(), EConvertError);
    fail = false;
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("one"));
}

// Asking for the data of a field that belongs to another dataset raises EDatabaseError instead of
// returning a value.
TEST_F(PmDataCore, AFieldOutsideTheFieldListIsAnError)
{
    Data->Open();
    TPmData other(nullptr);
    other.FieldDefs()->Add(QStringLiteral("Other"), ftInteger);
    other.Open();
    Variant value;
    EXPECT_THROW(Data->GetFieldData(other.Fields()->Fields(0), &value), EDatabaseError);
    other.Close();
}

// GetFieldData converts the stored value to the field's type. The string "41" arrives as integer
// 41. The long name is cut to 20 characters, which the result shows to be the size of Name. A
// stored null makes the call return false.
TEST_F(PmDataCore, ValuesArriveInTheFieldsNativeForm)
{
    Rows[0].Id = Variant(QStringLiteral("41"));
    Rows[0].Name = Variant(QStringLiteral("a text longer than twenty characters"));
    Data->Open();
    Variant value;
    ASSERT_TRUE(Data->GetFieldData(F("Id"), &value));
    EXPECT_EQ(value.VType(), varInteger);
    EXPECT_EQ(value.AsInteger(), 41);
    ASSERT_TRUE(Data->GetFieldData(F("Name"), &value));
    EXPECT_EQ(value.AsString(), QStringLiteral("a text longer than t"));
    ASSERT_TRUE(Data->GetFieldData(F("Amount"), &value));
    EXPECT_EQ(value.VType(), varDouble);
    Data->Last();
    EXPECT_FALSE(Data->GetFieldData(F("Amount"), &value));
}

// Writing to a field outside Edit or Insert fails with one message, and a read-only field fails
// even in Edit with another.
TEST_F(PmDataCore, WritingOutsideEditStatesFails)
{
    Data->Open();
    try {
        F("Name")->SetAsString(QStringLiteral("x"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dataset not in edit or insert mode"));
    }
    F("Name")->SetReadOnly(true);
    Data->Edit();
    try {
        F("Name")->SetAsString(QStringLiteral("x"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Name' cannot be modified"));
    }
    Data->Cancel();
}

// A dataset with no field definitions refuses to open and stays inactive.
TEST_F(PmDataCore, OpeningWithoutFieldsFails)
{
    TPmData empty(nullptr);
    try {
        empty.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No fields defined in this DataSet"));
    }
    EXPECT_FALSE(empty.Active());
}

// Without a count handler the dataset opens with zero records rather than raising.
TEST_F(PmDataCore, OpeningWithoutCountHandlerGivesAnEmptyDataset)
{
    Data->OnCountRecords = nullptr;
    Data->Open();
    EXPECT_TRUE(Data->IsEmpty());
    EXPECT_EQ(Data->RecordCount(), 0);
}

// UpdateRecordCount calls the count handler again and picks up the added row, and the position
// stays on record 1. SetRecordCount on this open, handler-counted dataset raises EDatabaseError.
TEST_F(PmDataCore, ReCountingReadsTheCountAgain)
{
    Data->Open();
    Add(4, "four");
    Data->UpdateRecordCount();
    EXPECT_EQ(Log, (QStringList{"count", "count"}));
    EXPECT_EQ(Data->RecordCount(), 4);
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_THROW(Data->SetRecordCount(2), EDatabaseError);
}

// A field whose name begins with an underscore shows the name without it as its display name.
// SetDefaultWidth(10) sets the display width of both string fields.
TEST_F(PmDataCore, DisplayTuningOfAutomaticFields)
{
    Data->FieldDefs()->Add(QStringLiteral("_UnitName"), ftString, 50);
    Data->SetDefaultWidth(10);
    Data->Open();
    TField* unit = F("_UnitName");
    EXPECT_EQ(unit->DisplayName(), QStringLiteral("UnitName"));
    EXPECT_EQ(unit->FieldName(), QStringLiteral("_UnitName"));
    EXPECT_EQ(unit->DisplayWidth(), 10);
    EXPECT_EQ(F("Name")->DisplayWidth(), 10);
    Data->Close();

    // A negative default width is stored as 0. With 0 each field keeps its own default width, here
    // the size 50 of _UnitName.
    Data->SetDefaultWidth(-5);
    EXPECT_EQ(Data->DefaultWidth(), 0);
    Data->Open();
    EXPECT_EQ(F("_UnitName")->DisplayWidth(), F("_UnitName")->DefaultWidth());
    EXPECT_EQ(F("_UnitName")->DisplayWidth(), 50);
}

// The default internal-calc names are "RowLevel;RowOrder;RowState". Naming an existing data field
// makes it fkInternalCalc and hides it, while the other fields stay visible.
TEST_F(PmDataCore, InternalCalcFieldNamesDefaultAndHideTheirFields)
{
    EXPECT_EQ(Data->InternalCalcFieldNames(), QStringLiteral("RowLevel;RowOrder;RowState"));
    Data->SetInternalCalcFieldNames(QStringLiteral("RowLevel;RowOrder;RowState"));
    EXPECT_EQ(Data->InternalCalcFieldNames(), QStringLiteral("RowLevel;RowOrder;RowState"));
    Data->SetInternalCalcFieldNames(QStringLiteral("Amount"));
    Data->Open();
    EXPECT_FALSE(F("Amount")->Visible());
    EXPECT_EQ(F("Amount")->FieldKind(), fkInternalCalc);
    EXPECT_TRUE(F("Name")->Visible());
}

// After Amount moves to index 0, each field still reads its own value for record two, so the
// cached values follow the fields and not their positions.
TEST_F(PmDataCore, MovingAFieldKeepsEachValueWithItsField)
{
    Data->Open();
    Data->Next();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("two"));
    F("Amount")->SetIndex(0);
    EXPECT_EQ(Data->Fields()->Fields(0), F("Amount"));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("two"));
    EXPECT_EQ(F("Amount")->AsFloat(), 2.5);
    EXPECT_EQ(F("Id")->AsInteger(), 2);
}

// The filter hides Id 2, so FindLast lands on 3 and FindPrior on 1. A further FindPrior has no
// record to go to: it returns false and clears Found.
TEST_F(PmDataCore, FindRecordWalksTheVisibleRecords)
{
    Data->OnFilterRecord = [this](TDataSet*, bool& Accept) { Accept = F("Id")->AsInteger() != 2; };
    Data->SetFiltered(true);
    Data->Open();
    EXPECT_TRUE(Data->FindLast());
    EXPECT_EQ(F("Id")->AsInteger(), 3);
    EXPECT_TRUE(Data->FindPrior());
    EXPECT_EQ(F("Id")->AsInteger(), 1);
    EXPECT_FALSE(Data->FindPrior());
    EXPECT_FALSE(Data->Found());
    EXPECT_TRUE(Data->FindFirst());
    EXPECT_TRUE(Data->Found());
}

// While the filter handler runs, RecordIndex gives the record being examined, so moving to the
// last record ends with index 2.
TEST_F(PmDataCore, FilterHandlersSeeTheExaminedRecordsIndex)
{
    QList<int> seen;
    Data->OnFilterRecord = [&](TDataSet*, bool& Accept) {
        seen << Data->RecordIndex();
        Accept = true;
    };
    Data->SetFiltered(true);
    Data->Open();
    Data->Last();
    EXPECT_TRUE(seen.contains(2));
    EXPECT_EQ(seen.last(), 2);
}

// AddCalcField followed by AddAllFields gives persistent fields: three data fields plus two
// calculated ones, five in all. OnCalcFields runs for each record, so Label and Row follow the
// current record.
TEST_F(PmDataCore, CalculatedFieldsAreComputedForEachRecord)
{
    TField* calc = Data->AddCalcField(QStringLiteral("Label"), ftString, 30);
    Data->AddCalcField(QStringLiteral("Row"), ftInteger);
    Data->AddAllFields();
    EXPECT_EQ(calc->FieldKind(), fkCalculated);
    Data->OnCalcFields = [this](TDataSet*) {
        F("Label")->SetAsString(F("Name")->AsString() + QStringLiteral("!"));
        F("Row")->SetAsInteger(Data->RecNo());
    };
    Data->Open();
    EXPECT_EQ(F("Row")->AsInteger(), 1);  // the first record fetched, while the buffers were empty
    EXPECT_EQ(Column("Label").join(u','), QStringLiteral("one!,two!,three!"));
    EXPECT_EQ(Column("Row").join(u','), QStringLiteral("1,2,3"));
    Data->Last();
    EXPECT_EQ(F("Row")->AsInteger(), 3);
    Data->First();
    EXPECT_EQ(F("Row")->AsInteger(), 1);
    // Persistent fields keep their order; the dataset stays read and write.
    EXPECT_EQ(Data->FieldCount(), 5);
}

// A field a program adds after an open and a close is there at the next
// open: reading the definitions on the way (AddAllFields) used to close a
// cursor opened for that alone, which freed every field as if it ended the
// last open.
TEST_F(PmDataCore, AFieldAddedAfterACloseIsThereAtTheNextOpen)
{
    Data->Open();
    Data->Close();
    TField* label = Data->AddCalcField(QStringLiteral("Label"), ftString, 30);
    Data->AddAllFields();
    Data->OnCalcFields = [this](TDataSet*) { F("Label")->SetAsString(F("Name")->AsString() + QStringLiteral("!")); };
    Data->Open();
    EXPECT_EQ(Data->FindField(QStringLiteral("Label")), label);
    // Three data fields plus Label.
    EXPECT_EQ(Data->FieldCount(), 4);
    EXPECT_EQ(Column("Label").join(u','), QStringLiteral("one!,two!,three!"));
}

} // namespace
} // namespace PmDataTest
