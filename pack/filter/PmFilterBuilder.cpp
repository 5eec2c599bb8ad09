// The filter expression builder: clause vocabulary, dataset kinds, field type
// groups, value formatting, expression building and applying it to a column.
//
// Every value typed by a user stays a value: quotes inside quoted values are
// doubled (each item of a list on its own, before the items are joined),
// numeric and boolean values are checked before they are written unquoted,
// field names that are not plain identifiers are bracketed, and a template
// is filled in one pass, so "%1:s" typed into a value is copied as it is.

#include "pack/filter/PmFilter.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"

namespace PmFilter {

// AndJoin or OrJoin is put between the two clause parts in BuildExpression, and only when both
// parts are present. The %s in NotTemplate takes the whole joined text when the choice is negated.
const char* const AndJoin = " AND ";
const char* const OrJoin = " OR ";
const char* const NotTemplate = "NOT (%s)";

namespace FilterDataNames {
// These keys name the "Name=value" lines that ApplyExpression writes into the column's filter
// data, one line per key.
const char* const ClauseList1Text = "ClauseList1Text";
const char* const ClauseList2Text = "ClauseList2Text";
const char* const ValuesList1Text = "ValuesList1Text";
const char* const ValuesList2Text = "ValuesList2Text";
const char* const PeriodListText = "PeriodListText";
const char* const RadioButton1Checked = "RadioButton1Checked";
const char* const RadioButton2Checked = "RadioButton2Checked";
const char* const NOTCheckBoxChecked = "NOTCheckBoxChecked";
} // namespace FilterDataNames

namespace {

// Caption is the text shown for a clause. In Template, %0:s stands for the field name, %1:s for
// the formatted values and %2:s for the wildcard.
struct TClauseText
{
    const char* Caption;
    const char* Template;
};

// The table is indexed by TPmGridFilterClause, so its rows must keep the enum's order: row 0 is
// fcNoFilter, and the range tests below depend on this order. Example: "contains" with field Name,
// value ab and wildcard % gives Name LIKE '%ab%'. The LIKE rows carry their own quotes, so
// FormatValues adds none for them.
const TClauseText kClauses[ClauseCount] = {
    {"", ""},
    {"contains", "%0:s LIKE '%2:s%1:s%2:s'"},
    {"does not contain", "NOT %0:s LIKE '%2:s%1:s%2:s'"},
    {"starts from", "%0:s LIKE '%1:s%2:s'"},
    {"does not start from", "NOT %0:s LIKE '%1:s%2:s'"},
    {"ends with", "%0:s LIKE '%2:s%1:s'"},
    {"does not end with", "NOT %0:s LIKE '%2:s%1:s'"},
    {"is equal", "%0:s = %1:s"},
    {"is not equal", "%0:s <> %1:s"},
    {"is greater then", "%0:s > %1:s"},
    {"is greater then or equal", "%0:s >= %1:s"},
    {"is less then", "%0:s < %1:s"},
    {"is less then or equal", "%0:s <= %1:s"},
    {"is on the list", "%0:s IN (%1:s)"},
    {"is not on the list", "NOT %0:s IN (%1:s)"},
    {"is empty", "%0:s IS NULL"},
    {"is not empty", "%0:s IS NOT NULL"},
};

// Replaces %0:s, %1:s and %2:s with the arguments in one pass: text that an
// argument brings in is never looked at again.
QString FillTemplate(const QString& Template, const QString (&Args)[3])
{
    QString result;
    // Reserves room for the template plus the field name and the values, which covers the common
    // case.
    result.reserve(Template.size() + Args[0].size() + Args[1].size() + 2);
    for (qsizetype i = 0; i < Template.size(); ++i) {
        // A placeholder is four characters, % then a digit then :s. The i + 3 bound keeps the
        // lookahead inside the template, and only the digits 0 to 2 match, so "%3:s" is copied as
        // it stands.
        if (Template[i] == u'%' && i + 3 < Template.size() && Template[i + 2] == u':' && Template[i + 3] == u's'
            && Template[i + 1] >= u'0' && Template[i + 1] <= u'2') {
            result += Args[Template[i + 1].unicode() - u'0'];
            // Skips the digit, the colon and the s. The loop's ++i then moves past the whole
            // placeholder. Example: "%0:s = %1:s" with Qty and 5 gives "Qty = 5".
            i += 3;
        } else {
            result += Template[i];
        }
    }
    return result;
}

// Replaces every occurrence of From until none is left, as a user's typing can
// leave runs of them.
void ReplaceAll(QString& Text, const QString& From, const QString& To)
{
    // One replace pass can leave new matches. Example: with From ", " and To ",", the text "a,  b"
    // becomes "a, b" after one pass and "a,b" after the next.
    while (Text.contains(From))
        Text.replace(From, To);
}

// Doubles each single quote but adds no outer quotes, because the caller or the LIKE template adds
// them. Example: O'Hara becomes O''Hara.
QString Quoted(const QString& Value)
{
    QString escaped = Value;
    escaped.replace(u'\'', QStringLiteral("''"));
    return escaped;
}

// Raises through DatabaseError and names the value, the expected kind and the field. Because it is
// noreturn, callers need no return after it.
[[noreturn]] void RefuseValue(const QString& Value, const TField* Field, const char* What)
{
    DatabaseError(QStringLiteral("'%1' is not a valid %2 for field '%3'")
                      .arg(Value, QLatin1String(What), Field->FieldName()));
}

// Checks that every item of Text, split at Separator, reads as a number of the
// field's type with DecimalSeparator.
void CheckNumbers(const QString& Text, const QString& Separator, QChar DecimalSeparator, const TField* Field)
{
    // Starts from the invariant settings, changes only the decimal separator and sets no thousand
    // separator.
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DecimalSeparator = DecimalSeparator;
    settings.ThousandSeparator = QChar();
    // An empty separator means a single value: the whole text is checked as one item.
    const QStringList items = Separator.isEmpty() ? QStringList{Text} : Text.split(Separator);
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        bool ok;
        // Integer fields are checked with TryStrToInt64 whatever the decimal separator is, so
        // "1.5" is refused for them.
        if (IsIntegerType(Field->DataType())) {
            int64_t integer;
            ok = TryStrToInt64(item, integer);
        } else {
            double number;
            // An empty item is refused on purpose. Example: the list "1,2," leaves an empty last
            // item, which is reported.
            ok = !item.isEmpty() && TryStrToFloat(item, number, settings);
        }
        if (!ok)
            RefuseValue(item, Field, "number");
    }
}

} // namespace

