// The example wiring of examples/vector-dataset: a TPmData over a
// std::vector of structs browses, sorts, filters, locates, edits, inserts
// and deletes correctly.

#include "examples/vector-dataset/Contacts.h"
#include "tests/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace PmData;
using namespace VectorDataSet;

// Contacts is declared before DataSet, so it is built first and destroyed after it. Names mix case
// ("bert") to show how sorting and Locate treat case.
class VectorExample : public ::testing::Test
{
protected:
    std::vector<TContact> Contacts = {
        {1, "Anna", "Oslo", 120.5},
        {2, "bert", "Bergen", 80},
        {3, "Carla", "Oslo", 310},
        {4, "Berit", "Bergen", 150.25},
        {5, "Dag", "Tromso", 40},
    };
    TPmData DataSet{nullptr};

    void SetUp() override
    {
        // BindContacts is called before Open, so the dataset is bound to this fixture's vector
        // when it opens.
        BindContacts(&DataSet, Contacts);
        DataSet.Open();
    }

    TField* F(const char* Name) { return DataSet.FieldByName(QString::fromLatin1(Name)); }

    QString Names()
    {
        QStringList names;
        DataSet.First();
        while (!DataSet.Eof()) {
            names << F("Name")->AsString();
            DataSet.Next();
        }
        return names.join(u',');
    }

    // Reads the vector directly, to tell storage order apart from display order.
    QString VectorNames() const
    {
        QStringList names;
        for (const TContact& contact : Contacts)
            names << contact.Name;
        return names.join(u',');
    }
};

TEST_F(VectorExample, Browses)
{
    EXPECT_EQ(DataSet.RecordCount(), 5);
    EXPECT_EQ(Names(), QStringLiteral("Anna,bert,Carla,Berit,Dag"));
    DataSet.First();
    EXPECT_EQ(F("Id")->AsInteger(), 1);
    EXPECT_EQ(F("City")->AsString(), QStringLiteral("Oslo"));
    EXPECT_DOUBLE_EQ(F("Balance")->AsFloat(), 120.5);
    DataSet.Last();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Dag"));
}

TEST_F(VectorExample, SortsWithoutMovingTheVector)
{
    // By City, Bergen comes first with Berit (150.25) ahead of bert (80) by Balance DESC. Oslo
    // follows with Carla (310) before Anna (120.5), then Tromso (Dag).
    DataSet.SetIndexFieldNames(QStringLiteral("City;Balance DESC"));
    EXPECT_EQ(Names(), QStringLiteral("Berit,bert,Carla,Anna,Dag"));
    DataSet.SetIndexFieldNames(QStringLiteral("Name"));
    // "bert" sorts between "Berit" and "Carla", so this comparison ignores case.
    EXPECT_EQ(Names(), QStringLiteral("Anna,Berit,bert,Carla,Dag"));
    EXPECT_EQ(VectorNames(), QStringLiteral("Anna,bert,Carla,Berit,Dag"));
}

TEST_F(VectorExample, Filters)
{
    // Only Anna (120.5), Carla (310) and Berit (150.25) reach 100.
    DataSet.OnFilterRecord = [](TDataSet* Sender, bool& Accept) {
        Accept = Sender->FieldByName(QStringLiteral("Balance"))->AsFloat() >= 100;
    };
    DataSet.SetFiltered(true);
    EXPECT_EQ(Names(), QStringLiteral("Anna,Carla,Berit"));
    DataSet.SetFiltered(false);
    EXPECT_EQ(Names(), QStringLiteral("Anna,bert,Carla,Berit,Dag"));
}

TEST_F(VectorExample, Locates)
{
    // In vector order "bert" (index 1) is reached before "Berit", so it wins.
    ASSERT_TRUE(DataSet.Locate(QStringLiteral("Name"), "ber", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("bert"));
    // RecordIndex is the position in the vector.
    EXPECT_EQ(DataSet.RecordIndex(), 1);
    // The miss leaves the cursor on bert.
    EXPECT_FALSE(DataSet.Locate(QStringLiteral("City"), "Paris", TLocateOptions()));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("bert"));
}

TEST_F(VectorExample, EditsInsertsAndDeletes)
{
    DataSet.SetIndexFieldNames(QStringLiteral("Name"));
    // Even in Name order, id 4 is Berit, which is stored at Contacts[3].
    ASSERT_TRUE(DataSet.Locate(QStringLiteral("Id"), 4, TLocateOptions()));
    DataSet.Edit();
    F("Balance")->SetAsFloat(200);
    // A cleared field is stored in the struct as an empty QString.
    F("City")->Clear();
    DataSet.Post();
    EXPECT_DOUBLE_EQ(Contacts[3].Balance, 200);
    EXPECT_EQ(Contacts[3].City, QString());

    // The new record is stored at the end of the vector (index 5), whatever its sorted position.
    // The cursor stays on it after Post.
    DataSet.Insert();
    F("Id")->SetAsInteger(6);
    F("Name")->SetAsString(QStringLiteral("Bo"));
    DataSet.Post();
    EXPECT_EQ(VectorNames(), QStringLiteral("Anna,bert,Carla,Berit,Dag,Bo"));
    EXPECT_EQ(Contacts[5].Id, 6);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Bo"));
    // "Bo" sorts between "bert" and "Carla".
    EXPECT_EQ(Names(), QStringLiteral("Anna,Berit,bert,Bo,Carla,Dag"));

    ASSERT_TRUE(DataSet.Locate(QStringLiteral("Name"), "Carla", TLocateOptions()));
    // Carla (Contacts[2]) is erased from the vector. The cursor moves to the next record in
    // display order, Dag.
    DataSet.Delete();
    EXPECT_EQ(VectorNames(), QStringLiteral("Anna,bert,Berit,Dag,Bo"));
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Dag"));
    EXPECT_EQ(Names(), QStringLiteral("Anna,Berit,bert,Bo,Dag"));
    EXPECT_EQ(DataSet.RecordCount(), 5);
}

} // namespace
