#pragma once
// Unit PmGrids, the four total objects of a column: the total header, the
// collection of total values, the total fields and the total footer. Each
// holds its own assigned values (cvTotalColor, cvTotalCaption,
// cvTotalAlignment, cvTotalFont) over defaults derived from its column.
//
// The column owns one of each and asks them to restore their defaults, copy
// themselves and forget their fields; what they compute and show is the
// totals' own business.

#include "pack/grid/PmGridTypes.h"
#include "platform/rtl/Collection.h"

namespace PmGrids {

class TPmColumn;

// What every total object of a column shares.
class TPmColumnTotal : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotal(TPmColumn* AColumn) : FColumn(AColumn) {}

    TPmColumn* Column() const { return FColumn; }
    TPmColumnValues AssignedValues() const { return FAssignedValues; }
    // Forgets every assigned value.
    virtual void RestoreDefaults() { FAssignedValues = {}; }
    // Drops the fields the total was bound to (the grid's layout rebinds them).
    virtual void UnbindFields() {}
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

protected:
    TPmColumn* FColumn;
    TPmColumnValues FAssignedValues;
};

class TPmColumnTotalHeader : public TPmColumnTotal
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalHeader(TPmColumn* AColumn) : TPmColumnTotal(AColumn) {}
};

class TPmColumnTotalFields : public TPmColumnTotal
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalFields(TPmColumn* AColumn) : TPmColumnTotal(AColumn) {}
};

class TPmColumnTotalFooter : public TPmColumnTotal
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalFooter(TPmColumn* AColumn) : TPmColumnTotal(AColumn) {}
};

// One total value row of a column.
class TPmColumnTotalValue : public TCollectionItem
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmColumnTotalValue(TCollection* Collection) : TCollectionItem(Collection) {}
    virtual void RestoreDefaults() {}
};

// The total value rows of a column; stored only when it holds items.
class TPmColumnTotalValues : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalValues(TPmColumn* AColumn);

    TPmColumn* Column() const { return FColumn; }
    void RestoreDefaults();
    void UnbindFields() {}
    TPersistent* GetOwner() const override;

private:
    TPmColumn* FColumn;
};

}  // namespace PmGrids
