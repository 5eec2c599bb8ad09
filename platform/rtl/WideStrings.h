#pragma once
// TWideStrings and its list TWideStringList: the wide string list family, a
// tree of its own beside TStrings with the same members.

#include "platform/rtl/StringListImpl.h"

extern template class TStringListImpl<TWideStrings>;

class TWideStringList : public TStringListImpl<TWideStrings>
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TWideStringList() = default;
    Q_INVOKABLE explicit TWideStringList(bool OwnsObjects) : TStringListImpl(OwnsObjects) {}
    TWideStringList(QChar QuoteChar, QChar Delimiter, bool StrictDelimiter = false)
        : TStringListImpl(QuoteChar, Delimiter, StrictDelimiter) {}
};
