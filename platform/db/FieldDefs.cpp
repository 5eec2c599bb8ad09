/*
 * Keeps the definitions a dataset's storage offers and builds fields from them. Each TFieldDef
 * setter stores its value and calls Changed, which reaches TFieldDefs::Update(Item). That method
 * climbs to the root collection, marks the dataset's flat definition list stale and, unless an
 * internal fill is running, clears the root's Updated flag and calls DefChanged.
 * TFieldDefs::Update() fills the definitions through InitFieldDefs with the internal count raised,
 * so that fill reports no change. Each definition creates its child collection on first use, and
 * CreateField walks the children recursively to build a matching field tree.
 */
#include "platform/db/FieldDefs.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ObjectFields.h"

using namespace DbConsts;

namespace {

// The size a type gets when none is given.
int NaturalSize(TFieldType type)
{
    // Any type not listed here gets 0; SetDataType applies this only while no size has been set
    // through SetSize.
    switch (type)
    {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
        return 20;
    case ftGuid:
        return 38;
    case ftBCD:
    case ftFMTBcd:
        return 4;
    case ftBytes:
    case ftVarBytes:
        return 16;
    default:
        return 0;
    }
}

}  // namespace

// ---- TFieldDef ----

TFieldDef::TFieldDef(TCollection* Collection) : TCollectionItem(Collection) {}

TFieldDef::~TFieldDef() = default;

void TFieldDef::SetName(const QString& Value)
{
    // Setting the same name does nothing, so no change reaches the dataset.
    if (Value == FName)
        return;
    // The duplicate check runs only when the definition is in a collection and the new name is
    // non-empty, so an empty name is accepted here.
    if (TFieldDefs* defs = FieldDefs(); defs && !Value.isEmpty())
    {
        const int found = defs->IndexOf(Value);
        // A match at its own index is allowed, so renaming "Id" to "ID" passes even though IndexOf
        // compares case-insensitively.
        if (found >= 0 && found != Index())
            DatabaseError(DbFmt(SDuplicateName, Value, defs->GetNamePath()), defs->DataSet());
    }
    FName = Value;
    Changed(false);
}

void TFieldDef::SetDataType(TFieldType Value)
{
    // Precision is reset on every type change, so it must be set after the type.
    FDataType = Value;
    FPrecision = 0;
    // Example: a ftString definition with no SetSize gets 20, and switching it to ftGuid gives 38;
    // after SetSize(50), later type changes keep 50.
    if (!FSizeGiven)
        FSize = NaturalSize(Value);
    Changed(false);
}

int TFieldDef::Size() const
{
    return FSize;
}

void TFieldDef::SetSize(int Value)
{
    FSize = Value;
    // From here on SetDataType leaves the size alone; Assign copies this flag along with the size.
    FSizeGiven = true;
    Changed(false);
}

void TFieldDef::SetPrecision(int Value)
{
    FPrecision = Value;
    Changed(false);
}

void TFieldDef::SetAttributes(TFieldAttributes Value)
{
    FAttributes = Value;
    Changed(false);
}

void TFieldDef::SetRequired(bool Value)
{
    // Only the faRequired bit changes; the other attributes stay as they were.
    FAttributes.setFlag(faRequired, Value);
    Changed(false);
}

void TFieldDef::SetInternalCalcField(bool Value)
{
    FInternalCalcField = Value;
    Changed(false);
}

int TFieldDef::FieldNo() const
{
    // Numbers follow the flat definition list, which is rebuilt on demand.
    if (TDataSet* ds = DataSet())
        ds->FieldDefList()->Update();
    // FFieldNo is written by the flat list's numbering during Update; without a dataset the last
    // stored number is returned, 0 if none was ever set.
    return FFieldNo;
}

TClass TFieldDef::FieldClass() const
{
    TDataSet* ds = DataSet();
    // Without a dataset the default class for the type is used, so a standalone definition still
    // yields a class.
    return ds ? ds->GetFieldClass(FDataType) : DefaultFieldClass(FDataType);
}

bool TFieldDef::HasChildDefs() const
{
    return FChildDefs && FChildDefs->Count() > 0;
}

