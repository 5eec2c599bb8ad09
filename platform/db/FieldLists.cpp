/*
 * Keeps the dataset's lists of fields and definitions. TFields holds the fields of a dataset or
 * object field in order, reports each change as deFieldListChange, and finds names through a
 * case-insensitive hash that is rebuilt on first lookup after a change. TFlatList is a string list
 * of full names with attached objects; once marked stale it rebuilds itself on the next read, and
 * FLocked blocks re-entry while it does. TFieldList flattens ADT and array fields into it, and
 * TFieldDefList numbers every definition and flattens the visible ones, which is where
 * TFieldDef::FieldNo gets its value.
 */
#include "platform/db/FieldLists.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/ObjectFields.h"

#include <algorithm>

using namespace DbConsts;

// Each character is case-folded before mixing, so "ID" and "id" hash alike, which the
// case-insensitive name lookups need.
size_t qHash(const TFieldNameKey& key, size_t seed) noexcept
{
    size_t h = seed ^ 0x9E3779B97F4A7C15ull;
    for (QChar c : key.Name)
        h = (h ^ c.toCaseFolded().unicode()) * 0x100000001B3ull;
    return h;
}

// A field and its children follow the list they are in.
void TFields::AttachField(TField* field, TDataSet* dataSet, TObjectField* parent)
{
    // Recurses into object fields so a whole subtree follows its root; Remove passes nullptrs to
    // detach it.
    field->FDataSet = dataSet;
    field->FParentField = parent;
    if (TObjectField* object = DynamicAs<TObjectField>(field))
        for (TField* child : *object->Fields())
            AttachField(child, dataSet, object);
}

// ---- TFields ----

TFields::TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}

TFields::~TFields()
{
    // Clear frees every field, so the list owns the fields it holds.
    Clear();
}

TField* TFields::Fields(int Index) const
{
    // Out-of-range indexes go to DatabaseError instead of reading past the vector.
    if (Index < 0 || Index >= Count())
        DatabaseError(QString::fromUtf8(SFieldIndexError), DataSet());
    return FList[Index];
}

void TFields::SetFields(int Index, TField* Value)
{
    // Copies Value's properties into the field at Index; the stored pointer stays the same.
    Fields(Index)->Assign(Value);
}

void TFields::Add(TField* Field)
{
    CheckFieldKind(Field->FieldKind(), Field);
    FList.push_back(Field);
    // In an object field's list the dataset comes from the parent field, so children share their
    // parent's dataset.
    AttachField(Field, FParentField ? FParentField->DataSet() : FDataSet, FParentField);
    Changed();
}

void TFields::Remove(TField* Field)
{
    auto it = std::find(FList.begin(), FList.end(), Field);
    // Removing a field that is not in the list does nothing and reports no change.
    if (it == FList.end())
        return;
    FList.erase(it);
    // The field is detached but not freed; it stays with the caller.
    AttachField(Field, nullptr, nullptr);
    Changed();
}

void TFields::Clear()
{
    while (!FList.empty())
    {
        TField* field = FList.back();
        FList.pop_back();
        // Invalidated before Free, so the hash never points at a field while it is being freed.
        FHashValid = false;
        field->Free();
    }
    // Changed is reported even when the list was already empty.
    Changed();
}

