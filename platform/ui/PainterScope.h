#pragma once
// TPainterStateScope: a painter's state saved for a scope.

class QPainter;

// Saves a painter's state for a scope and puts it back when the scope ends,
// also when code painting inside it raises, so a painter never ends with
// states still saved. A null painter is allowed and does nothing.
class TPainterStateScope
{
public:
    explicit TPainterStateScope(QPainter* Painter);
    ~TPainterStateScope();
    TPainterStateScope(const TPainterStateScope&) = delete;
    TPainterStateScope& operator=(const TPainterStateScope&) = delete;

private:
    QPainter* FPainter;
};
