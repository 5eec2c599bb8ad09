#include "platform/db/DbConsts.h"

namespace {

// Replaces the %s placeholders of text, in order, with the arguments. Done by
// hand rather than with QString::arg so that a "%1" inside an argument stays.
QString FillPlaceholders(const char* text, std::initializer_list<const QString*> args)
{
    const QString pattern = QString::fromUtf8(text);
    QString result;
    result.reserve(pattern.size() + 32);
    auto arg = args.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' && arg != args.end())
        {
            result += **arg++;
            ++i;
        }
        else
            result += pattern[i];
    }
    return result;
}

}  // namespace

QString DbFmt(const char* text, const QString& a1)
{
    return FillPlaceholders(text, {&a1});
}

QString DbFmt(const char* text, const QString& a1, const QString& a2)
{
    return FillPlaceholders(text, {&a1, &a2});
}

QString DbFmt(const char* text, const QString& a1, const QString& a2, const QString& a3)
{
    return FillPlaceholders(text, {&a1, &a2, &a3});
}

QString DbFmt(const char* text, const QString& a1, const QString& a2, const QString& a3, const QString& a4)
{
    return FillPlaceholders(text, {&a1, &a2, &a3, &a4});
}
