// TDataSet: construction, opening and closing, state, notification and
// fields. Navigation and the buffer ring are in DataSetNavigation.cpp,
// editing and calculated fields in DataSetEditing.cpp.

#include "platform/db/DataSet.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/db/FieldOptions.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ObjectFields.h"

#include <QMetaMethod>
#include <QVarLengthArray>
#include <algorithm>
#include <exception>

using namespace DbConsts;

// ---- errors ----

void DatabaseError(const QString& Message, const TComponent* Component)
{
    // Always throws. A named component prefixes its name, so a component "Orders" gives "Orders: "
    // followed by the message.
    if (Component && !Component->Name().isEmpty())
        throw EDatabaseError(Component->Name() + QStringLiteral(": ") + Message);
    throw EDatabaseError(Message);
}

void DatabaseErrorFmt(const char* Text, const QString& Arg1, const TComponent* Component)
{
    DatabaseError(DbFmt(Text, Arg1), Component);
}

void DatabaseErrorFmt(const char* Text, const QString& Arg1, const QString& Arg2, const TComponent* Component)
{
    DatabaseError(DbFmt(Text, Arg1, Arg2), Component);
}

// ---- construction ----

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner),
      FFields(std::make_unique<TFields>(this)),
      FFieldDefs(std::make_unique<TFieldDefs>(this)),
      FFieldOptions(std::make_unique<TFieldOptions>(this)),
      FFieldDefList(std::make_unique<TFieldDefList>(this))
{
}

TDataSet::~TDataSet()
{
    Destroying();
    // Closing needs the subclass's hooks, which are gone by now: Free (or the
    // owner) closes the dataset in BeforeDestruction, and subclasses that can
    // be deleted directly close it in their own destructor.
    if (FState == dsInactive)
        SetDataSetField(nullptr);
    else
    {
        // Deleted while open without going through Free: the subclass's hooks
        // are gone, so the buffers cannot be released; at least nothing below
        // may try to close through them.
        FState = dsInactive;
        FInternalOpenComplete = false;
        FBuffers.clear();
        FBufferCount = FRecordCount = 0;
    }
    // RemoveDataSource erases the source from FDataSources, so taking the last one each time
    // empties the vector.
    while (!FDataSources.empty())
        RemoveDataSource(FDataSources.back());
    FFields->Clear();
    FFieldList.reset();
}

void TDataSet::BeforeDestruction()
{
    // Closes while the subclass's hooks still exist. A failure is reported, not propagated, so
    // destruction goes on.
    Destroying();
    try
    {
        Close();
        SetDataSetField(nullptr);
    }
    catch (...)
    {
        InternalHandleException();
    }
    TComponent::BeforeDestruction();
}

// ---- opening and state ----

bool TDataSet::Active() const
{
    return FState != dsInactive && FState != dsOpening;
}

void TDataSet::SetActive(bool Value)
{
    // While streaming, the value is only remembered; Loaded applies it once loading ends.
    if (ComponentState().testFlag(csLoading) || ComponentState().testFlag(csReading))
    {
        FStreamedActive = Value;
        return;
    }
    if (Active() == Value)
        return;
    if (Value)
    {
        DoBeforeOpen();
        try
        {
            OpenCursor(false);
        }
        catch (...)
        {
            // After a failed open the completion step still runs. With FInternalOpenComplete
            // false, it sets the state to inactive and closes the cursor before the error goes on.
            if (FState != dsOpening)
                OpenCursorComplete();
            throw;
        }
        // A state of dsOpening means the open was not done here, and completion is not run here
        // either.
        if (FState != dsOpening)
            OpenCursorComplete();
    }
    else
    {
        const bool destroying = ComponentState().testFlag(csDestroying);
        // During destruction the BeforeClose and AfterClose events are skipped. The state goes
        // inactive before the cursor closes, so links see the close before the buffers go.
        if (!destroying)
            DoBeforeClose();
        SetState(dsInactive);
        CloseCursor();
        if (!destroying)
            DoAfterClose();
    }
}

