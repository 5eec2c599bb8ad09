#pragma once
// An item class for the grid tests over a TPmTable: its published
// properties become the table's fields.

#include "platform/rtl/Persistent.h"

#include <QString>

namespace PmGridTest {

class TGridItem : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int Code MEMBER FCode)
    Q_PROPERTY(QString Title MEMBER FTitle)
public:
    Q_INVOKABLE TGridItem() = default;

private:
    int FCode = 0;
    QString FTitle;
};

}  // namespace PmGridTest
