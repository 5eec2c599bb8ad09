#pragma once
// Small helpers the grid model and the grid share: update brackets, quiet
// font copies, text measurement by lines, and ';'-lists of field names.

#include "platform/ui/Graphics.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace PmGrids {

// Runs Work inside Object's update bracket (BeginUpdate ... EndUpdate) and
// closes it on every exit path. The bracket is closed outside a destructor on
// purpose: closing it runs the pending work, whose error must still reach the
// caller.
template <class T, class F>
void WithinUpdate(T* Object, F&& Work)
{
    Object->BeginUpdate();
    try {
        Work();
    } catch (...) {
        Object->EndUpdate();
        throw;
    }
    Object->EndUpdate();
}

// A flag raised for the life of the scope.
class TFlagScope
{
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

// Copies Source into Dest without Dest's change handler counting it as an
// assignment: the handler checks Lock, which is raised for the copy.
inline void CopyFontQuietly(TFont* Dest, const TFont* Source, int& Lock)
{
    ++Lock;
    try {
        Dest->Assign(const_cast<TFont*>(Source));
    } catch (...) {
        --Lock;
        throw;
    }
    --Lock;
}

// The width of the widest line of Text (lines split at CR, LF or CR LF).
inline int WidestLine(const QFontMetrics& Metrics, const QString& Text)
{
    int widest = 0;
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, Metrics.horizontalAdvance(line));
    return widest;
}

// The names of a list separated by ";" (and "," when Commas), trimmed,
// empty names dropped.
inline QStringList SplitNames(const QString& Names, bool Commas = false)
{
    QString text = Names;
    if (Commas)
        text.replace(u',', u';');
    QStringList result;
    for (const QString& name : text.split(u';')) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// Whether a ';'-list holds Name as a whole name, ignoring case. An empty
// name is never held.
inline bool NamesContain(const QString& Names, const QString& Name)
{
    if (Name.trimmed().isEmpty())
        return false;
    for (const QString& item : SplitNames(Names, true))
        if (item.compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace PmGrids
