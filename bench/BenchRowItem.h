#pragma once
// A bench row as an object with published properties: the item class of the
// TPmTable contestants, whose fields are made from these properties.

#include "bench/BenchRows.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Reflection.h"

namespace Bench {

class TRowItem : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int Id MEMBER FId)
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(double Amount MEMBER FAmount)
    Q_PROPERTY(TDate Date MEMBER FDate)
    Q_PROPERTY(int Quantity MEMBER FQuantity)
    Q_PROPERTY(QString Code MEMBER FCode)
    PM_FIELD_SIZE(Name, 40)
    PM_FIELD_SIZE(Code, 10)
public:
    Q_INVOKABLE TRowItem() = default;
    explicit TRowItem(const Row& row);

    Row ToRow() const;

    int FId = 0;
    QString FName;
    double FAmount = 0;
    TDate FDate;
    int FQuantity = 0;
    QString FCode;
};

} // namespace Bench
