#pragma once
// Sort order of a dataset as the grid sees it.
//
// The order has one text form, the order-fields text: field names separated
// by "," (";" is accepted on input), each optionally followed by " DESC" or
// " ASC". Only the last word of an item is a direction, so a field named
// "Job Description" sorts ascending by that name. The text is written back
// with "," and " DESC" and never with " ASC".
//
// TChangeOrderList is the registry that decides, by dataset class, how an
// order reaches a dataset: through its index field names, by rewriting the
// ORDER BY clause of its SQL text, or by a custom handler. The same entry
// reads the dataset's current order back.

#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace PmGrids {

// ---- order-fields text ----

struct TOrderItem
{
    QString FieldName;
    bool Descending = false;
    bool operator==(const TOrderItem&) const = default;
};
using TOrderItems = std::vector<TOrderItem>;

// Items of an order-fields text; empty items are skipped.
TOrderItems ParseOrderFields(const QString& Text);
// "A,B DESC": the writing form.
QString FormatOrderFields(const TOrderItems& Items);
// True when both texts name the same items in the same order, ignoring
// letter case and spaces around items.
bool CompareOrderFields(const QString& F1, const QString& F2);

// ---- index field names ----

// Suffix: ascending, descending and no-case suffixes separated by ";"
// (":A;:D;:N"), or empty for index field names that take " DESC" as is.
QString OrderToIndexFields(const QString& OrderFields, const QString& Suffix);
QString IndexFieldsToOrder(const QString& IndexFields, const QString& Suffix);

// ---- ORDER BY clause of SQL text ----

// The order of the statement's top-level ORDER BY; empty without one.
// Quoted identifiers come back unquoted.
QString ReadSqlOrder(const QString& Sql);
// The statement with its top-level ORDER BY items replaced by Order (the
// clause removed when Order is empty, appended when there is none). Only a
// clause outside parentheses counts; what follows it (LIMIT, OFFSET, FETCH,
// FOR, ";") is kept. Names that are not plain identifiers are quoted.
QString RewriteSqlOrder(const QString& Sql, const QString& Order);
// A name as it may stand in SQL: plain identifiers as they are, anything
// else (and the clause's own keywords) in double quotes with embedded quotes
// doubled.
QString QuoteSqlName(const QString& Name);

// ---- the registry of dataset classes ----

enum TChangeOrder { coChangeIndexFields, coChangeOrderFields, coChangeSQLOrderFields, coCustomChangeOrder };

using TChangeOrderValid = std::function<bool(TDataSet* DataSet, TChangeOrder ChangeOrder)>;
using TCustomChangeOrder = std::function<void(TDataSet* DataSet, const QString& OrderFields)>;
using TCustomCurrentOrder = std::function<QString(TDataSet* DataSet)>;

struct TChangeOrderItem
{
    QString DSClassName;  // "*Name": this class or any class derived from it
    TChangeOrder ChangeOrder = coChangeIndexFields;
    bool AscendOnly = false;
    TChangeOrderValid IsValid;
    QString PropName;     // empty: the kind's default; may be a dotted path
    QString Suffix;
    TCustomChangeOrder CustomChangeOrder;
    TCustomCurrentOrder CustomCurrentOrder;

    // The property that holds the order: PropName or the kind's default.
    QString OrderPropName() const;
};

class TChangeOrderList
{
public:
    TChangeOrderList();
    ~TChangeOrderList();
    TChangeOrderList(const TChangeOrderList&) = delete;
    TChangeOrderList& operator=(const TChangeOrderList&) = delete;

    TChangeOrderItem* Add(const QString& ClassName, TChangeOrder ChangeOrder, bool AscendOnly = false,
                          TChangeOrderValid IsValid = {}, const QString& PropName = {},
                          const QString& Suffix = {});
    // Removes and frees Item; nothing when it is not in the list.
    void Remove(TChangeOrderItem* Item);
    int Count() const { return int(FItems.size()); }
    TChangeOrderItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    // The entry for DataSet, scanning from the last entry to the first so
    // that later registrations win; nullptr when none applies.
    TChangeOrderItem* Find(TDataSet* DataSet, bool ForChange) const;

private:
    bool Matches(const TChangeOrderItem& Item, TDataSet* DataSet, bool ForChange) const;

    std::vector<std::unique_ptr<TChangeOrderItem>> FItems;
};

// The program's registry, created with the standard entries on first use.
TChangeOrderList& ChangeOrderList();

// ---- carrying an order to a dataset ----

// Applies OrderFields through the registry; false when no entry applies.
// DetailFields, when the dataset is a linked detail, stay the leading index
// fields. AscendOnly receives the entry's flag. When writing the order
// fails, the dataset gets its old order back (reopened if it was open) and
// the exception is passed on.
bool ChangeDataSetOrder(TDataSet* DataSet, const QString& OrderFields, const QString& DetailFields = {},
                        bool* AscendOnly = nullptr);
// The dataset's order as order-fields text; empty when no entry applies.
QString CurrentDataSetOrder(TDataSet* DataSet, const QString& DetailFields = {});

// The three kinds, by property name ("" = the kind's default).
void ChangeIndexFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName,
                       const QString& Suffix, const QString& DetailFields = {});
void ChangeOrderFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName);
void ChangeSQLOrderFields(TDataSet* DataSet, const QString& OrderFields, const QString& PropName);
QString CurrentIndexFields(TDataSet* DataSet, const QString& PropName, const QString& Suffix,
                           const QString& DetailFields = {});
QString CurrentOrderFields(TDataSet* DataSet, const QString& PropName);
QString CurrentSQLOrderFields(TDataSet* DataSet, const QString& PropName);

} // namespace PmGrids