void TDataSet::OpenCursor(bool InfoQuery)
{
    if (InfoQuery)
        InternalInitFieldDefs();
    else if (FState != dsOpening)
        DoInternalOpen();
}

void TDataSet::DoInternalOpen()
{
    // Decides whether fields are made from the definitions. acExclusive does so only when there
    // are no fields. acCombineComputed does so when no data or internal-calc field exists, which
    // leaves calculated and lookup fields alone. acCombineAlways always does.
    switch (FFieldOptions->AutoCreateMode())
    {
    case acExclusive:
        FDefaultFields = FieldCount() == 0;
        break;
    case acCombineComputed:
        FDefaultFields = std::none_of(FFields->begin(), FFields->end(), [](TField* f) {
            return f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc;
        });
        break;
    case acCombineAlways:
        FDefaultFields = true;
        break;
    }
    InternalOpen();
    FInternalOpenComplete = true;
    // Buffers are sized only after InternalOpen succeeds; FBOF starts true because no record has
    // been visited yet.
    UpdateBufferCount();
    FBOF = true;
}

void TDataSet::OpenCursorComplete()
{
    bool failed = false;
    try
    {
        // A state of dsOpening means the open was left for this call; a failure returns the
        // dataset to inactive, closes the cursor and rethrows.
        if (FState == dsOpening)
            DoInternalOpen();
    }
    catch (...)
    {
        failed = true;
        SetState(dsInactive);
        CloseCursor();
        throw;
    }
    if (failed)
        return;
    if (FInternalOpenComplete)
    {
        SetState(dsBrowse);
        DoAfterOpen();
        // AfterScroll fires only when there is a current record.
        if (!IsEmpty())
            DoAfterScroll();
    }
    else
    {
        SetState(dsInactive);
        CloseCursor();
    }
}

void TDataSet::CloseCursor()
{
    // Field buffers go before the record buffers and the ring shrinks to zero before
    // InternalClose; the flag is cleared on both sides of the subclass call.
    FInternalOpenComplete = false;
    FreeFieldBuffers();
    ClearBuffers();
    SetBufferCount(0);
    InternalClose();
    FInternalOpenComplete = false;
}

void TDataSet::InitFieldDefs()
{
    if (IsCursorOpen())
        InternalInitFieldDefs();
    else
    {
        try
        {
            // A closed dataset is opened in info mode, which reads only the definitions, and is
            // closed again whether or not that succeeds.
            OpenCursor(true);
        }
        catch (...)
        {
            CloseCursor();
            throw;
        }
        CloseCursor();
    }
}

void TDataSet::CheckActive() const
{
    if (FState == dsInactive)
        DatabaseError(QString::fromUtf8(SDataSetClosed), this);
}

void TDataSet::CheckInactive()
{
    if (!Active())
        return;
    // While updating or at design time an open dataset is closed silently; otherwise being open is
    // an error.
    if (ComponentState() & (csUpdating | csDesigning))
        Close();
    else
        DatabaseError(QString::fromUtf8(SDataSetOpen), this);
}

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    // Every state change drops the modified flag and tells all sources through deUpdateState.
    FModified = false;
    DataEvent(deUpdateState, 0);
}

TDataSetState TDataSet::SetTempState(TDataSetState Value)
{
    // Changes the state with no event and raises FDisableCount so DataEvent stays silent. Each
    // call must be paired with RestoreState, given the returned state.
    const TDataSetState prior = FState;
    FState = Value;
    ++FDisableCount;
    return prior;
}

void TDataSet::RestoreState(TDataSetState Value)
{
    FState = Value;
    --FDisableCount;
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (FStreamedActive)
    {
        FStreamedActive = false;
        SetActive(true);
    }
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
}

