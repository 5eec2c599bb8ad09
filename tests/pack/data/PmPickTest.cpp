// Pick list datasets over the lines of a string list.

#include "pack/data/PmPick.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"
#include "tests/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PmPick;

namespace {

// Exercises TPmPickList and TPmPickText, datasets whose records are the lines of a TStrings list,
// either one they own or one assigned through SetListInstance. Each test opens the dataset, moves
// with First, Next and Eof, edits with Append, Edit, Post or Delete, and then checks the list
// lines directly, so every posted change is expected to reach the list at once. TPmPickText splits
// each line at the list's delimiter into an item field and a text field, and Esc is the delimiter
// a fresh owned list uses. Field names, field sizes and the list assignment change only while the
// dataset is closed.
const QChar Esc(27);

// Reads one field of every record in cursor order, starting from First; the cursor is left past
// the last record, so a caller that edits afterwards has to reposition first.
QStringList Column(TDataSet* DataSet, const QString& FieldName)
{
    QStringList values;
    DataSet->First();
    while (!DataSet->Eof()) {
        values.append(DataSet->FieldByName(FieldName)->AsString());
        DataSet->Next();
    }
    return values;
}

TEST(PmPickTest, FreshPickListHasOneItemColumnAndAppendsEmptyLines)
{
    TPmPickList pick;
    // A fresh dataset owns its list, and that list uses Esc as its delimiter.
    EXPECT_EQ(pick.ListInstance()->Delimiter(), Esc);
    EXPECT_TRUE(pick.ListInternal());
    pick.Open();
    ASSERT_EQ(pick.FieldCount(), 1);
    EXPECT_EQ(pick.Fields()->Fields(0)->FieldName(), QStringLiteral("Item"));
    // With no settings the only field is named Item and sized 20.
    EXPECT_EQ(pick.Fields()->Fields(0)->Size(), 20);
    EXPECT_EQ(pick.RecordCount(), 0);

    // Posting an empty appended record still writes a line, here an empty string.
    pick.Append();
    pick.Post();
    EXPECT_EQ(pick.ListInstance()->ToStringList(), QStringList({""}));
    // Edit rewrites the current line instead of adding one, so red replaces the empty line and
    // blue is appended after it.
    pick.Edit();
    pick.FieldByName("Item")->SetAsString(QStringLiteral("red"));
    pick.Post();
    pick.Append();
    pick.FieldByName("Item")->SetAsString(QStringLiteral("blue"));
    pick.Post();
    EXPECT_EQ(pick.ListInstance()->ToStringList(), QStringList({"red", "blue"}));
    pick.First();
    // Deleting the first record removes its line from the list.
    pick.Delete();
    EXPECT_EQ(pick.ListInstance()->ToStringList(), QStringList({"blue"}));
    EXPECT_TRUE(pick.DataStored());
    EXPECT_TRUE(pick.DataReaded());
}

TEST(PmPickTest, NamesAndSizesRestoreTheirDefaultsAndNeedAClosedDataset)
{
    TPmPickText pick;
    pick.SetListFieldName(QStringLiteral("Code"));
    pick.SetListFieldSize(8);
    // A size of -1 leaves the text field at its default, which comes out as 80 once the dataset is
    // opened.
    pick.SetTextFieldSize(-1);
    // A name other than the default is reported as stored.
    EXPECT_TRUE(pick.IsListFieldNameStored());
    pick.Open();
    EXPECT_EQ(pick.Fields()->Fields(0)->FieldName(), QStringLiteral("Code"));
    EXPECT_EQ(pick.Fields()->Fields(0)->Size(), 8);
    EXPECT_EQ(pick.FieldByName("Text")->Size(), 80);
    // Renaming while open raises EDatabaseError, and the open field keeps the name Code.
    EXPECT_THROW(pick.SetListFieldName(QStringLiteral("Key")), EDatabaseError);
    pick.Close();
    // An empty name and a zero size restore Item and 20, and the name is then no longer reported
    // as stored.
    pick.SetListFieldName(QString());
    pick.SetListFieldSize(0);
    EXPECT_EQ(pick.ListFieldName(), QStringLiteral("Item"));
    EXPECT_EQ(pick.ListFieldSize(), 20);
    EXPECT_FALSE(pick.IsListFieldNameStored());
    pick.Open();
    EXPECT_NE(pick.FindField("Item"), nullptr);
}

TEST(PmPickTest, PickTextSplitsEachLineAtTheFirstDelimiter)
{
    TPmPickText pick;
    TStrings* list = pick.ListInstance();
    // Three lines: one with a single delimiter, one with none and one with two.
    list->Add(QStringLiteral("US") + Esc + QStringLiteral("United States"));
    list->Add(QStringLiteral("abc"));
    list->Add(QStringLiteral("x") + Esc + QStringLiteral("y") + Esc + QStringLiteral("z"));
    pick.Open();
    EXPECT_EQ(Column(&pick, "Item"), QStringList({"US", "abc", "x"}));
    // Only the first delimiter splits the line: abc gets an empty text, and the third line keeps
    // y, Esc, z as its text.
    EXPECT_EQ(Column(&pick, "Text"), QStringList({"United States", "", QStringLiteral("y") + Esc + "z"}));

    // The text of a line without delimiter: the line becomes the item.
    pick.First();
    pick.Next();
    pick.Edit();
    pick.FieldByName("Text")->SetAsString(QStringLiteral("Alphabet"));
    pick.Post();
    // Posting text on a line without a delimiter inserts one, giving abc, Esc, Alphabet.
    EXPECT_EQ((*list)[1], QStringLiteral("abc") + Esc + QStringLiteral("Alphabet"));

    pick.First();
    pick.Edit();
    pick.FieldByName("Item")->SetAsString(QStringLiteral("USA"));
    pick.Post();
    // Changing only the item keeps the text after the delimiter.
    EXPECT_EQ((*list)[0], QStringLiteral("USA") + Esc + QStringLiteral("United States"));
}

TEST(PmPickTest, LinesAndChangedSettingsStreamWithTheComponent)
{
    TPmPickText fresh;
    TMemoryStream defaults;
    // A component left at its defaults writes none of these property names to the stream.
    WriteComponent(&defaults, &fresh);
    for (const char* name : {"ListFieldName", "ListFieldSize", "TextFieldName", "TextFieldSize", "DataPacket",
                             "DataStorage", "FieldOptions"})
        EXPECT_FALSE(defaults.Data().contains(name)) << name;

    QTemporaryDir dir;
    TPmPickText pick;
    pick.SetTextFieldName(QStringLiteral("Label"));
    pick.Open();
    for (const char* item : {"red", "blue"}) {
        pick.Append();
        pick.FieldByName("Item")->SetAsString(QString::fromLatin1(item));
        pick.FieldByName("Label")->SetAsString(QStringLiteral("the colour ") + QString::fromLatin1(item));
        pick.Post();
    }
    pick.SaveToFile(dir.filePath(QStringLiteral("pick.txt")));  // fills the packet kept with the component
    pick.Close();
    TMemoryStream stream;
    // Only the changed TextFieldName is written; ListFieldName is still at its default and is left
    // out.
    WriteComponent(&stream, &pick);
    EXPECT_TRUE(stream.Data().contains("TextFieldName"));
    EXPECT_FALSE(stream.Data().contains("ListFieldName"));

    TPmPickText copy;
    stream.SetPosition(0);
    // Reading back restores the field name, and once the copy is opened both lines come back with
    // their labels, so the lines travel in the stream.
    ReadComponent(&stream, &copy);
    EXPECT_EQ(copy.TextFieldName(), QStringLiteral("Label"));
    copy.Open();
    EXPECT_EQ(Column(&copy, "Item"), QStringList({"red", "blue"}));
    EXPECT_EQ(Column(&copy, "Label"), QStringList({"the colour red", "the colour blue"}));
}

TEST(PmPickTest, AnItemContainingTheDelimiterIsRefused)
{
    TPmPickText pick;
    TStringList lines;
    // An external list whose delimiter is ';', so the dataset splits at ';' instead of Esc.
    lines.SetDelimiter(u';');
    lines.Add(QStringLiteral("a;alpha"));
    pick.SetListInstance(&lines);
    EXPECT_FALSE(pick.ListInternal());
    pick.Open();
    pick.Edit();
    pick.FieldByName("Item")->SetAsString(QStringLiteral("b;c"));
    // An item holding the delimiter would move the split point, so Post raises; Cancel then leaves
    // the line unchanged.
    EXPECT_THROW(pick.Post(), EDatabaseError);
    pick.Cancel();
    EXPECT_EQ(lines[0], QStringLiteral("a;alpha"));

    // The text part may hold the delimiter: the split point stays.
    pick.Edit();
    pick.FieldByName("Text")->SetAsString(QStringLiteral("alpha;beta"));
    pick.Post();
    // The item stays a because the split is still at the first ';'.
    EXPECT_EQ(Column(&pick, "Item"), QStringList({"a"}));
    pick.Close();
    // Detaches the stack list, which is destroyed before pick because it was declared after it.
    pick.SetListInstance(nullptr);
}

TEST(PmPickTest, AssigningAListWhileOpenFails)
{
    TPmPickList pick;
    TStringList other;
    pick.Open();
    try {
        // Assigning a list while open raises; the catch below checks the message.
        pick.SetListInstance(&other);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Cannot perform this operation on an open dataset")));
    }
    pick.Close();
    pick.SetListInstance(&other);
    EXPECT_EQ(pick.ListInstance(), &other);
    EXPECT_FALSE(pick.ListInternal());
    // Passing nullptr drops the external list, and the next ListInstance call returns a new list
    // the dataset owns.
    pick.SetListInstance(nullptr);
    EXPECT_NE(pick.ListInstance(), &other);
    EXPECT_TRUE(pick.ListInternal());  // a new owned list on demand

    // A sorted list cannot take rows at a position.
    TStringList sorted;
    sorted.SetSorted(true);
    pick.SetListInstance(&sorted);
    // With a sorted list DataStored reports false, unlike the owned unsorted list in the first
    // test.
    EXPECT_FALSE(pick.DataStored());
    pick.SetListInstance(nullptr);
}

}  // namespace
