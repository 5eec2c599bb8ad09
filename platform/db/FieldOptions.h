/*
 * Two enumerated settings held in plain fields, with getters and setters that do no checking and
 * raise no change notification. The field initialisers and the PM_DEFAULT declarations give the
 * same defaults, acExclusive and poLast, so the two places must agree if either changes. GetOwner
 * returns the persistent passed to the constructor; the object only keeps the pointer and never
 * frees it. Assign is the single way the settings are copied between instances.
 */
#pragma once
// TFieldOptions: how a dataset combines the fields it creates at open with
// the persistent fields it already has.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Reflection.h"

class TFieldOptions : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(DB::TFieldAutoCreateMode AutoCreateMode READ AutoCreateMode WRITE SetAutoCreateMode)
    Q_PROPERTY(DB::TFieldPositionMode PositionMode READ PositionMode WRITE SetPositionMode)
    PM_DEFAULT(AutoCreateMode, acExclusive)
    PM_DEFAULT(PositionMode, poLast)
public:
    explicit TFieldOptions(TPersistent* AOwner) : FOwner(AOwner) {}

    TFieldAutoCreateMode AutoCreateMode() const { return FAutoCreateMode; }
    void SetAutoCreateMode(TFieldAutoCreateMode Value) { FAutoCreateMode = Value; }
    TFieldPositionMode PositionMode() const { return FPositionMode; }
    void SetPositionMode(TFieldPositionMode Value) { FPositionMode = Value; }

    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
    TFieldAutoCreateMode FAutoCreateMode = acExclusive;
    TFieldPositionMode FPositionMode = poLast;
};
