// Pick list datasets over the lines of a string list.

#include "pack/data/PmPick.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/StringList.h"

namespace PmPick {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- TPmPickList ----

TPmPickList::TPmPickList(TComponent* AOwner) : PmData::TPmCustomData(AOwner)
{
}

// Only a list the dataset created for itself is freed here; an assigned list belongs to whoever
// assigned it and is left untouched.
TPmPickList::~TPmPickList()
{
    // Closed while the lines exist, so a dataset with a file name saves them.
    try {
        // Any exception from closing is swallowed because a destructor must not let one escape,
        // and the owned list below is still freed.
        Close();
    } catch (...) {
    }
    if (FListInternal)
        FreeAndNil(FListInstance);
}

TStrings* TPmPickList::ListInstance()
{
    // The list is created on first use, so a dataset given a list through SetListInstance before
    // any use never allocates its own.
    if (!FListInstance) {
        auto* list = new TStringList();
        // Only the owned list gets this delimiter; an assigned list keeps its own, and TPmPickText
        // splits lines at whatever that delimiter is.
        list->SetDelimiter(QChar(27));
        FListInstance = list;
        FListInternal = true;
    }
    return FListInstance;
}

void TPmPickList::SetListInstance(TStrings* Value)
{
    // Assigning the current list again does nothing and skips the inactive check, so it also works
    // while the dataset is open.
    if (Value == FListInstance)
        return;
    // The check comes before the free, so a refused call leaves the current list in place.
    CheckInactive();
    if (FListInternal)
        FreeAndNil(FListInstance);
    FListInstance = Value;
    // Passing nullptr makes the next ListInstance call create a fresh owned list.
    FListInternal = false;
}

QString TPmPickList::ListFieldName() const
{
    return FListFieldName.isEmpty() ? QStringLiteral("Item") : FListFieldName;
}

void TPmPickList::SetListFieldName(const QString& Value)
{
    // The default name is kept as empty, so IsListFieldNameStored reports false and the getter
    // yields "Item". The comparison is case-sensitive, so "item" is stored as given.
    const QString stored = Value == QLatin1String("Item") ? QString() : Value;
    if (stored == FListFieldName)
        return;
    // LayoutChanged runs first, so the new value is stored only after the closed-dataset check and
    // the clearing of the old definitions.
    LayoutChanged();
    FListFieldName = stored;
}

void TPmPickList::SetListFieldSize(int Value)
{
    // Zero, negatives and the default all store 0, meaning default: 20 or -5 store 0 and
    // ListFieldSize() returns 20, while 35 stores 35.
    const int stored = Value <= 0 || Value == DefaultListFieldSize ? 0 : Value;
    if (stored == FListFieldSize)
        return;
    LayoutChanged();
    FListFieldSize = stored;
}

void TPmPickList::LayoutChanged()
{
    CheckInactive();
    // With no definitions left, InternalInitFieldDefs builds the column again from the current
    // name and size instead of passing on to the inherited definitions.
    FieldDefs()->Clear();
}

bool TPmPickList::IsListField(const TField* Field) const
{
    return SameName(Field->FieldName(), ListFieldName());
}

void TPmPickList::InternalInitFieldDefs()
{
    // Definitions already present are left to the base class of TPmPickList; only an empty set
    // gets the one string column, named and sized from the properties.
    if (FieldDefs()->Count() > 0) {
        PmData::TPmCustomData::InternalInitFieldDefs();
        return;
    }
    FieldDefs()->Add(ListFieldName(), ftString, ListFieldSize());
}

bool TPmPickList::GetDataStored() const
{
    // ListInstance is not const and may create the owned list, hence the const_cast; an assigned
    // list that is not a TStringList counts as stored.
    auto* list = dynamic_cast<TStringList*>(const_cast<TPmPickList*>(this)->ListInstance());
    return !(list && list->Sorted());
}

void TPmPickList::DoCountRecords(int& Count)
{
    // One record per line, so a record index is a line index in every Do method.
    Count = ListInstance()->Count();
}

void TPmPickList::DoGetFieldData(int Index, TField* Field, Variant& Data)
{
    // The whole line is the value whatever the field; the Field argument is not consulted.
    Data = ListInstance()->Strings(Index);
}

void TPmPickList::DoSetFieldData(int Index, TField* Field, const Variant& Data)
{
    ListInstance()->SetStrings(Index, VarToStr(Data));
}

void TPmPickList::DoInsertRecord(int Index)
{
    // A new record is an empty line inserted at its position.
    ListInstance()->Insert(Index, QString());
}

void TPmPickList::DoDeleteRecord(int Index)
{
    ListInstance()->Delete(Index);
}

// ---- TPmPickText ----

TPmPickText::TPmPickText(TComponent* AOwner) : TPmPickList(AOwner)
{
}

QString TPmPickText::TextFieldName() const
{
    return FTextFieldName.isEmpty() ? QStringLiteral("Text") : FTextFieldName;
}

void TPmPickText::SetTextFieldName(const QString& Value)
{
    // Same rule as the list name: "Text" is kept as empty, compared case-sensitively.
    const QString stored = Value == QLatin1String("Text") ? QString() : Value;
    if (stored == FTextFieldName)
        return;
    LayoutChanged();
    FTextFieldName = stored;
}

void TPmPickText::SetTextFieldSize(int Value)
{
    // Zero, negatives and 80 store 0, so TextFieldSize() returns 80.
    const int stored = Value <= 0 || Value == DefaultTextFieldSize ? 0 : Value;
    if (stored == FTextFieldSize)
        return;
    LayoutChanged();
    FTextFieldSize = stored;
}

bool TPmPickText::IsTextField(const TField* Field) const
{
    return SameName(Field->FieldName(), TextFieldName());
}

void TPmPickText::InternalInitFieldDefs()
{
    // Existing definitions go straight to PmData::TPmCustomData, skipping TPmPickList, so no
    // second item column is added; otherwise the item column comes first and the text column
    // second.
    if (FieldDefs()->Count() > 0) {
        PmData::TPmCustomData::InternalInitFieldDefs();
        return;
    }
    TPmPickList::InternalInitFieldDefs();
    FieldDefs()->Add(TextFieldName(), ftString, TextFieldSize());
}

void TPmPickText::DoGetFieldData(int Index, TField* Field, Variant& Data)
{
    const QString line = ListInstance()->Strings(Index);
    // The split is at the first delimiter: with delimiter '|', "A|b|c" gives item "A" and text
    // "b|c", and a line without a delimiter is all item with empty text. A field that is neither
    // column gets the whole line.
    const int at = int(line.indexOf(ListInstance()->Delimiter()));
    if (IsListField(Field))
        Data = at < 0 ? line : line.left(at);
    else if (IsTextField(Field))
        Data = at < 0 ? QString() : line.mid(at + 1);
    else
        Data = line;
}

void TPmPickText::DoSetFieldData(int Index, TField* Field, const Variant& Data)
{
    TStrings* list = ListInstance();
    const QChar delimiter = list->Delimiter();
    // Both parts come from the current line, so writing one column keeps the other.
    const QString line = list->Strings(Index);
    const int at = int(line.indexOf(delimiter));
    const QString item = at < 0 ? line : line.left(at);
    const QString text = at < 0 ? QString() : line.mid(at + 1);
    const QString value = VarToStr(Data);
    if (IsListField(Field)) {
        // A delimiter inside the item would move the split point of the line.
        if (value.contains(delimiter))
            throw EDatabaseError(QString::fromLatin1(SItemContainsDelimiter).replace(QLatin1String("%s"), value));
        // The delimiter is always written, so a line without one gains it: item "A" set to "B"
        // becomes "B" + delimiter with empty text.
        list->SetStrings(Index, value + delimiter + text);
    } else if (IsTextField(Field)) {
        // The text may contain the delimiter; only the first delimiter splits the line, so the
        // text reads back unchanged.
        list->SetStrings(Index, item + delimiter + value);
    } else {
        // Any other field replaces the whole line.
        list->SetStrings(Index, value);
    }
}

}  // namespace PmPick