// ---- notification ----

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info)
{
    bool notifyDetails = false;
    switch (Event)
    {
    case deFieldChange:
    {
        // Info carries the TField*. Only data and internal-calc fields mark the record modified,
        // but every change recomputes calculated fields.
        TField* field = reinterpret_cast<TField*>(Info);
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
            FModified = true;
        UpdateCalcFields(field);
        break;
    }
    case deFieldListChange:
        if (FFieldList)
            FFieldList->SetUpdated(false);
        break;
    case dePropertyChange:
        FFieldDefs->SetUpdated(false);
        break;
    case deCheckBrowseMode:
    {
        if (FNestedDataSets.empty())
            break;
        // Iterates over a copy because checking a nested dataset may change the list.
        const std::vector<TDataSet*> nested = FNestedDataSets;
        for (TDataSet* ds : nested)
            if (ds->Active())
                ds->CheckBrowseMode();
        break;
    }
    case deDataSetChange:
    case deDataSetScroll:
        notifyDetails = true;
        break;
    case deLayoutChange:
        if (FFieldList)
            FFieldList->SetUpdated(false);
        if (FObjectView)
            FFieldDefList->SetUpdated(false);
        break;
    default:
        break;
    }
    // While controls are disabled nothing is sent. Closing or a layout change upgrades the event
    // stored for EnableControls from deDataSetChange to deLayoutChange.
    if (FDisableCount == 0)
    {
        // A source may leave while being notified; walk a copy (on the stack
        // for the usual few sources: this runs on every scroll).
        const QVarLengthArray<TDataSource*, 8> sources(FDataSources.begin(), FDataSources.end());
        for (TDataSource* source : sources)
            if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
                source->DataEvent(Event, Info);
        // Only content changes and scrolls reach nested datasets, as deParentScroll.
        if (notifyDetails && !FNestedDataSets.empty())
        {
            const std::vector<TDataSet*> nested = FNestedDataSets;
            for (TDataSet* ds : nested)
                if (ds->Active())
                    ds->DataEvent(deParentScroll, 0);
        }
    }
    else if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange)
        FEnableEvent = deLayoutChange;
}

void TDataSet::DisableControls()
{
    // Calls nest; only the outermost call records the state and the default event to send later.
    if (FDisableCount == 0)
    {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    // Extra calls are ignored. The last one reports a state change, then the stored event unless
    // the dataset was or is inactive. For example, after disabling in browse state and closing in
    // between, only deUpdateState is sent.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0)
    {
        if (FDisableState != FState)
            DataEvent(deUpdateState, 0);
        if (FDisableState != dsInactive && FState != dsInactive)
            DataEvent(FEnableEvent, 0);
    }
}

bool TDataSet::IsLinkedTo(TDataSource* DataSource) const
{
    // Walks up from DataSource through the master sources of the datasets it
    // shows; meeting this dataset means DataSource depends on it.
    while (DataSource)
    {
        TDataSet* ds = DataSource->DataSet();
        if (!ds)
            break;
        if (ds == this)
            return true;
        DataSource = ds->GetDataSource();
    }
    return false;
}

void TDataSet::AddDataSource(TDataSource* DataSource)
{
    // The back pointer is set before the buffer count is recomputed, so the new source's links
    // count toward it. The source then updates its own state.
    FDataSources.push_back(DataSource);
    DataSource->FDataSet = this;
    UpdateBufferCount();
    DataSource->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource* DataSource)
{
    // The back pointer is cleared first, so the source updates to inactive. The buffer count is
    // recomputed without its links.
    DataSource->FDataSet = nullptr;
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), DataSource), FDataSources.end());
    DataSource->UpdateState();
    UpdateBufferCount();
}

TStream* TDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode)
{
    return nullptr;
}

void TDataSet::InternalHandleException()
{
    // Meant for use inside a catch block; with no current exception it does nothing. Other
    // exception types are wrapped so ReportException always gets an Exception.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try
    {
        std::rethrow_exception(current);
    }
    catch (const Exception& e)
    {
        ReportException(e);
    }
    catch (const std::exception& e)
    {
        ReportException(Exception(QString::fromUtf8(e.what())));
    }
    catch (...)
    {
        ReportException(Exception(QStringLiteral("Unknown error")));
    }
}