int TFields::IndexOf(const TField* Field) const
{
    auto it = std::find(FList.begin(), FList.end(), Field);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TFields::RebuildHash() const
{
    FHash.clear();
    FHash.reserve(qsizetype(FList.size()));
    // Backwards, so that of two equal names the first one wins.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        FHash.insert(TFieldNameKey{(*it)->FieldName()}, *it);
    FHashValid = true;
}

TField* TFields::FindField(const QString& FieldName) const
{
    if (!FHashValid)
        RebuildHash();
    // A name that is not present gives nullptr.
    return FHash.value(TFieldNameKey{FieldName}, nullptr);
}

TField* TFields::FieldByName(const QString& FieldName) const
{
    TField* field = FindField(FieldName);
    if (!field)
        DatabaseErrorFmt(SFieldNotFound, FieldName, DataSet());
    return field;
}

TField* TFields::FieldByNumber(int FieldNo) const
{
    // Searches on each call; the match is on the field's number, not its position.
    for (TField* field : FList)
        if (field->FieldNo() == FieldNo)
            return field;
    return nullptr;
}

void TFields::GetFieldNames(QStringList& List) const
{
    for (TField* field : FList)
        List.append(field->FieldName());
}

void TFields::GetFieldNames(TStringsBase* List) const
{
    // The bracket lets List report one change for all the names.
    List->BeginUpdate();
    for (TField* field : FList)
        List->Add(field->FieldName());
    List->EndUpdate();
}

void TFields::CheckFieldKind(TFieldKind FieldKind, TField* Field) const
{
    // Children of object fields are stored with their parent.
    if (FParentField && FieldKind != fkData && FieldKind != fkInternalCalc)
        DatabaseError(QString::fromUtf8(SInvalidFieldKind), DataSet());
}

void TFields::SetFieldIndex(TField* Field, int Value)
{
    const int current = IndexOf(Field);
    if (current < 0)
        return;
    // Example: in a 3-field list, SetFieldIndex(f, 99) moves f to index 2, and -1 moves it to 0.
    Value = std::clamp(Value, 0, Count() - 1);
    if (Value == current)
        return;
    // Record buffers keep one value slot per field in field-list order: an
    // edit is written (or fails) before the order changes, never carried
    // across it.
    TDataSet* ds = FParentField ? FParentField->DataSet() : FDataSet;
    if (ds && ds->Active() && IsEditMode(ds->State()))
        ds->CheckBrowseMode();
    FList.erase(FList.begin() + current);
    FList.insert(FList.begin() + Value, Field);
    Field->PropertyChanged(true);
    Changed();
}

void TFields::Changed()
{
    // Any change drops the name hash; the next FindField rebuilds it.
    FHashValid = false;
    TDataSet* ds = FParentField ? FParentField->DataSet() : FDataSet;
    // Skipped while the dataset is being destroyed, when the teardown's Clear would otherwise
    // notify it.
    if (ds && !ds->ComponentState().testFlag(csDestroying))
        ds->DataEvent(deFieldListChange, 0);
}

// ---- TFlatList ----

TFlatList::TFlatList(TDataSet* ADataSet) : FDataSet(ADataSet) {}

void TFlatList::Update()
{
    // FLocked stops re-entry, since UpdateList reads the dataset, which may read this list again.
    if (FUpdated || FLocked)
        return;
    FLocked = true;
    BeginUpdate();
    try
    {
        Clear();
        UpdateList();
    }
    catch (...)
    {
        EndUpdate();
        FLocked = false;
        // The hash is invalid on both paths because the contents changed; FUpdated stays false on
        // failure, so the next read retries.
        FHashValid = false;
        throw;
    }
    EndUpdate();
    FLocked = false;
    FHashValid = false;
    FUpdated = true;
}

void TFlatList::EnsureUpdated() const
{
    // Const readers rebuild through const_cast; while locked they see the list as built so far.
    if (!FUpdated && !FLocked)
        const_cast<TFlatList*>(this)->Update();
}

QString TFlatList::Get(int Index) const
{
    EnsureUpdated();
    return TStringList::Get(Index);
}

int TFlatList::GetCount() const
{
    EnsureUpdated();
    return TStringList::GetCount();
}

TObject* TFlatList::GetObject(int Index) const
{
    EnsureUpdated();
    return TStringList::GetObject(Index);
}

void TFlatList::RebuildHash() const
{
    FHash.clear();
    const int count = TStringList::GetCount();
    FHash.reserve(count);
    // Backwards, so a duplicated name maps to its first index.
    for (int i = count - 1; i >= 0; --i)
        FHash.insert(TFieldNameKey{TStringList::Get(i)}, i);
    FHashValid = true;
}

int TFlatList::IndexOf(const QString& S) const
{
    EnsureUpdated();
    // During a rebuild the hash would cover only part of the list, so the base linear search is
    // used.
    if (FLocked)
        return TStringList::IndexOf(S);
    if (!FHashValid)
        RebuildHash();
    return FHash.value(TFieldNameKey{S}, -1);
}

void TFlatList::Changed()
{
    FHashValid = false;
    TStringList::Changed();
}

int TFlatList::IndexOfObject(const TObject* AObject) const
{
    EnsureUpdated();
    return TStringList::IndexOfObject(AObject);
}

TObject* TFlatList::FindItem(const QString& Name, bool MustExist) const
{
    const int i = IndexOf(Name);
    // The base GetObject is enough here because IndexOf has already brought the list up to date.
    if (i >= 0)
        return TStringList::GetObject(i);
    if (MustExist)
        DatabaseErrorFmt(SFieldNotFound, Name, FDataSet);
    return nullptr;
}

// ---- TFieldList ----

TFieldList::TFieldList(TDataSet* ADataSet) : TFlatList(ADataSet) {}

TField* TFieldList::Fields(int Index) const
{
    return static_cast<TField*>(GetObject(Index));
}

TField* TFieldList::Find(const QString& Name) const
{
    return static_cast<TField*>(FindItem(Name, false));
}

TField* TFieldList::FieldByName(const QString& Name) const
{
    return static_cast<TField*>(FindItem(Name, true));
}

namespace {

void AddFields(TFieldList* list, const TFields* fields)
{
    for (TField* field : *fields)
    {
        list->AddObject(field->FullName(), field);
        // Only ftADT and ftArray fields are descended into; the children follow right after their
        // parent.
        if (field->DataType() == ftADT || field->DataType() == ftArray)
            AddFields(list, static_cast<TObjectField*>(field)->Fields());
    }
}

}  // namespace

void TFieldList::UpdateList()
{
    if (DataSet() && DataSet()->Fields())
        AddFields(this, DataSet()->Fields());
    const int count = TStringList::GetCount();
    // Each field learns its position in the flat list.
    for (int i = 0; i < count; ++i)
        static_cast<TField*>(TStringList::GetObject(i))->SetFieldListIndex(i);
}

// ---- TFieldDefList ----

TFieldDefList::TFieldDefList(TDataSet* ADataSet) : TFlatList(ADataSet) {}

TFieldDef* TFieldDefList::FieldDefs(int Index) const
{
    return static_cast<TFieldDef*>(GetObject(Index));
}

TFieldDef* TFieldDefList::Find(const QString& Name) const
{
    return static_cast<TFieldDef*>(FindItem(Name, false));
}

TFieldDef* TFieldDefList::FieldByName(const QString& Name) const
{
    return static_cast<TFieldDef*>(FindItem(Name, true));
}

namespace {

// Numbers every definition (hidden ones too) in depth-first order and lists
// the visible ones by full name: "Parent.Child", array elements "Items[0]".
void AddFieldDefs(TFieldDefList* list, const QString& prefix, TFieldDefs* defs, int& number)
{
    for (int i = 0; i < defs->Count(); ++i)
    {
        TFieldDef* def = defs->Items(i);
        // Example: definitions A, B (an ADT with X and Y) and C are numbered A=1, B=2, X=3, Y=4,
        // C=5.
        def->SetFieldNo(++number);
        // HiddenFields on the collection lists hidden definitions anyway.
        const bool hidden = def->Hidden() && !defs->HiddenFields();
        if (!hidden)
            list->AddObject(prefix + def->Name(), def);
        if (def->HasChildDefs())
        {
            // Children of an array keep the array's own prefix instead of gaining "Tags." in
            // front.
            const QString childPrefix = def->DataType() == ftArray ? prefix : prefix + def->Name() + u'.';
            if (hidden)
            {
                // Children of a hidden definition keep their numbers but stay unlisted.
                TFieldDefList scratch(nullptr);
                AddFieldDefs(&scratch, childPrefix, def->ChildDefs(), number);
            }
            else
                AddFieldDefs(list, childPrefix, def->ChildDefs(), number);
        }
    }
}

}  // namespace

void TFieldDefList::UpdateList()
{
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    // Only an active dataset fills its definitions first; otherwise the current ones are listed as
    // they are.
    if (ds->Active())
        ds->FieldDefs()->Update();
    int number = 0;
    // The counter starts at 0, so the first definition gets number 1.
    AddFieldDefs(this, QString(), ds->FieldDefs(), number);
}
