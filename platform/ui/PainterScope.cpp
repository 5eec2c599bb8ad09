/*
 * Pairs one QPainter::save in the constructor with one restore in the destructor, unless the
 * painter is null.
 */
#include "platform/ui/PainterScope.h"

#include <QPainter>

TPainterStateScope::TPainterStateScope(QPainter* Painter) : FPainter(Painter)
{
    if (FPainter)
        FPainter->save();
}

TPainterStateScope::~TPainterStateScope()
{
    if (FPainter)
        FPainter->restore();
}