// ---- value hooks ----

bool TDataSet::GetFieldData(TField* Field, Variant* Buffer, bool NativeFormat)
{
    // The native-format flag is dropped and both overloads defer to the two-argument hooks.
    return GetFieldData(Field, Buffer);
}

void TDataSet::SetFieldData(TField* Field, const Variant* Buffer, bool NativeFormat)
{
    SetFieldData(Field, Buffer);
}

// ---- fields ----

int TDataSet::FieldCount() const
{
    return FFields->Count();
}

void TDataSet::SetFieldDefs(TFieldDefs* Value)
{
    FFieldDefs->Assign(Value);
}

TFieldDefList* TDataSet::FieldDefList() const
{
    return FFieldDefList.get();
}

TFieldList* TDataSet::FieldList() const
{
    // Created on first use; FFieldList must be mutable for this const getter.
    if (!FFieldList)
        FFieldList.reset(CreateFieldList());
    return FFieldList.get();
}

TFieldList* TDataSet::CreateFieldList() const
{
    // The class comes from GetFieldListClass; it is built with its own
    // invokable constructor taking the dataset.
    const TClass cls = GetFieldListClass();
    if (cls && cls != ClassOf<TFieldList>())
    {
        for (int i = 0; i < cls->constructorCount(); ++i)
        {
            const QMetaMethod ctor = cls->constructor(i);
            // The constructor must take exactly one parameter, whose declared type name is exactly
            // "TDataSet*".
            if (ctor.parameterCount() == 1 && ctor.parameterTypes().at(0) == QByteArrayLiteral("TDataSet*"))
            {
                void* created = nullptr;
                TDataSet* self = const_cast<TDataSet*>(this);
                void* args[] = {&created, &self};
                // For CreateInstance, the new object's pointer is written through args[0]. If no
                // constructor matches or nothing is created, the base TFieldList is used.
                cls->static_metacall(QMetaObject::CreateInstance, i, args);
                if (created)
                    return static_cast<TFieldList*>(static_cast<TObject*>(created));
            }
        }
    }
    return new TFieldList(const_cast<TDataSet*>(this));
}

TClass TDataSet::GetFieldListClass() const
{
    return ClassOf<TFieldList>();
}

TClass TDataSet::GetFieldClass(TFieldType FieldType) const
{
    return DefaultFieldClass(FieldType);
}

TField* TDataSet::FindField(const QString& FieldName) const
{
    // Top-level fields are searched first; in object view, the flattened field list also finds
    // nested fields.
    TField* field = FFields->FindField(FieldName);
    if (!field && FObjectView)
        field = FieldList()->Find(FieldName);
    return field;
}

TField* TDataSet::FieldByName(const QString& FieldName) const
{
    TField* field = FindField(FieldName);
    // Unlike FindField, this raises on an unknown name instead of returning null.
    if (!field)
        DatabaseErrorFmt(SFieldNotFound, FieldName, this);
    return field;
}

TField* TDataSet::FieldByNumber(int FieldNo) const
{
    return FFields->FieldByNumber(FieldNo);
}

namespace {

// Splits a ';'-list of field names, trimming each and skipping empty ones.
template <class F>
void ForEachFieldName(const QString& names, F&& f)
{
    qsizetype start = 0;
    // The <= lets the segment after the last ';' be read. "A; ;B" yields A and B, and an empty
    // string yields nothing.
    while (start <= names.size())
    {
        qsizetype end = names.indexOf(u';', start);
        if (end < 0)
            end = names.size();
        const QString name = names.mid(start, end - start).trimmed();
        if (!name.isEmpty())
            f(name);
        start = end + 1;
    }
}

}  // namespace

void TDataSet::GetFieldList(std::vector<TField*>& List, const QString& FieldNames) const
{
    // Appends without clearing List. An unknown name raises and leaves the fields found before it
    // in List.
    ForEachFieldName(FieldNames, [&](const QString& name) { List.push_back(FieldByName(name)); });
}