// ---- clauses ----

QString ClauseCaption(TPmGridFilterClause Clause)
{
    // Clause must lie inside the table, from 0 to ClauseCount - 1.
    return QString::fromLatin1(kClauses[Clause].Caption);
}

// For ADO the empty and not-empty tests compare with NULL by = and <> instead of IS NULL. Every
// other clause uses the table's template.
QString ClauseTemplate(TPmGridFilterClause Clause, bool Ado)
{
    if (Ado && Clause == fcIsEmpty)
        return QStringLiteral("%0:s = NULL");
    if (Ado && Clause == fcIsNotEmpty)
        return QStringLiteral("%0:s <> NULL");
    return QString::fromLatin1(kClauses[Clause].Template);
}

bool IsLikeClause(TPmGridFilterClause Clause)
{
    // These are the six LIKE rows of kClauses, from contains to does not end with.
    return Clause >= fcContains && Clause <= fcDoesNotEndWith;
}

bool IsComparisonClause(TPmGridFilterClause Clause)
{
    // These are the six comparison rows, from is equal to is less then or equal.
    return Clause >= fcIsEqual && Clause <= fcIsLessThenOrEqual;
}

bool IsListClause(TPmGridFilterClause Clause)
{
    return Clause == fcIsOnTheList || Clause == fcIsNotOnTheList;
}

bool IsValuelessClause(TPmGridFilterClause Clause)
{
    // These clauses take no value. FormatValues returns their text trimmed, and NormalizeChoice
    // clears it.
    return Clause == fcNoFilter || Clause == fcIsEmpty || Clause == fcIsNotEmpty;
}

// ---- dataset kinds and field type groups ----

QString DataSetKindList(TPmFilterDataSetKind Kind)
{
    // Each kind is a dot-terminated list of class names, which IsDataSetKind searches as text.
    switch (Kind) {
    case dkADO: return QStringLiteral("TADOTable.TADOQuery.TADODataSet.");
    case dkBDE: return QStringLiteral("TTable.TQuery.");
    case dkClientDataSet:
        return QStringLiteral("TClientDataSet.TSimpleDataSet.TBDEClientDataSet.TIBClientDataSet."
                              "TSQLClientDataSet.TpFIBClientDataSet.");
    case dkFireDAC: return QStringLiteral("TFDTable.TFDQuery.TFDMemTable.TADTable.TADQuery.TADMemTable.");
    }
    // Reached only for a Kind outside the four listed kinds; the empty list then matches no class.
    return QString();
}

