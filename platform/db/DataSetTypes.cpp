/*
 * Converts field types to and from their enumerator names through Qt's meta-enum data, and sorts
 * types into blob, object and string groups.
 */
#include "platform/db/DataSetTypes.h"

#include <QMetaEnum>

QString FieldTypeName(TFieldType type)
{
    const QMetaEnum e = QMetaEnum::fromType<TFieldType>();
    const char* key = e.valueToKey(type);
    // A value outside the enumeration has no key and gives an empty string.
    if (!key)
        return QString();
    return QString::fromLatin1(key + 2);  // without "ft"
}

TFieldType FieldTypeFromName(const QString& name)
{
    // A name of just "ft" keeps its prefix, because the prefix is only stripped when something
    // follows it.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1String("ft"), Qt::CaseInsensitive) && n.size() > 2)
    {
        // "ftString" or a type whose own name begins with "ft" (none does).
        n = n.mid(2);
    }
    // This is a linear scan that relies on the enumerators running from 0 to FieldTypeCount - 1
    // without gaps.
    for (int t = 0; t < FieldTypeCount; ++t)
        if (FieldTypeName(TFieldType(t)).compare(n, Qt::CaseInsensitive) == 0)
            return TFieldType(t);
    return ftUnknown;
}

bool IsBlobFieldType(TFieldType type)
{
    // The range relies on the enumeration order: ftBlob, ftMemo, ftGraphic, ftFmtMemo,
    // ftParadoxOle, ftDBaseOle and ftTypedBinary.
    return (type >= ftBlob && type <= ftTypedBinary) || type == ftOraBlob || type == ftOraClob
           || type == ftWideMemo;
}

bool IsObjectFieldType(TFieldType type)
{
    return type == ftADT || type == ftArray || type == ftReference || type == ftDataSet;
}

bool IsStringFieldType(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftWideString || type == ftFixedWideChar
           || type == ftGuid;
}
