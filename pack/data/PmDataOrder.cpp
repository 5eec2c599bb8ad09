// TPmCustomData: the sort order (IndexFieldNames, Sorted, Reversed) and the
// Filtered switch.

#include "pack/data/PmData.h"

#include "pack/data/PmIndexList.h"
#include "platform/db/Field.h"

namespace PmData {

namespace {

// Splits a sort item into its field name and direction. The direction is a
// trailing word only, so "Item Description" is a name, not "Item" descending.
QString SplitSortItem(const QString& Item, bool& Descending)
{
    const QString name = Item.trimmed();
    Descending = false;
    const qsizetype space = name.lastIndexOf(u' ');
    // Without a space the item is only a name.
    if (space <= 0)
        return name;
    const QStringView word = QStringView(name).mid(space + 1);
    // Only the last word counts: "Name desc" gives Name descending, "Name ASC" gives Name
    // ascending, and "Item Description" stays a name.
    if (word.compare(u"DESC", Qt::CaseInsensitive) == 0) {
        Descending = true;
        return name.left(space).trimmed();
    }
    if (word.compare(u"ASC", Qt::CaseInsensitive) == 0)
        return name.left(space).trimmed();
    return name;
}

} // namespace

TPmIndexList* TPmCustomData::CreateIndexList()
{
    return new TPmIndexList(this);
}

void TPmCustomData::ClearIndexFields()
{
    FIndexFields.clear();
    FIndexDescFields.clear();
}

void TPmCustomData::ResolveIndexFieldNames()
{
    // Resolution is cached: it waits for fields to exist and runs again only after
    // ClearIndexFields has emptied the list.
    if (FieldCount() == 0 || !FIndexFields.empty())
        return;
    std::vector<TField*> fields;
    std::vector<bool> descending;
    try {
        const QStringList items = FIndexFieldNames.split(u';');
        for (const QString& item : items) {
            if (item.trimmed().isEmpty())
                continue;
            // A field whose whole name ends like a direction keeps its name.
            TField* field = FindField(item.trimmed());
            bool desc = false;
            if (!field)
                field = FieldByName(SplitSortItem(item, desc));
            fields.push_back(field);
            // The two vectors stay parallel: direction i belongs to field i.
            descending.push_back(desc);
        }
    } catch (...) {
        // On any failure both the resolved fields and the name text are cleared before the error
        // goes on, so a bad text is not kept.
        ClearIndexFields();
        FIndexFieldNames.clear();
        throw;
    }
    FIndexFields = std::move(fields);
    FIndexDescFields = std::move(descending);
}

QString TPmCustomData::IndexFieldNames() const
{
    // While fields are resolved, the text is rebuilt from them, so it shows the current field
    // names and a uniform suffix: "name desc" reads back as "Name DESC".
    if (!FIndexFields.empty()) {
        QStringList names;
        for (size_t i = 0; i < FIndexFields.size(); ++i)
            names << (FIndexDescFields[i] ? FIndexFields[i]->FieldName() + QStringLiteral(" DESC")
                                          : FIndexFields[i]->FieldName());
        FIndexFieldNames = names.join(u';');
    }
    return FIndexFieldNames;
}

void TPmCustomData::SetIndexFieldNames(const QString& Value)
{
    if (Value == IndexFieldNames())
        return;
    // An open sorted dataset is re-sorted at once; an empty text turns Sorted off instead.
    if (Active() && Sorted()) {
        CheckBrowseMode();
        ClearIndexFields();
        FIndexFieldNames = Value;
        try {
            ResolveIndexFieldNames();
        } catch (...) {
            // Without its fields the order falls back to stored order.
            FIndexList->Update();
            First();
            throw;
        }
        if (!Value.isEmpty()) {
            FIndexList->Update();
            First();
        } else {
            SetSorted(false);
        }
    } else {
        // When the dataset is closed or unsorted, the text is only stored and resolved, and Sorted
        // follows whether the text is empty.
        ClearIndexFields();
        FIndexFieldNames = Value;
        ResolveIndexFieldNames();
        SetSorted(!Value.isEmpty());
    }
}

void TPmCustomData::SetSorted(bool Value)
{
    if (Value == Sorted())
        return;
    // An index list exists only while sorted; an open dataset builds it at once and goes back to
    // the first record either way.
    if (Active()) {
        CheckBrowseMode();
        if (Value) {
            FIndexList.reset(CreateIndexList());
            FIndexList->Update();
        } else {
            FIndexList.reset();
        }
        First();
    } else if (Value) {
        FIndexList.reset(CreateIndexList());
    } else {
        FIndexList.reset();
    }
}

void TPmCustomData::SetReversed(bool Value)
{
    if (Value == FReversed)
        return;
    // Direction matters only to an existing order, so the index is rebuilt only when the dataset
    // is open and sorted.
    if (Active() && Sorted()) {
        CheckBrowseMode();
        FReversed = Value;
        FIndexList->Update();
        First();
    } else {
        FReversed = Value;
    }
}

void TPmCustomData::SetFiltered(bool Value)
{
    if (Value == Filtered())
        return;
    if (Active()) {
        // The predicate is compiled before CheckBrowseMode and the switch, so a bad text leaves
        // Filtered and the record state as they were.
        std::unique_ptr<TPmFilterPredicate> predicate = Value ? CompileFilterText(Filter(), FFilterOptions) : nullptr;
        CheckBrowseMode();
        TDataSet::SetFiltered(Value);
        ReplaceFilterPredicate(std::move(predicate), true);
    } else {
        TDataSet::SetFiltered(Value);
    }
}

} // namespace PmData
