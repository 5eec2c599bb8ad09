// vector_dataset: a TPmData over a std::vector of structs, step by step.
//
// Run it and read the output next to this file: every step below is what a
// program does with any dataset of the pack (or a grid does for the user):
// browse, sort, filter, locate, edit, insert and delete. The vector changes
// only through the handlers wired in Contacts.h.

#include "Contacts.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace PmData;
using namespace VectorDataSet;

namespace {

QTextStream out(stdout);

// Every record in the dataset's current order (sorted and filtered).
void PrintDataSet(TPmData* DataSet, const QString& Title)
{
    out << "-- " << Title << "\n";
    DataSet->First();
    while (!DataSet->Eof()) {
        out << "   " << DataSet->FieldByName("Id")->AsString().rightJustified(3) << "  "
            << DataSet->FieldByName("Name")->AsString().leftJustified(8) << " "
            << DataSet->FieldByName("City")->AsString().leftJustified(8) << " "
            << DataSet->FieldByName("Balance")->AsString().rightJustified(8) << "   "
            << DataSet->FieldByName("Label")->AsString() << "\n";
        DataSet->Next();
    }
}

// The vector itself, in its own order.
void PrintVector(const std::vector<TContact>& Contacts)
{
    out << "   vector:";
    for (const TContact& contact : Contacts)
        out << " " << contact.Id << ":" << contact.Name;
    out << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    std::vector<TContact> contacts = {
        {1, "Anna", "Oslo", 120.5},
        {2, "bert", "Bergen", 80},
        {3, "Carla", "Oslo", 310},
        {4, "Berit", "Bergen", 150.25},
        {5, "Dag", "Tromso", 40},
    };

    TPmData dataSet(nullptr);
    BindContacts(&dataSet, contacts);

    // Optional: a calculated field. Adding a field makes the fields
    // persistent, so the data fields are added from the definitions too.
    dataSet.AddCalcField("Label", ftString, 40);
    dataSet.AddAllFields();
    dataSet.OnCalcFields = [](TDataSet* DataSet) {
        DataSet->FieldByName("Label")->SetAsString(DataSet->FieldByName("Name")->AsString() + " in "
                                                   + DataSet->FieldByName("City")->AsString());
    };

    dataSet.Open();
    PrintDataSet(&dataSet, "browse: stored order");

    // Sort: texts case-insensitively by the user's locale, then by balance,
    // largest first. The vector keeps its order.
    dataSet.SetIndexFieldNames("City;Balance DESC");
    PrintDataSet(&dataSet, "sorted by City;Balance DESC");
    PrintVector(contacts);

    // Filter: OnFilterRecord decides for each record while Filtered is on.
    dataSet.OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("Balance")->AsFloat() >= 100;
    };
    dataSet.SetFiltered(true);
    PrintDataSet(&dataSet, "filtered: Balance >= 100");
    dataSet.SetFiltered(false);

    // Locate: the first match in the current order becomes current.
    if (dataSet.Locate("Name", "ber", loCaseInsensitive | loPartialKey))
        out << "-- located \"ber\": " << dataSet.FieldByName("Name")->AsString() << " (vector index "
            << dataSet.RecordIndex() << ")\n";

    // Edit the current record: OnSetFieldData writes the vector.
    dataSet.Edit();
    dataSet.FieldByName("Balance")->SetAsFloat(dataSet.FieldByName("Balance")->AsFloat() + 50);
    dataSet.Post();
    out << "-- edited: " << contacts[size_t(dataSet.RecordIndex())].Name << " now has "
        << contacts[size_t(dataSet.RecordIndex())].Balance << "\n";

    // Insert: a sorted dataset appends to the vector and shows the record in place.
    dataSet.Insert();
    dataSet.FieldByName("Id")->SetAsInteger(6);
    dataSet.FieldByName("Name")->SetAsString("Eva");
    dataSet.FieldByName("City")->SetAsString("Bergen");
    dataSet.FieldByName("Balance")->SetAsFloat(99);
    dataSet.Post();
    PrintDataSet(&dataSet, "inserted Eva");
    PrintVector(contacts);

    // Delete: OnDeleteRecord erases the row from the vector.
    if (dataSet.Locate("Id", 5, TLocateOptions()))
        dataSet.Delete();
    dataSet.SetIndexFieldNames(QString());
    PrintDataSet(&dataSet, "deleted Dag, back to stored order");
    PrintVector(contacts);

    dataSet.Close();
    return 0;
}