void TDataSet::CheckFieldNames(const QString& FieldNames) const
{
    ForEachFieldName(FieldNames, [&](const QString& name) { FieldByName(name); });
}

void TDataSet::GetFieldNames(QStringList& List) const
{
    // With no fields yet, the names come from the definitions, refreshed first.
    if (FFields->Count() > 0)
        FFields->GetFieldNames(List);
    else
    {
        FFieldDefs->Update();
        FFieldDefs->GetItemNames(List);
    }
}

void TDataSet::GetFieldNames(TStringsBase* List) const
{
    QStringList names;
    GetFieldNames(names);
    List->BeginUpdate();
    for (const QString& name : names)
        List->Add(name);
    List->EndUpdate();
}

Variant TDataSet::FieldValues(const QString& FieldNames) const
{
    // A single name gives that field's value; several names give an array of values in list order.
    if (!FieldNames.contains(u';'))
        return FieldByName(FieldNames)->Value();
    std::vector<TField*> fields;
    GetFieldList(fields, FieldNames);
    std::vector<Variant> values;
    values.reserve(fields.size());
    for (TField* field : fields)
        values.push_back(field->Value());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const QString& FieldNames, const Variant& Value)
{
    if (!FieldNames.contains(u';'))
    {
        FieldByName(FieldNames)->SetValue(Value);
        return;
    }
    std::vector<TField*> fields;
    GetFieldList(fields, FieldNames);
    // Array elements are taken from the array's low bound on, so with bounds 1..2 and "A;B", A
    // gets element 1 and B element 2. A non-array value goes to every field.
    const int low = Value.IsArray() ? Value.ArrayLowBound() : 0;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(Value.IsArray() ? Value.GetElement(low + int(i)) : Value);
}

void TDataSet::UpdateFieldDefs()
{
    // Marking the definitions stale forces Update to read them again.
    FFieldDefs->SetUpdated(false);
    FFieldDefs->Update();
}

void TDataSet::SetObjectView(bool Value)
{
    if (Value == FObjectView)
        return;
    // Only while inactive; CheckInactive may close the dataset first or raise.
    CheckInactive();
    FObjectView = Value;
}

void TDataSet::CreateFields()
{
    int created = 0;
    // Marks each made field as auto-created. poFirst puts them before persistent fields in
    // creation order, so the third one gets index 2. poFieldNo uses the definition's FieldNo - 1,
    // never below 0.
    auto place = [&](TField* field, TFieldDef* def) {
        field->FAutoCreated = true;
        switch (FFieldOptions->PositionMode())
        {
        case poLast:
            break;
        case poFirst:
            field->SetIndex(created);
            break;
        case poFieldNo:
            field->SetIndex(std::max(def->FieldNo() - 1, 0));
            break;
        }
        ++created;
    };
    if (FObjectView)
    {
        // In object view only top-level definitions are used, hidden ones only when HiddenFields
        // is set. Names that already have a field are skipped in both modes.
        for (int i = 0; i < FFieldDefs->Count(); ++i)
        {
            TFieldDef* def = FFieldDefs->Items(i);
            if (def->DataType() != ftUnknown && !(def->Hidden() && !FFieldDefs->HiddenFields())
                && !FFields->FindField(def->Name()))
                place(def->CreateField(this), def);
        }
    }
    else
    {
        TFieldDefList* list = FieldDefList();
        list->Update();
        for (int i = 0; i < list->Count(); ++i)
        {
            TFieldDef* def = list->FieldDefs(i);
            if (def->DataType() != ftUnknown && !IsObjectFieldType(def->DataType())
                && !FFields->FindField(list->Strings(i)))
                place(def->CreateField(this, nullptr, list->Strings(i)), def);
        }
    }
}