// A kind matches when ClassName occurs anywhere inside the dotted list text.
bool IsDataSetKind(const QString& ClassName, TPmFilterDataSetKind Kind)
{
    // An empty name occurs in every text but names no kind.
    return !ClassName.isEmpty() && DataSetKindList(Kind).contains(ClassName);
}

bool IsStringType(TFieldType Type)
{
    return Type == ftString || Type == ftFixedChar || Type == ftWideString || Type == ftGuid
           || Type == ftFixedWideChar;
}

bool IsFloatType(TFieldType Type)
{
    return Type == ftFloat || Type == ftCurrency || Type == ftBCD || Type == ftFMTBcd || Type == ftExtended
           || Type == ftSingle;
}

bool IsPeriodType(TFieldType Type)
{
    return Type == ftDate || Type == ftTime || Type == ftDateTime || Type == ftTimeStamp
           || Type == ftTimeStampOffset;
}

// String and date or time values are written inside single quotes in an expression.
bool IsQuotedType(TFieldType Type)
{
    return IsStringType(Type) || IsPeriodType(Type);
}

bool IsMemoType(TFieldType Type)
{
    return Type == ftMemo || Type == ftFmtMemo || Type == ftWideMemo;
}

bool IsIntegerType(TFieldType Type)
{
    return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftAutoInc || Type == ftLargeint
           || Type == ftLongWord || Type == ftShortint || Type == ftByte;
}

// ---- the column's lists ----

void InitFilterLists(TStringList* FilterList, TStringList* FilterData)
{
    // The filter list is kept sorted with duplicates ignored, and the filter data is kept sorted
    // as well. Either argument may be null and is then skipped.
    if (FilterList) {
        FilterList->SetSorted(true);
        FilterList->SetDuplicates(dupIgnore);
        FilterList->SetStrictDelimiter(true);
    }
    if (FilterData) {
        FilterData->SetSorted(true);
        FilterData->SetDuplicates(dupIgnore);
    }
}

// ---- the builder's operations ----

TPmGridFilterClauses AllowedClauses(const IPmFilterColumn& Column)
{
    // The clauses allowed by the field's type are intersected with the column's own clause set.
    // Clauses the dataset kind cannot filter are then removed.
    const TField* field = Column.FilterField();
    TPmGridFilterClauses byType{fcNoFilter, fcIsEmpty, fcIsNotEmpty};
    // Without a field, no clause but "no filter" is offered.
    if (!field)
        return TPmGridFilterClauses{fcNoFilter};
    const TFieldType type = field->DataType();
    if (IsStringType(type)) {
        byType = TPmGridFilterClauses::All();
    } else if (IsIntegerType(type) || IsFloatType(type) || IsPeriodType(type)) {
        // Numbers and dates get every clause from is equal to is not empty in enum order: the
        // comparisons, the list clauses and the empty tests.
        for (int c = fcIsEqual; c <= fcIsNotEmpty; ++c)
            byType.Include(TPmGridFilterClause(c));
    } else if (type == ftBoolean) {
        byType.Include(fcIsEqual).Include(fcIsNotEqual);
    } else if (IsMemoType(type)) {
        // Memo fields get the LIKE and comparison clauses but no list clauses.
        for (int c = fcContains; c <= fcIsLessThenOrEqual; ++c)
            byType.Include(TPmGridFilterClause(c));
    }
    TPmGridFilterClauses allowed = byType & Column.FilterClauses();
    const QString className = Column.FilterDataSetClassName();
    // ADO keeps only contains and starts from among the LIKE clauses and loses both list clauses.
    // BDE loses every LIKE clause and both list clauses.
    if (IsDataSetKind(className, dkADO))
        allowed = allowed - TPmGridFilterClauses{fcDoesNotContain, fcDoesNotStartFrom, fcEndsWith,
                                                 fcDoesNotEndWith, fcIsOnTheList, fcIsNotOnTheList};
    if (IsDataSetKind(className, dkBDE))
        allowed = allowed - TPmGridFilterClauses{fcContains, fcDoesNotContain, fcStartsFrom, fcDoesNotStartFrom,
                                                 fcEndsWith, fcDoesNotEndWith, fcIsOnTheList, fcIsNotOnTheList};
    return allowed;
}

// List items are split by this character. String fields use the column's delimiter. Float fields
// use a space when the locale writes decimals with a comma, so that "1,5 2,5" stays two values.
// All other fields use a comma.
QChar ValueSeparator(const IPmFilterColumn& Column)
{
    const TField* field = Column.FilterField();
    if (field && IsStringType(field->DataType()))
        return Column.DelimiterChar();
    if (field && IsFloatType(field->DataType()) && FormatSettings.DecimalSeparator == u',')
        return u' ';
    return u',';
}

