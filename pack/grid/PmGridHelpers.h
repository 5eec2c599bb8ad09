#pragma once
// Small helpers the grid model and the grid share: update brackets, quiet
// font copies, text measurement by lines, and ';'-lists of field names.

#include "platform/ui/Graphics.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <exception>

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

// A grid's order bracket as a scope; nothing without a grid. Closing the
// outermost bracket carries the order to the dataset, which may refuse it:
// that error must reach whoever changed the markers, so the destructor may
// throw, except while another error is already unwinding (that one goes on,
// and the bracket still closes). A template only so that this header needs
// no grid.
template <class TGrid>
class TOrderUpdate
{
public:
    explicit TOrderUpdate(TGrid* Grid) : FGrid(Grid), FUnwinding(std::uncaught_exceptions())
    {
        if (FGrid)
            FGrid->BeginOrderUpdate();
    }
    ~TOrderUpdate() noexcept(false)
    {
        if (!FGrid)
            return;
        if (std::uncaught_exceptions() == FUnwinding) {
            FGrid->EndOrderUpdate();
            return;
        }
        try {
            FGrid->EndOrderUpdate();
        } catch (...) {
        }
    }
    TOrderUpdate(const TOrderUpdate&) = delete;
    TOrderUpdate& operator=(const TOrderUpdate&) = delete;

private:
    TGrid* FGrid;
    int FUnwinding;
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