void TDataSet::DestroyFields()
{
    // In exclusive mode every field goes. Otherwise fields are freed from the end, so a field that
    // leaves the list does not shift the ones still to visit.
    if (FFieldOptions->AutoCreateMode() == acExclusive)
    {
        FFields->Clear();
        return;
    }
    // Persistent fields stay; only the ones made at open go.
    for (int i = FFields->Count() - 1; i >= 0; --i)
        if (FFields->Fields(i)->FAutoCreated)
            FFields->Fields(i)->Free();
}

bool TDataSet::IsChildStored(const TComponent* Child) const
{
    const auto* Field = DynamicAs<TField>(const_cast<TComponent*>(Child));
    // Auto-created fields are not written when the dataset is stored.
    return TComponent::IsChildStored(Child) && !(Field && Field->FAutoCreated);
}

void TDataSet::SetFieldOptions(TFieldOptions* Value)
{
    FFieldOptions->Assign(Value);
}

namespace {

// Type families whose members a field of another member may stand for.
int TypeFamily(TFieldType type)
{
    // Types in one family may bind to each other, so an ftInteger field binds to an ftLargeint
    // definition. Blob types share family 6, and any other type gets 100 + its value, so it
    // matches only itself.
    switch (type)
    {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftGuid:
        return 1;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return 2;
    case ftFloat:
    case ftCurrency:
    case ftExtended:
    case ftSingle:
    case ftBCD:
    case ftFMTBcd:
        return 3;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset:
        return 4;
    case ftBytes:
    case ftVarBytes:
        return 5;
    default:
        return IsBlobFieldType(type) ? 6 : 100 + int(type);
    }
}

}  // namespace

void TDataSet::BindFields(bool Binding)
{
    // Both counters are rebuilt while the fields are walked.
    FCalcFieldCount = 0;
    FInternalCalcFields = false;
    if (Binding)
        FieldDefList()->Update();
    BindFieldList(FFields.get(), Binding);
}

void TDataSet::BindFieldList(TFields* List, bool Binding)
{
    for (TField* field : *List)
    {
        if (Binding)
        {
            // Calculated and lookup fields have no definition and take FieldNo -1.
            if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
            {
                field->SetFieldNo(-1);
                ++FCalcFieldCount;
            }
            else
            {
                // Other fields are matched by full name in the flattened definitions; a field with
                // no definition takes its parent's number, and one without a parent is an error.
                TFieldDef* def = FieldDefList()->Find(field->FullName());
                if (!def)
                {
                    // Elements of an array may share one element definition.
                    if (!field->ParentField())
                        DatabaseErrorFmt(SFieldNotFound, field->DisplayName(), this);
                    field->SetFieldNo(field->ParentField()->FieldNo());
                }
                else
                {
                    // A field whose type is in another family than its definition's cannot be
                    // bound.
                    if (TypeFamily(field->DataType()) != TypeFamily(def->DataType()))
                        DatabaseError(DbFmt(SFieldTypeMismatch, field->DisplayName(), FieldTypeName(field->DataType()),
                                            FieldTypeName(def->DataType())),
                                      this);
                    field->SetFieldNo(def->FieldNo());
                }
                if (field->FieldKind() == fkInternalCalc)
                    FInternalCalcFields = true;
            }
            field->Bind(true);
        }
        else
        {
            field->Bind(false);
            field->SetFieldNo(0);
        }
        // Object fields bind or unbind their child fields recursively.
        if (TObjectField* object = DynamicAs<TObjectField>(field))
            BindFieldList(object->Fields(), Binding);
    }
}