QChar ExpressionDecimalSeparator(const IPmFilterColumn& Column)
{
    // The column's own setting decides unless the dataset kind fixes it. ADO and FireDAC always
    // use '.', BDE and ClientDataSet always use the locale separator, and the later test wins.
    bool useLocale = Column.FilterDecimalSeparator();
    const QString className = Column.FilterDataSetClassName();
    if (IsDataSetKind(className, dkADO) || IsDataSetKind(className, dkFireDAC))
        useLocale = false;
    if (IsDataSetKind(className, dkBDE) || IsDataSetKind(className, dkClientDataSet))
        useLocale = true;
    return useLocale ? FormatSettings.DecimalSeparator : QChar(u'.');
}

QString FormatValues(const IPmFilterColumn& Column, TPmGridFilterClause Clause, const QString& Values)
{
    const TField* field = Column.FilterField();
    QString text = Values.trimmed();
    if (!field || IsValuelessClause(Clause))
        return text;
    const TFieldType type = field->DataType();
    const QString separator = ValueSeparator(Column);
    const bool list = IsListClause(Clause);
    // Spaces next to the separator are removed, so that " a , b " becomes "a,b" before it is
    // split.
    if (list) {
        ReplaceAll(text, separator + u' ', separator);
        ReplaceAll(text, u' ' + separator, separator);
    }

    // Memo values compared with = < > … are texts like any other.
    if (IsQuotedType(type) || IsMemoType(type)) {
        // Each item is quoted on its own, then the items are joined with ',' between them. The
        // outer quotes added below complete the list. Example: a and O'Neil give 'a','O''Neil'.
        if (list) {
            QStringList items = text.split(separator);
            for (QString& item : items)
                item = Quoted(item);
            text = items.join(QStringLiteral("','"));
        } else {
            text = Quoted(text);
        }
        // LIKE templates bring their own quotes, so only comparisons and lists are wrapped here.
        // Example: is equal with abc gives 'abc'.
        if (IsComparisonClause(Clause) || list)
            text = u'\'' + text + u'\'';
        return text;
    }

    if (IsFloatType(type)) {
        const QChar locale = FormatSettings.DecimalSeparator;
        const QChar decimal = ExpressionDecimalSeparator(Column);
        // Replaces locale decimals only when the expression uses a different separator.
        auto convertDecimals = [&] {
            if (decimal != locale)
                text.replace(locale, decimal);
        };
        QString itemSeparator;
        if (!list) {
            convertDecimals();
        } else if (locale == u',' && separator == QLatin1String(" ")) {
            ReplaceAll(text, QStringLiteral(" ,"), QStringLiteral(" "));
            ReplaceAll(text, QStringLiteral(", "), QStringLiteral(" "));
            ReplaceAll(text, QStringLiteral("  "), QStringLiteral(" "));
            convertDecimals();
            itemSeparator = decimal != u',' ? QStringLiteral(",") : QStringLiteral(", ");
            text.replace(u' ', itemSeparator);
        } else {
            // Decimals are converted before the item separator becomes ",", so a locale comma is
            // not taken for a list break.
            convertDecimals();
            text.replace(separator, QStringLiteral(","));
            itemSeparator = QStringLiteral(",");
        }
        // The item separator is empty for a single value, so the whole text is then checked as one
        // number.
        CheckNumbers(text, itemSeparator, decimal, field);
        return text;
    }

    if (IsIntegerType(type)) {
        // Integer lists use ',' as ValueSeparator returns it for them, and the spaces around it
        // are already gone.
        CheckNumbers(text, list ? QStringLiteral(",") : QString(), u'.', field);
        return text;
    }
    if (type == ftBoolean) {
        bool value;
        // Any text that TryStrToBool accepts is written as TRUE or FALSE.
        if (!TryStrToBool(text, value))
            RefuseValue(text, field, "boolean");
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    // No other type is offered a clause with values; one never pastes a value.
    RefuseValue(text, field, "value");
}

QString ExpressionFieldName(const QString& FieldName)
{
    static const char* const reserved[] = {"AND", "OR", "NOT", "LIKE", "IN", "IS", "NULL", "TRUE", "FALSE"};
    // A name is plain when it is not empty, does not start with a digit and holds only ASCII
    // letters, digits and underscores.
    bool plain = !FieldName.isEmpty() && !FieldName[0].isDigit();
    for (QChar c : FieldName)
        plain = plain && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
    // A reserved word is bracketed in any case. Example: "and" becomes [and].
    for (const char* word : reserved)
        plain = plain && FieldName.compare(QLatin1String(word), Qt::CaseInsensitive) != 0;
    if (plain)
        return FieldName;
    QString escaped = FieldName;
    escaped.replace(u']', QStringLiteral("]]"));
    // A closing bracket inside the name is doubled. Example: "Unit Price" becomes [Unit Price],
    // and a]b becomes [a]]b].
    return u'[' + escaped + u']';
}

TPmFilterChoice NormalizeChoice(const TPmFilterChoice& Choice)
{
    TPmFilterChoice result = Choice;
    // A clause that needs values but has none, or only blanks, falls back to no filter. A clause
    // that takes no value has its values dropped. Example: contains with "  " becomes no filter
    // with "".
    auto normalize = [](TPmGridFilterClause& clause, QString& values) {
        values = values.trimmed();
        if (values.isEmpty() && !IsValuelessClause(clause))
            clause = fcNoFilter;
        if (IsValuelessClause(clause))
            values.clear();
    };
    normalize(result.Clause1, result.Values1);
    normalize(result.Clause2, result.Values2);
    return result;
}

QString BuildExpression(const IPmFilterColumn& Column, const TPmFilterChoice& Choice)
{
    const TPmFilterChoice choice = NormalizeChoice(Choice);
    const TField* field = Column.FilterField();
    // With no field, or with both clauses off, the expression is empty.
    if (!field || (choice.Clause1 == fcNoFilter && choice.Clause2 == fcNoFilter))
        return QString();
    // The ADO setting changes only the templates of the two empty tests.
    const bool ado = IsDataSetKind(Column.FilterDataSetClassName(), dkADO);
    const QString name = ExpressionFieldName(field->FieldName());
    auto part = [&](TPmGridFilterClause clause, const QString& values) {
        // FormatValues may raise for a value it refuses, and then no expression is returned.
        const QString args[3] = {name, FormatValues(Column, clause, values), QStringLiteral("%")};
        return FillTemplate(ClauseTemplate(clause, ado), args);
    };
    QString text;
    if (choice.Clause1 != fcNoFilter)
        text += part(choice.Clause1, choice.Values1);
    if (choice.Clause1 != fcNoFilter && choice.Clause2 != fcNoFilter)
        text += QLatin1String(choice.AndJoin ? AndJoin : OrJoin);
    if (choice.Clause2 != fcNoFilter)
        text += part(choice.Clause2, choice.Values2);
    if (!text.isEmpty() && choice.Negate)
        text = QString::fromLatin1(NotTemplate).replace(QLatin1String("%s"), text);
    return text;
}

void ApplyExpression(IPmFilterColumn& Column, const QString& Expression, const TPmFilterChoice& Choice)
{
    // The current filter text is kept so that it can be put back when the column refuses the new
    // expression.
    const QString previous = Column.FilterText();
    try {
        Column.SetFilterText(Expression);
        // A non-empty expression empties the column's list of ticked values.
        if (!Expression.isEmpty() && Column.FilterList())
            Column.FilterList()->Clear();
    } catch (const Exception&) {
        Column.SetFilterText(previous);
        // After the old text is restored, the error is raised again with the refused expression in
        // its message.
        DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(Expression));
    }

    // An empty expression leaves this list without lines, and it is still handed to the column.
    TStringList data;
    InitFilterLists(nullptr, &data);
    if (!Expression.isEmpty()) {
        const TPmFilterChoice choice = NormalizeChoice(Choice);
        using namespace FilterDataNames;
        // Added as lines: an empty value keeps its name.
        auto set = [&data](const char* name, const QString& value) { data.Add(QLatin1String(name) + u'=' + value); };
        // Flags are written as 1 or 0, and the two radio buttons always get opposite values.
        auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
        set(ClauseList1Text, QString::number(int(choice.Clause1)));
        set(ClauseList2Text, QString::number(int(choice.Clause2)));
        // The boxes as typed; the form clears the box of a value-less clause.
        set(ValuesList1Text, IsValuelessClause(choice.Clause1) ? QString() : Choice.Values1);
        set(ValuesList2Text, IsValuelessClause(choice.Clause2) ? QString() : Choice.Values2);
        set(PeriodListText, QString::number(choice.PeriodID));
        set(RadioButton1Checked, flag(choice.AndJoin));
        set(RadioButton2Checked, flag(!choice.AndJoin));
        set(NOTCheckBoxChecked, flag(choice.Negate));
    }
    // The column gets the data list even when it is empty.
    Column.SetFilterData(&data);
}

} // namespace PmFilter
