#pragma once
// A TPmData over a plain std::vector of structs.
//
// The dataset stores nothing. The vector holds the rows; the dataset asks for
// them through its data events, each addressed by the row's index in the
// vector (the "stored record index"). Sorting, filtering and locating never
// move rows in the vector: they only change the order in which the dataset
// shows them, so the handlers below never need to know about them.
//
// This is the whole wiring a program needs:
//   1. declare the fields (FieldDefs), numbered from 1 in declaration order;
//   2. OnCountRecords   -> the vector's size;
//   3. OnGetFieldData   -> the member of row Index that matches Field->FieldNo();
//   4. OnSetFieldData   -> convert Data and write that member;
//   5. OnInsertRecord   -> insert an empty row at Index;
//   6. OnDeleteRecord   -> erase row Index.
// Without 3 the dataset reads nothing; without 4 it cannot be edited; without
// 5 and 6 inserts and deletes are cancelled.

#include "pack/data/PmDataEvents.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

#include <QString>
#include <vector>

namespace VectorDataSet {

struct TContact
{
    int Id = 0;
    QString Name;
    QString City;
    double Balance = 0;
};

// Field numbers: the position of each definition, from 1.
enum TContactField
{
    cfId = 1,
    cfName,
    cfCity,
    cfBalance
};

// Declares the fields of a contact and connects the dataset to the vector.
// The vector must outlive the dataset (or the dataset must be closed first).
inline void BindContacts(PmData::TPmData* DataSet, std::vector<TContact>& Contacts)
{
    DataSet->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    DataSet->FieldDefs()->Add(QStringLiteral("Name"), ftString, 30);
    DataSet->FieldDefs()->Add(QStringLiteral("City"), ftString, 20);
    DataSet->FieldDefs()->Add(QStringLiteral("Balance"), ftFloat);

    DataSet->OnCountRecords = [&Contacts](TDataSet*, int& Count) { Count = int(Contacts.size()); };

    DataSet->OnGetFieldData = [&Contacts](TDataSet*, int Index, TField* Field, Variant& Data) {
        const TContact& contact = Contacts[size_t(Index)];
        switch (Field->FieldNo()) {
        case cfId: Data = contact.Id; break;
        case cfName: Data = contact.Name; break;
        case cfCity: Data = contact.City; break;
        case cfBalance: Data = contact.Balance; break;
        }
    };

    // Data arrives as null when the user cleared the field.
    DataSet->OnSetFieldData = [&Contacts](TDataSet*, int Index, TField* Field, const Variant& Data) {
        TContact& contact = Contacts[size_t(Index)];
        switch (Field->FieldNo()) {
        case cfId: contact.Id = Data.IsNull() ? 0 : Data.AsInteger(); break;
        case cfName: contact.Name = VarToStr(Data); break;
        case cfCity: contact.City = VarToStr(Data); break;
        case cfBalance: contact.Balance = Data.IsNull() ? 0 : Data.AsDouble(); break;
        }
    };

    DataSet->OnInsertRecord = [&Contacts](TDataSet*, int Index) {
        Contacts.insert(Contacts.begin() + Index, TContact());
    };

    DataSet->OnDeleteRecord = [&Contacts](TDataSet*, int Index) { Contacts.erase(Contacts.begin() + Index); };
}

} // namespace VectorDataSet
