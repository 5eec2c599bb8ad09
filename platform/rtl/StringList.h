#pragma once
// TStrings and its list TStringList (Strings.h and StringListImpl.h hold
// what they share with the wide family).

#include "platform/rtl/StringListImpl.h"

extern template class TStringListImpl<TStrings>;

class TStringList : public TStringListImpl<TStrings>
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TStringList() = default;
    Q_INVOKABLE explicit TStringList(bool OwnsObjects) : TStringListImpl(OwnsObjects) {}
    TStringList(QChar QuoteChar, QChar Delimiter, bool StrictDelimiter = false)
        : TStringListImpl(QuoteChar, Delimiter, StrictDelimiter) {}
};