TFieldDefs* TFieldDef::ChildDefs()
{
    // Created on first request, so HasChildDefs never allocates; the child collection takes this
    // definition's dataset at the moment it is created.
    if (!FChildDefs)
        FChildDefs = std::make_unique<TFieldDefs>(this);
    return FChildDefs.get();
}

void TFieldDef::SetChildDefs(TFieldDefs* Value)
{
    // Goes through ChildDefs so the collection exists before the copy.
    ChildDefs()->Assign(Value);
}

TFieldDef* TFieldDef::AddChild()
{
    return ChildDefs()->AddFieldDef();
}

TFieldDef* TFieldDef::ParentDef() const
{
    TFieldDefs* defs = FieldDefs();
    return defs ? defs->ParentDef() : nullptr;
}

TFieldDefs* TFieldDef::FieldDefs() const
{
    return static_cast<TFieldDefs*>(Collection());
}

TDataSet* TFieldDef::DataSet() const
{
    TFieldDefs* defs = FieldDefs();
    return defs ? defs->DataSet() : nullptr;
}

TField* TFieldDef::CreateField(TComponent* Owner, TObjectField* ParentField, const QString& FieldName,
                               bool CreateChildren)
{
    TDataSet* ds = DataSet();
    const TClass cls = FieldClass();
    if (!cls)
        DatabaseErrorFmt(SUnknownFieldType, FName, ds);
    TField* field = As<TField>(CreateComponent(cls, Owner));
    try
    {
        // An empty FieldName falls back to the definition's name; array elements pass names like
        // "Tags[0]".
        field->SetFieldName(FieldName.isEmpty() ? FName : FieldName);
        if (ds)
            ds->SetFieldProps(field, this);
        if (ParentField)
            field->SetParentField(ParentField);
        else
            field->SetDataSet(ds);
        TObjectField* objectField = DynamicAs<TObjectField>(field);
        if (objectField && CreateChildren && HasChildDefs())
        {
            // Arrays get FSize children, not one per child definition.
            if (FDataType == ftArray)
            {
                // One child per element, each made from its own definition when
                // there are as many, else all from the first.
                for (int i = 0; i < FSize; ++i)
                {
                    // Example: with FSize 3 and one child definition, all three elements come from
                    // Items(0) and are named "Tags[0]" to "Tags[2]".
                    TFieldDef* def = FChildDefs->Items(i < FChildDefs->Count() ? i : 0);
                    def->CreateField(Owner, objectField, QStringLiteral("%1[%2]").arg(field->FieldName()).arg(i));
                }
            }
            else
                for (int i = 0; i < FChildDefs->Count(); ++i)
                    FChildDefs->Items(i)->CreateField(Owner, objectField);
        }
    }
    catch (...)
    {
        // The partly built field is freed and the error passed on, so the caller never receives
        // it.
        field->Free();
        throw;
    }
    return field;
}

void TFieldDef::Assign(TPersistent* Source)
{
    if (TFieldDef* source = DynamicAs<TFieldDef>(Source))
    {
        // Fields are copied directly rather than through the setters, so SetName's duplicate check
        // and per-setter Changed calls do not run; the update bracket groups the copy.
        if (TFieldDefs* defs = FieldDefs())
            defs->BeginUpdate();
        try
        {
            FName = source->FName;
            FDataType = source->FDataType;
            FSize = source->FSize;
            FSizeGiven = source->FSizeGiven;
            FPrecision = source->FPrecision;
            FAttributes = source->FAttributes;
            FInternalCalcField = source->FInternalCalcField;
            // A source without children clears ours rather than leaving old ones, and ChildDefs is
            // created only when there is something to copy.
            if (source->HasChildDefs())
                ChildDefs()->Assign(source->FChildDefs.get());
            else if (FChildDefs)
                FChildDefs->Clear();
        }
        catch (...)
        {
            // EndUpdate runs on both paths, so the update count cannot stay raised after a
            // failure.
            if (TFieldDefs* defs = FieldDefs())
                defs->EndUpdate();
            throw;
        }
        if (TFieldDefs* defs = FieldDefs())
            defs->EndUpdate();
        return;
    }
    TCollectionItem::Assign(Source);
}

QString TFieldDef::GetDisplayName() const
{
    // An unnamed definition shows the base class's display name.
    return FName.isEmpty() ? TCollectionItem::GetDisplayName() : FName;
}

