// The registry of dataset classes and the changers that carry an order to a
// dataset.
//
// Every change keeps one invariant: when writing the new order fails, the
// dataset is left with the order it had (property written back, reopened
// when it was open) and the exception reaches the caller. Only names of the
// dataset's fields ever enter SQL text.

#include "pack/grid/PmGridOrder.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/Strings.h"

namespace PmGrids {

namespace {

// The object and property a dotted path ("DataSet.CommandText") reaches;
// {nullptr, nullptr} when some step is not a published property.
struct TPropTarget
{
    TObject* Instance = nullptr;
    PPropInfo Info = nullptr;
};

// Walks the dotted path one step at a time, reading each non-final step as an object property. For
// example, "DataSet.CommandText" first reads the object held in DataSet, then looks up CommandText
// on that object and returns that inner object with its info. A null object part-way through ends
// the loop and gives the empty target.
TPropTarget ResolveProp(TObject* Instance, const QString& Path)
{
    const QStringList Steps = Path.split(QLatin1Char('.'));
    for (int i = 0; Instance && i < Steps.size(); ++i) {
        PPropInfo Info = GetPropInfo(Instance, Steps[i]);
        if (!Info)
            return {};
        if (i == Steps.size() - 1)
            return {Instance, Info};
        Instance = GetObjectProp(Instance, Info);
    }
    return {};
}

QString ReadStr(TObject* Instance, const QString& Path)
{
    const TPropTarget Target = ResolveProp(Instance, Path);
    // An unresolved path reads as an empty string. Tests comparing against a kind name then fail,
    // while the FileName and IndexFieldNames emptiness checks pass for datasets that lack those
    // properties.
    return Target.Info ? VarToStr(GetPropValue(Target.Instance, Target.Info)) : QString();
}

bool HasSelect(TDataSet* DataSet, const QString& Path)
{
    // The match ignores case because the text is upper-cased first. It needs a space after the
    // keyword, so text with "SELECT" followed by a line break does not count.
    return ReadStr(DataSet, Path).toUpper().contains(QLatin1String("SELECT "));
}

// The extra tests of the standard entries; index field names always pass
// except for the cursor test.
bool ClientTest(TDataSet* DataSet, TChangeOrder Kind)
{
    // Order-fields entries of client datasets pass only when CommandText holds a select and no
    // FileName is set.
    return Kind != coChangeOrderFields
           || (HasSelect(DataSet, QStringLiteral("CommandText")) && ReadStr(DataSet, QStringLiteral("FileName")).isEmpty());
}

bool QueryTest(TDataSet* DataSet, TChangeOrder Kind)
{
    // CommandType is compared as its string form, so it must read exactly "ctQuery".
    return Kind != coChangeOrderFields
           || (ReadStr(DataSet, QStringLiteral("CommandType")) == QLatin1String("ctQuery")
               && ReadStr(DataSet, QStringLiteral("FileName")).isEmpty());
}

bool SimpleTest(TDataSet* DataSet, TChangeOrder Kind)
{
    // CommandType is read from the inner DataSet object. A non-empty IndexFieldNames also refuses,
    // so an index order already in use keeps command rewriting off.
    return Kind != coChangeOrderFields
           || (ReadStr(DataSet, QStringLiteral("DataSet.CommandType")) == QLatin1String("ctQuery")
               && ReadStr(DataSet, QStringLiteral("FileName")).isEmpty()
               && ReadStr(DataSet, QStringLiteral("IndexFieldNames")).isEmpty());
}

bool CursorTest(TDataSet* DataSet, TChangeOrder Kind)
{
    const QString Location = ReadStr(DataSet, QStringLiteral("CursorLocation"));
    // Index entries need a client-side cursor. Order-fields entries need a server cursor with
    // either a text command or an unknown command type whose text contains a select.
    if (Kind == coChangeIndexFields)
        return Location == QLatin1String("clUseClient");
    const QString Type = ReadStr(DataSet, QStringLiteral("CommandType"));
    return Location == QLatin1String("clUseServer")
           && (Type == QLatin1String("cmdText")
               || (Type == QLatin1String("cmdUnknown") && HasSelect(DataSet, QStringLiteral("CommandText"))));
}

// Find scans from the last entry back, so for each class a later entry is tried first. A client
// dataset takes the order-fields entry when its test passes and otherwise falls back to the
// earlier index entry. For TADODataSet, the index entry is tried before the order-fields entry.
void AddStandardEntries(TChangeOrderList& List)
{
    // The FD classes hand this string on as the entry's Suffix, which is used when converting
    // between index field text and order text.
    const QString FD = QStringLiteral(":A;:D;:N");
    // The leading '*' makes this entry match subclasses as well.
    List.Add(QStringLiteral("*TPmCustomData"), coChangeIndexFields);
    List.Add(QStringLiteral("TBDEClientDataSet"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TBDEClientDataSet"), coChangeOrderFields, false, ClientTest);
    List.Add(QStringLiteral("TSQLClientDataSet"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TSQLClientDataSet"), coChangeOrderFields, false, QueryTest);
    List.Add(QStringLiteral("TSimpleDataSet"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TSimpleDataSet"), coChangeOrderFields, false, SimpleTest, QStringLiteral("DataSet.CommandText"));
    List.Add(QStringLiteral("TClientDataSet"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TClientDataSet"), coChangeOrderFields, false, ClientTest);
    List.Add(QStringLiteral("TIBClientDataSet"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TIBClientDataSet"), coChangeOrderFields, false, ClientTest);
    List.Add(QStringLiteral("TIBDataSet"), coChangeSQLOrderFields, false, {}, QStringLiteral("SelectSQL"));
    List.Add(QStringLiteral("TIBQuery"), coChangeSQLOrderFields);
    List.Add(QStringLiteral("TIBTable"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TADODataSet"), coChangeOrderFields, false, CursorTest);
    List.Add(QStringLiteral("TADODataSet"), coChangeIndexFields, false, CursorTest);
    List.Add(QStringLiteral("TADOQuery"), coChangeSQLOrderFields);
    List.Add(QStringLiteral("TADOTable"), coChangeIndexFields);
    List.Add(QStringLiteral("TQuery"), coChangeSQLOrderFields);
    List.Add(QStringLiteral("TTable"), coChangeIndexFields, true);
    List.Add(QStringLiteral("TFDQuery"), coChangeIndexFields, false, {}, {}, FD);
    List.Add(QStringLiteral("TFDTable"), coChangeIndexFields, false, {}, {}, FD);
    List.Add(QStringLiteral("TFDMemTable"), coChangeIndexFields, false, {}, {}, FD);
}

} // namespace

// ---- registry ----

QString TChangeOrderItem::OrderPropName() const
{
    // An explicit property path wins. Otherwise the kind picks the default, and custom entries
    // have none, so they return empty.
    if (!PropName.isEmpty())
        return PropName;
    switch (ChangeOrder) {
    case coChangeIndexFields: return QStringLiteral("IndexFieldNames");
    case coChangeOrderFields: return QStringLiteral("CommandText");
    case coChangeSQLOrderFields: return QStringLiteral("SQL");
    case coCustomChangeOrder: break;
    }
    return {};
}

TChangeOrderList::TChangeOrderList() = default;
TChangeOrderList::~TChangeOrderList() = default;

TChangeOrderItem* TChangeOrderList::Add(const QString& ClassName, TChangeOrder ChangeOrder, bool AscendOnly,
                                        TChangeOrderValid IsValid, const QString& PropName, const QString& Suffix)
{
    // The list owns each item. The returned pointer stays valid while the vector grows and until
    // Remove deletes that item. Duplicate class names are kept, and the later one is found first.
    auto Item = std::make_unique<TChangeOrderItem>();
    Item->DSClassName = ClassName;
    Item->ChangeOrder = ChangeOrder;
    Item->AscendOnly = AscendOnly;
    Item->IsValid = std::move(IsValid);
    Item->PropName = PropName;
    Item->Suffix = Suffix;
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

void TChangeOrderList::Remove(TChangeOrderItem* Item)
{
    // Items are matched by address. An item that is not in the list leaves the list unchanged.
    std::erase_if(FItems, [Item](const auto& P) { return P.get() == Item; });
}

bool TChangeOrderList::Matches(const TChangeOrderItem& Item, TDataSet* DataSet, bool ForChange) const
{
    // A '*' name walks the class chain from the dataset's own class up through its parents. Any
    // other name must equal the dataset's class name exactly.
    if (Item.DSClassName.startsWith(QLatin1Char('*'))) {
        const QString Name = Item.DSClassName.mid(1);
        bool Found = false;
        for (TClass C = DataSet->ClassType(); C && !Found; C = ClassParentOf(C))
            Found = ClassNameOf(C) == Name;
        if (!Found)
            return false;
    } else if (Item.DSClassName != DataSet->ClassName()) {
        return false;
    }
    if (Item.ChangeOrder == coCustomChangeOrder) {
        // Custom entries need the callback for the direction asked: CustomChangeOrder when
        // changing, CustomCurrentOrder when reading.
        if (ForChange ? !Item.CustomChangeOrder : !Item.CustomCurrentOrder)
            return false;
    } else if (!ResolveProp(DataSet, Item.OrderPropName()).Info) {
        return false;
    }
    // An entry without a test passes.
    return !Item.IsValid || Item.IsValid(DataSet, Item.ChangeOrder);
}

TChangeOrderItem* TChangeOrderList::Find(TDataSet* DataSet, bool ForChange) const
{
    if (!DataSet)
        return nullptr;
    // The scan runs newest to oldest, so entries added after the standard ones override them. On
    // an empty list the `i-- > 0` condition fails at once.
    for (size_t i = FItems.size(); i-- > 0;)
        if (Matches(*FItems[i], DataSet, ForChange))
            return FItems[i].get();
    return nullptr;
}

TChangeOrderList& ChangeOrderList()
{
    static TChangeOrderList List;
    // The comma expression fills the list once, on the first call; function-local static
    // initialization runs only once even with concurrent callers.
    static const bool Filled = (AddStandardEntries(List), true);
    (void)Filled;
    return List;
}

// ---- changers ----

namespace {

// A linked detail keeps its master link fields as the leading index fields.
bool IsLinkedDetail(TDataSet* DataSet)
{
    // When MasterFields is set and MasterSource is published, MasterSource alone decides, and
    // DataSource is not consulted even if MasterSource is null.
    if (IsPublishedProp(DataSet, QStringLiteral("MasterFields"))
        && !ReadStr(DataSet, QStringLiteral("MasterFields")).isEmpty()
        && IsPublishedProp(DataSet, QStringLiteral("MasterSource")))
        return GetObjectProp(DataSet, QStringLiteral("MasterSource")) != nullptr;
    return IsPublishedProp(DataSet, QStringLiteral("DataSource"))
           && GetObjectProp(DataSet, QStringLiteral("DataSource")) != nullptr;
}

bool IsFieldName(TDataSet* DataSet, const QString& Name)
{
    if (DataSet->FindField(Name))
        return true;
    // FieldDefs also catches names that are defined but have no field object.
    return DataSet->FieldDefs()->IndexOf(Name) >= 0;
}

// Only names of the dataset's fields go into SQL, spelled as the dataset
// spells them.
QString KnownFieldsOnly(TDataSet* DataSet, const QString& OrderFields)
{
    TOrderItems Items;
    // Items keep their parsed order. A name with a field object is replaced by that field's own
    // spelling, and a name found only in FieldDefs is kept as written. Any other name is dropped,
    // so "Name;Bogus" on a dataset with only field "Name" keeps only the Name item.
    for (TOrderItem Item : ParseOrderFields(OrderFields)) {
        if (TField* Field = DataSet->FindField(Item.FieldName))
            Item.FieldName = Field->FieldName();
        else if (!IsFieldName(DataSet, Item.FieldName))
            continue;
        Items.push_back(Item);
    }
    return FormatOrderFields(Items);
}

// Writes one property value under the common frame: SQL kinds close the
// dataset first and reopen it after; a failure restores the old value and
// the open state, then passes the exception on.
void WriteOrder(TDataSet* DataSet, const std::function<void()>& Write, const std::function<void()>& Restore,
                bool Reopen)
{
    // The open state is captured before any close, so the restore path knows whether to reopen.
    // Index kinds pass Reopen false and write to the live dataset.
    const bool WasOpen = DataSet->Active();
    if (Reopen && WasOpen)
        DataSet->Close();
    try {
        Write();
        if (Reopen && WasOpen)
            DataSet->Open();
    } catch (...) {
        // The first failure is the one the caller hears of; the restoring
        // steps are tried each, whatever they raise.
        try {
            Restore();
        } catch (...) {
        }
        try {
            // The dataset is reopened only if it had been open and the failure left it closed.
            if (WasOpen && !DataSet->Active())
                DataSet->Open();
        } catch (...) {
        }
        // The original exception is rethrown, not any raised while restoring.
        throw;
    }
}

QStringList ListLines(TStringsBase* List)
{
    QStringList Lines;
    for (int i = 0; i < List->Count(); ++i)
        Lines << List->Strings(i);
    return Lines;
}

void SetListLines(TStringsBase* List, const QStringList& Lines)
{
    // The list is cleared and refilled in full between BeginUpdate and EndUpdate.
    List->BeginUpdate();
    List->Clear();
    for (const QString& Line : Lines)
        List->Add(Line);
    List->EndUpdate();
}

TStringsBase* SqlList(TDataSet* DataSet, const QString& PropName)
{
    const TPropTarget Target = ResolveProp(DataSet, PropName.isEmpty() ? QStringLiteral("SQL") : PropName);
    // Only a class-kind property holding a TStringsBase qualifies. A null result makes the SQL
    // change a no-op and the SQL read empty.
    if (!Target.Info || Target.Info->Kind() != tkClass)
        return nullptr;
    return dynamic_cast<TStringsBase*>(GetObjectProp(Target.Instance, Target.Info));
}

QString PrefixDetailFields(const QString& DetailFields, const QString& Order)
{
    // Semicolons become commas. For example, detail "CustID;OrderNo" with order "Date" gives
    // "CustID,OrderNo,Date", and an empty order gives just "CustID,OrderNo".
    const QString Detail = QString(DetailFields).replace(QLatin1Char(';'), QLatin1Char(','));
    return Order.isEmpty() ? Detail : Detail + QLatin1Char(',') + Order;
}

} // namespace

void ChangeIndexFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName,
                       const QString& Suffix, const QString& DetailFields)
{
    // Parsing and formatting normalises the caller's text before it is compared with the current
    // order.
    QString Order = FormatOrderFields(ParseOrderFields(OrderFields));
    // Master link fields lead the order only for a linked detail, so the index keeps the link
    // intact.
    if (!DetailFields.isEmpty() && IsLinkedDetail(DataSet))
        Order = PrefixDetailFields(DetailFields, Order);
    const TPropTarget Target = ResolveProp(DataSet, PropName.isEmpty() ? QStringLiteral("IndexFieldNames") : PropName);
    if (!Target.Info)
        return;
    const QString Old = VarToStr(GetPropValue(Target.Instance, Target.Info));
    // The current value, with the suffix stripped, is compared with the wanted order, and an equal
    // order writes nothing.
    if (CompareOrderFields(IndexFieldsToOrder(Old, Suffix), Order))
        return;
    WriteOrder(
        DataSet, [&] { SetStrProp(Target.Instance, Target.Info, OrderToIndexFields(Order, Suffix)); },
        [&] { SetStrProp(Target.Instance, Target.Info, Old); }, false);
}

void ChangeOrderFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName)
{
    const TPropTarget Target = ResolveProp(DataSet, PropName.isEmpty() ? QStringLiteral("CommandText") : PropName);
    if (!Target.Info)
        return;
    // Unknown names are dropped before the comparison, so the check and the write use the same
    // filtered list.
    const QString Order = KnownFieldsOnly(DataSet, OrderFields);
    const QString Old = VarToStr(GetPropValue(Target.Instance, Target.Info));
    // An unchanged ORDER BY skips the close, write and reopen.
    if (CompareOrderFields(ReadSqlOrder(Old), Order))
        return;
    WriteOrder(
        DataSet, [&] { SetStrProp(Target.Instance, Target.Info, RewriteSqlOrder(Old, Order)); },
        [&] { SetStrProp(Target.Instance, Target.Info, Old); }, true);
}

void ChangeSQLOrderFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName)
{
    TStringsBase* List = SqlList(DataSet, PropName);
    if (!List)
        return;
    const QString Order = KnownFieldsOnly(DataSet, OrderFields);
    const QStringList Old = ListLines(List);
    // The lines are joined with '\n', rewritten, then split back. Old is kept line for line so the
    // restore puts back the exact original list.
    const QString Sql = Old.join(QLatin1Char('\n'));
    if (CompareOrderFields(ReadSqlOrder(Sql), Order))
        return;
    WriteOrder(
        DataSet, [&] { SetListLines(List, RewriteSqlOrder(Sql, Order).split(QLatin1Char('\n'))); },
        [&] { SetListLines(List, Old); }, true);
}

QString CurrentIndexFields(TDataSet* DataSet, const QString& PropName, const QString& Suffix,
                           const QString& DetailFields)
{
    // For a linked detail, the leading master fields are stripped again, so the caller reads back
    // the order it asked for. For example, detail "CustID" with index items CustID, Date reads as
    // just Date, while Date, CustID is returned whole.
    QString Order = IndexFieldsToOrder(ReadStr(DataSet, PropName.isEmpty() ? QStringLiteral("IndexFieldNames") : PropName), Suffix);
    if (!DetailFields.isEmpty() && IsLinkedDetail(DataSet)) {
        const TOrderItems Detail = ParseOrderFields(DetailFields);
        TOrderItems Items = ParseOrderFields(Order);
        // An order shorter than the detail list cannot carry the prefix. Only names are compared,
        // not directions.
        bool Prefixed = Items.size() >= Detail.size();
        for (size_t i = 0; Prefixed && i < Detail.size(); ++i)
            Prefixed = Items[i].FieldName.compare(Detail[i].FieldName, Qt::CaseInsensitive) == 0;
        if (Prefixed)
            Order = FormatOrderFields(TOrderItems(Items.begin() + long(Detail.size()), Items.end()));
    }
    return Order;
}

QString CurrentOrderFields(TDataSet* DataSet, const QString& PropName)
{
    return ReadSqlOrder(ReadStr(DataSet, PropName.isEmpty() ? QStringLiteral("CommandText") : PropName));
}

QString CurrentSQLOrderFields(TDataSet* DataSet, const QString& PropName)
{
    TStringsBase* List = SqlList(DataSet, PropName);
    return List ? ReadSqlOrder(ListLines(List).join(QLatin1Char('\n'))) : QString();
}

bool ChangeDataSetOrder(TDataSet* DataSet, const QString& OrderFields, const QString& DetailFields, bool* AscendOnly)
{
    // The result is false only when no entry fits. It is true even when the changer wrote nothing
    // because the property was missing or the order was unchanged. Exceptions from the write reach
    // the caller.
    const TChangeOrderItem* Item = ChangeOrderList().Find(DataSet, true);
    if (!Item)
        return false;
    // AscendOnly is an optional output reporting whether the entry accepts only ascending orders.
    if (AscendOnly)
        *AscendOnly = Item->AscendOnly;
    switch (Item->ChangeOrder) {
    case coChangeIndexFields:
        ChangeIndexFields(DataSet, OrderFields, Item->PropName, Item->Suffix, DetailFields);
        break;
    case coChangeOrderFields: ChangeOrderFields(DataSet, OrderFields, Item->PropName); break;
    case coChangeSQLOrderFields: ChangeSQLOrderFields(DataSet, OrderFields, Item->PropName); break;
    case coCustomChangeOrder: Item->CustomChangeOrder(DataSet, OrderFields); break;
    }
    return true;
}

QString CurrentDataSetOrder(TDataSet* DataSet, const QString& DetailFields)
{
    // Lookup uses the reading direction, so a custom entry counts here only if it has
    // CustomCurrentOrder. No matching entry gives empty.
    const TChangeOrderItem* Item = ChangeOrderList().Find(DataSet, false);
    if (!Item)
        return {};
    switch (Item->ChangeOrder) {
    case coChangeIndexFields: return CurrentIndexFields(DataSet, Item->PropName, Item->Suffix, DetailFields);
    case coChangeOrderFields: return CurrentOrderFields(DataSet, Item->PropName);
    case coChangeSQLOrderFields: return CurrentSQLOrderFields(DataSet, Item->PropName);
    case coCustomChangeOrder: return Item->CustomCurrentOrder(DataSet);
    }
    return {};
}

} // namespace PmGrids
