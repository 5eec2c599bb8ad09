// Providers over the lines of string lists: plain and wide string lists,
// name=value lists, and a dataset's flat field and field definition lists.

#include "pack/data/PmList.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WideStrings.h"

namespace PmList {

namespace {

// Field names match case-insensitively, so a field named "item" binds to an item field name of
// "Item".
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The string list implementation behind a list of either family, for its
// ownership flag and sort state; nullptr for other TStrings descendants.
template <class Visit>
bool WithStringList(TStringsBase* Strings, Visit&& Visitor)
{
    // The visitor runs at most once. When this returns false it never runs, so callers keep their
    // own defaults: CanInsertItems treats such a list as unsorted.
    if (auto* list = dynamic_cast<TStringListImpl<TStrings>*>(Strings)) {
        Visitor(list->OwnsObjects(), list->Sorted());
        return true;
    }
    if (auto* list = dynamic_cast<TStringListImpl<TWideStrings>*>(Strings)) {
        Visitor(list->OwnsObjects(), list->Sorted());
        return true;
    }
    return false;
}

}  // namespace

// ---- TPmCommonListProvider ----

TPmCommonListProvider::TPmCommonListProvider(TComponent* AOwner) : TPmCustomListProvider(AOwner)
{
}

TStringsBase* TPmCommonListProvider::Strings() const
{
    // This may return nullptr when no instance is attached. The count, the line accessors and the
    // edit methods check for that.
    return static_cast<TStringsBase*>(InstanceObject());
}

int TPmCommonListProvider::GetItemCount() const
{
    const TStringsBase* strings = Strings();
    // With no list attached, the provider reports zero items.
    return strings ? strings->Count() : 0;
}

TObject* TPmCommonListProvider::GetItem(int Index) const
{
    return Strings()->Objects(Index);
}

// The result tells whether the container is one of the two string list implementations. Owns is
// filled only in that case, and it may be null, as DeleteItem passes it.
bool TPmCommonListProvider::ContainerOwnership(bool* Owns) const
{
    return WithStringList(Strings(), [&](bool owns, bool) {
        if (Owns)
            *Owns = owns;
    });
}

void TPmCommonListProvider::InitFieldDefs(TFieldDefs* FieldDefs)
{
    TPmCustomListProvider::InitFieldDefs(FieldDefs);
    if (PivotTable())
        return;
    // The item field goes right after the technical fields, and line fields follow it. With two
    // technical fields, the item takes index 2 and line fields start at 3.
    const int position = TechnicalFieldCount();
    TFieldDef* def = FieldDefs->Add(ItemFieldName(), ItemFieldType(), ItemFieldSize());
    def->SetIndex(position);
    AddLineFieldDefs(FieldDefs, position + 1);
}

void TPmCommonListProvider::BindField(TFieldBinding& Binding)
{
    TPmCustomListProvider::BindField(Binding);
    // Only a binding the base left as a plain property is reclassified, so roles the base assigned
    // are kept.
    if (Binding.Role == frProperty && SameName(Binding.Name, ItemFieldName()))
        Binding.Role = frItem;
}

void TPmCommonListProvider::GetFieldValue(int Index, TField* Field, Variant& Value)
{
    const TFieldBinding& binding = FieldBinding(Field);
    // Item and value roles are read from the line text; every other role goes to the base
    // provider.
    if (binding.Role == frItem || binding.Role == frValue)
        GetLineValue(Index, binding, Value);
    else
        TPmCustomListProvider::GetFieldValue(Index, Field, Value);
}

void TPmCommonListProvider::SetFieldValue(int Index, TField* Field, const Variant& Value)
{
    const TFieldBinding& binding = FieldBinding(Field);
    if (binding.Role == frItem || binding.Role == frValue)
        SetLineValue(Index, binding, Value);
    else
        TPmCustomListProvider::SetFieldValue(Index, Field, Value);
}

void TPmCommonListProvider::GetLineValue(int Index, const TFieldBinding& Binding, Variant& Value)
{
    const TStringsBase* strings = Strings();
    // A plain string list has no value column, so a frValue binding reads as Null here.
    if (strings && Binding.Role == frItem)
        Value = strings->Strings(Index);
    else
        Value = Null();
}

void TPmCommonListProvider::SetLineValue(int Index, const TFieldBinding& Binding, const Variant& Value)
{
    // Writes to the value role are ignored in a plain list.
    if (TStringsBase* strings = Strings(); strings && Binding.Role == frItem)
        strings->SetStrings(Index, VarToStr(Value));
}

bool TPmCommonListProvider::CanInsertItems() const
{
    TStringsBase* strings = Strings();
    // Inserts are refused when an item class is set but the provider does not own objects, since
    // nothing would own the created item.
    if (!strings || PivotTable() || (ItemClass() && !OwnsObjects()))
        return false;
    // A sorted list refuses every insert at a position.
    bool sorted = false;
    WithStringList(strings, [&](bool, bool isSorted) { sorted = isSorted; });
    return !sorted;
}

void TPmCommonListProvider::InsertItem(int Index)
{
    CheckNotPivot();
    TStringsBase* strings = Strings();
    if (!strings)
        CancelOperation();
    if (!ItemClass()) {
        // Without an item class, the new line is empty and carries no object.
        strings->Insert(Index, QString());
        return;
    }
    if (!OwnsObjects())
        CancelOperation();
    TObject* item = CreateItem();
    // If the insert throws, the new item is freed before rethrowing, so it is not leaked.
    try {
        strings->InsertObject(Index, QString(), item);
    } catch (...) {
        FreeObject(item);
        throw;
    }
}

void TPmCommonListProvider::DeleteItem(int Index)
{
    CheckNotPivot();
    TStringsBase* strings = Strings();
    if (!strings)
        CancelOperation();
    // A string list that owns its objects frees the item itself.
    if (ItemClass() && OwnsObjects() && !ContainerOwnership(nullptr)) {
        // The object is taken before Delete, because afterwards the index no longer refers to it.
        TObject* item = strings->Objects(Index);
        strings->Delete(Index);
        FreeObject(item);
        return;
    }
    strings->Delete(Index);
}

// ---- TPmStringListProvider ----

TPmStringListProvider::TPmStringListProvider(TComponent* AOwner) : TPmCommonListProvider(AOwner)
{
}

TClass TPmStringListProvider::GetDataClass() const
{
    return ClassOf<TStrings>();
}

// ---- TPmValuesListProvider ----

TPmValuesListProvider::TPmValuesListProvider(TComponent* AOwner) : TPmStringListProvider(AOwner)
{
}

void TPmValuesListProvider::AddLineFieldDefs(TFieldDefs* FieldDefs, int Position)
{
    // The value column is a string field of ValueFieldSize, placed at the position that follows
    // the item field.
    TFieldDef* def = FieldDefs->Add(ValueFieldName(), ftString, ValueFieldSize());
    def->SetIndex(Position);
}

void TPmValuesListProvider::BindField(TFieldBinding& Binding)
{
    TPmStringListProvider::BindField(Binding);
    if (Binding.Role == frProperty && SameName(Binding.Name, ValueFieldName()))
        Binding.Role = frValue;
}

void TPmValuesListProvider::GetLineValue(int Index, const TFieldBinding& Binding, Variant& Value)
{
    const TStringsBase* strings = Strings();
    if (!strings) {
        Value = Null();
        return;
    }
    // A line without separator is all name, so its text is never hidden.
    const QString line = strings->Strings(Index);
    // Only the first separator splits the line. With '=', "a=b=c" gives the name "a" and the value
    // "b=c".
    const int at = int(line.indexOf(strings->NameValueSeparator()));
    if (Binding.Role == frItem)
        Value = at < 0 ? line : line.left(at);
    else
        Value = at < 0 ? QString() : line.mid(at + 1);
}

void TPmValuesListProvider::SetLineValue(int Index, const TFieldBinding& Binding, const Variant& Value)
{
    TStringsBase* strings = Strings();
    if (!strings)
        return;
    const QChar separator = strings->NameValueSeparator();
    const QString line = strings->Strings(Index);
    const int at = int(line.indexOf(separator));
    // This split matches GetLineValue, so one part can be rewritten while the other is kept
    // verbatim.
    const QString name = at < 0 ? line : line.left(at);
    const QString value = at < 0 ? QString() : line.mid(at + 1);
    const QString text = VarToStr(Value);
    if (Binding.Role == frItem) {
        // A separator in the name would move the split point of the line.
        if (text.contains(separator)) {
            // The first %s receives the rejected text and the second receives the separator.
            QString message = QString::fromLatin1(STextContainsSeparator);
            message.replace(message.indexOf(QLatin1String("%s")), 2, text);
            message.replace(message.indexOf(QLatin1String("%s")), 2, QString(separator));
            throw EDatabaseError(message);
        }
        // Renaming always writes a separator, so setting the name of "abc" to "x" stores "x=".
        strings->SetStrings(Index, text + separator + value);
    } else {
        // The value may contain the separator, because reads split at the first one. Setting the
        // value of "k=v" to "1=2" stores "k=1=2", which reads back as "1=2".
        strings->SetStrings(Index, name + separator + text);
    }
}

// ---- field and field definition lists ----

TPmFieldListProvider::TPmFieldListProvider(TComponent* AOwner) : TPmStringListProvider(AOwner)
{
}

TClass TPmFieldListProvider::GetDataClass() const
{
    return ClassOf<TFieldList>();
}

TClass TPmFieldListProvider::GetDefaultItemClass() const
{
    // Items created for a field list default to TField, and field definition lists default to
    // TFieldDef.
    return ClassOf<TField>();
}

TPmFieldDefListProvider::TPmFieldDefListProvider(TComponent* AOwner) : TPmStringListProvider(AOwner)
{
}

TClass TPmFieldDefListProvider::GetDataClass() const
{
    return ClassOf<TFieldDefList>();
}

TClass TPmFieldDefListProvider::GetDefaultItemClass() const
{
    return ClassOf<TFieldDef>();
}

// ---- TPmWideStringListProvider ----

TPmWideStringListProvider::TPmWideStringListProvider(TComponent* AOwner) : TPmCommonListProvider(AOwner)
{
}

TClass TPmWideStringListProvider::GetDataClass() const
{
    // Wide string lists share all line handling with the common provider. Only the accepted data
    // class differs.
    return ClassOf<TWideStrings>();
}

}  // namespace PmList