// ---- TFieldDefs ----

TFieldDefs::TFieldDefs(TDataSet* ADataSet)
    : TOwnedCollection(ADataSet, ClassOf<TFieldDef>()), FDataSet(ADataSet)
{
}

// The dataset is read from the parent at construction, so a parent must already sit in its
// dataset's collection for its children to reach the dataset.
TFieldDefs::TFieldDefs(TFieldDef* AParentDef)
    : TOwnedCollection(AParentDef, ClassOf<TFieldDef>()), FDataSet(AParentDef->DataSet()), FParentDef(AParentDef)
{
}

TFieldDefs::~TFieldDefs()
{
    // Items are freed by the collection; keep their changes from reaching the dataset.
    ++FInternalUpdateCount;
}

TFieldDefs* TFieldDefs::RootDefs()
{
    TFieldDefs* defs = this;
    // Stops at the first collection whose parent definition belongs to no collection, normally the
    // dataset's top-level one.
    while (defs->FParentDef && defs->FParentDef->FieldDefs())
        defs = defs->FParentDef->FieldDefs();
    return defs;
}

TFieldDef* TFieldDefs::Items(int Index) const
{
    return static_cast<TFieldDef*>(TCollection::Items(Index));
}

TFieldDef* TFieldDefs::AddFieldDef()
{
    return static_cast<TFieldDef*>(TCollection::Add());
}

TFieldDef* TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
    // Unlike SetName, Add rejects an empty name.
    if (Name.isEmpty())
        DatabaseError(QString::fromUtf8(SFieldNameMissing), FDataSet);
    // Checked before anything is added, so a rejected name leaves the collection unchanged.
    if (IndexOf(Name) >= 0)
        DatabaseError(DbFmt(SDuplicateName, Name, GetNamePath()), FDataSet);
    BeginUpdate();
    TFieldDef* def = nullptr;
    try
    {
        def = AddFieldDef();
        def->SetName(Name);
        def->SetDataType(DataType);
        // A size of 0 keeps the type's natural size (20 for strings).
        if (Size != 0)
            def->SetSize(Size);
        def->SetRequired(Required);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return def;
}

int TFieldDefs::IndexOf(const QString& Name) const
{
    // Linear scan; Qt::CaseInsensitive makes "id" find "ID".
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& Name) const
{
    const int i = IndexOf(Name);
    return i >= 0 ? Items(i) : nullptr;
}

TFieldDef* TFieldDefs::FieldByName(const QString& Name) const
{
    TFieldDef* def = Find(Name);
    if (!def)
        DatabaseErrorFmt(SFieldNotFound, Name, FDataSet);
    return def;
}

void TFieldDefs::GetItemNames(QStringList& List) const
{
    for (int i = 0; i < Count(); ++i)
        List.append(Items(i)->Name());
}

void TFieldDefs::Update()
{
    if (FUpdated || !FDataSet)
        return;
    // The raised count makes Update(Item) skip DefChanged for the definitions InitFieldDefs adds.
    ++FInternalUpdateCount;
    try
    {
        FDataSet->InitFieldDefs();
    }
    catch (...)
    {
        --FInternalUpdateCount;
        throw;
    }
    --FInternalUpdateCount;
    // Set only on success, so a failed fill is retried on the next call.
    FUpdated = true;
}

void TFieldDefs::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TOwnedCollection::Notify(Item, Action);
}

void TFieldDefs::Update(TCollectionItem* Item)
{
    TOwnedCollection::Update(Item);
    TFieldDefs* root = RootDefs();
    // The root is used because only the dataset's top-level collection carries the Updated flag
    // that the dataset relies on; changes in child collections travel up to it.
    TDataSet* ds = root->FDataSet;
    if (!ds || ds->ComponentState().testFlag(csDestroying))
        return;
    // The flat list and the numbers follow any change.
    if (ds->FFieldDefList)
        ds->FFieldDefList->SetUpdated(false);
    // Both counts are checked, so a fill running at the root also silences changes made in child
    // collections.
    if (root->FInternalUpdateCount == 0 && FInternalUpdateCount == 0)
    {
        root->FUpdated = false;
        ds->DefChanged(this);
    }
}
