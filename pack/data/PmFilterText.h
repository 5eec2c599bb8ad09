#pragma once
// Filter text of the pack's datasets, compiled once into a predicate.
//
// The language is what filter texts of table datasets commonly hold: field
// names (plain, or in brackets with "]]" for a bracket inside), quoted texts
// ('' for a quote inside), numbers, TRUE and FALSE, the comparisons = <> != <
// <= > >=, LIKE with % and _, IN (...), IS [NOT] NULL, = NULL and <> NULL,
// AND, OR, NOT and parentheses. A quoted value on a date field is read with
// the format settings in force when the text is compiled; a text value ending
// in * compares as a prefix with = and <> unless foNoPartialCompare is set.
//
// Values compare by the field's type: texts exactly, or by the collation the
// sort uses with foCaseInsensitive; numbers and dates by value, an integer
// with an integer exactly however large (2^53 + 1 is not 2^53); booleans
// false before true. A null value makes a comparison unknown, as in SQL: it
// passes only IS NULL, and NOT of an unknown stays unknown, so the record is
// rejected either way.
//
// Compiling resolves every field and converts every value, so a bad text
// fails once, with an EDatabaseError naming the 1-based position of the
// fault; evaluating a record neither parses nor allocates. Parentheses nest
// at most MaxFilterDepth deep, so neither compiling nor evaluating can run
// out of stack; a chain of AND or OR terms of any length is one node whose
// terms are evaluated in a loop, and a run of NOTs folds into at most one.

#include "platform/rtl/Variant.h"

#include <QFlags>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TField;

namespace PmData {

class TPmTextCollator;

enum TFilterOption { foCaseInsensitive = 0x1, foNoPartialCompare = 0x2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// How deep parentheses may nest in a filter text; deeper is a syntax error.
inline constexpr int MaxFilterDepth = 256;

class TPmFilterPredicate
{
public:
    // Compiles Text against the fields of DataSet; raises EDatabaseError for
    // an unknown field, an unbalanced parenthesis, an unterminated quote, a
    // value that does not suit its field or any other syntax fault.
    TPmFilterPredicate(const QString& Text, const TDataSet* DataSet, TFilterOptions Options);
    ~TPmFilterPredicate();
    TPmFilterPredicate(const TPmFilterPredicate&) = delete;
    TPmFilterPredicate& operator=(const TPmFilterPredicate&) = delete;

    // The fields the text reads, each once.
    const std::vector<TField*>& Fields() const { return FFields; }
    // Whether the record passes; Values[i] is its value of Fields()[i].
    bool Accept(const Variant* const* Values) const
    {
        // A lone comparison of a number field with a number is the most
        // common filter; it is answered here without a call.
        if (FNumberLeaf) {
            const Variant& value = *Values[0];
            if (value.VType() == varDouble) {
                const double number = value.AsDouble();
                return FNumberLess ? (number < FNumber || (FNumberEqual && number == FNumber))
                                   : (number > FNumber || (FNumberEqual && number == FNumber));
            }
        }
        return FRoot < 0 || Evaluate(FRoot, Values) == 1;
    }

    struct TNode;
    struct TLiteral;

private:
    friend class TPmFilterParser;
    int Evaluate(int Node, const Variant* const* Values) const;
    // A comparison that needs its value converted first.
    int EvaluateValue(const TNode& Node, const Variant* const* Values) const;
    int CompareTexts(QStringView Value, const TLiteral& Literal) const;

    std::vector<TNode> FNodes;
    std::vector<TLiteral> FLiterals;
    std::vector<int> FTerms;  // the terms of AND and OR nodes, each node's in a run
    std::vector<TField*> FFields;
    int FRoot = -1;
    // The whole text is "Field < n", "<= n", "> n" or ">= n" on a number
    // field, with n a double or an integer no larger than 2^53.
    bool FNumberLeaf = false;
    bool FNumberLess = false;
    bool FNumberEqual = false;
    double FNumber = 0;
    bool FCaseInsensitive = false;
    std::unique_ptr<TPmTextCollator> FCollator;
};

} // namespace PmData