void TDataSet::SetFieldProps(TField* Field, TFieldDef* FieldDef)
{
    const TFieldType type = FieldDef->DataType();
    // The data type is copied only when the definition's type maps to this field's own class.
    if (Field->DataType() != type && GetFieldClass(type) == Field->ClassType())
    {
        if (TStringField* text = DynamicAs<TStringField>(Field);
            text && (type == ftFixedChar || type == ftFixedWideChar))
            text->SetFixedChar(true);
        Field->SetDataType(type);
    }
    if (TStringField* text = DynamicAs<TStringField>(Field); text && FieldDef->Attributes().testFlag(faFixed))
        text->SetFixedChar(true);
    // Size is copied only for types whose size matters, and precision for BCD fields always but
    // for float fields only from 2 up.
    const bool sized = IsStringFieldType(type) || type == ftBytes || type == ftVarBytes || type == ftBCD
                       || type == ftFMTBcd || IsBlobFieldType(type) || type == ftArray;
    if (sized && Field->Size() != FieldDef->Size())
        Field->SetSize(FieldDef->Size());
    if (TBCDField* bcd = DynamicAs<TBCDField>(Field))
        bcd->SetPrecision(FieldDef->Precision());
    else if (TFloatField* flt = DynamicAs<TFloatField>(Field); flt && FieldDef->Precision() >= 2)
        flt->SetPrecision(FieldDef->Precision());
    Field->SetRequired(FieldDef->Required());
    Field->SetReadOnly(FieldDef->ReadOnly());
    if (FieldDef->InternalCalcField())
        Field->SetFieldKind(fkInternalCalc);
}

void TDataSet::SetDataSetField(TDataSetField* Value)
{
    if (Value == FDataSetField)
        return;
    if (Value)
    {
        TDataSet* parent = Value->DataSet();
        // Refused when the field's dataset is this one or its master source shows this one.
        if (parent == this || (parent && parent->GetDataSource() && parent->GetDataSource()->DataSet() == this))
            DatabaseError(QString::fromUtf8(SCircularDataLink), this);
    }
    // The dataset is closed before it leaves the old field, and it opens again with the new one
    // when the new field's dataset is open.
    if (Active())
        Close();
    if (FDataSetField)
        FDataSetField->AssignNestedDataSet(nullptr);
    FDataSetField = Value;
    if (Value)
    {
        Value->AssignNestedDataSet(this);
        if (Value->DataSet() && Value->DataSet()->Active())
            Open();
    }
}

void TDataSet::SetFiltered(bool Value)
{
    FFiltered = Value;
}

void TDataSet::SetFilterText(const QString& Value)
{
    FFilterText = Value;
}

// ---- event hooks ----

#define PM_FIRE(Event)   \
    if (Event)           \
        Event(this);

// Each hook fires its event only when a handler is assigned.
void TDataSet::DoAfterOpen() { PM_FIRE(AfterOpen) }
void TDataSet::DoBeforeOpen() { PM_FIRE(BeforeOpen) }
void TDataSet::DoAfterClose() { PM_FIRE(AfterClose) }
void TDataSet::DoBeforeClose() { PM_FIRE(BeforeClose) }
void TDataSet::DoBeforeInsert() { PM_FIRE(BeforeInsert) }
void TDataSet::DoAfterInsert() { PM_FIRE(AfterInsert) }
void TDataSet::DoBeforeEdit() { PM_FIRE(BeforeEdit) }
void TDataSet::DoAfterEdit() { PM_FIRE(AfterEdit) }
void TDataSet::DoBeforePost() { PM_FIRE(BeforePost) }
void TDataSet::DoAfterPost() { PM_FIRE(AfterPost) }
void TDataSet::DoBeforeCancel() { PM_FIRE(BeforeCancel) }
void TDataSet::DoAfterCancel() { PM_FIRE(AfterCancel) }
void TDataSet::DoBeforeDelete() { PM_FIRE(BeforeDelete) }
void TDataSet::DoAfterDelete() { PM_FIRE(AfterDelete) }
void TDataSet::DoBeforeScroll() { PM_FIRE(BeforeScroll) }
void TDataSet::DoAfterScroll() { PM_FIRE(AfterScroll) }
void TDataSet::DoBeforeRefresh() { PM_FIRE(BeforeRefresh) }
void TDataSet::DoAfterRefresh() { PM_FIRE(AfterRefresh) }
void TDataSet::DoOnCalcFields() { PM_FIRE(OnCalcFields) }
void TDataSet::DoOnNewRecord() { PM_FIRE(OnNewRecord) }

#undef PM_FIRE
