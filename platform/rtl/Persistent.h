#pragma once
// TPersistent: objects that can copy themselves from one another and know
// the object that owns them (for names shown in editors and settings).

#include "platform/rtl/Object.h"

class TFiler;

class TPersistent : public TObject
{
    Q_GADGET PM_OBJECT
public:
    TPersistent() = default;

    // Copies Source into this object. The default asks Source to copy itself
    // into this one (AssignTo); when neither side knows the other the copy
    // fails with EConvertError "Cannot assign a <source class> to a <class>"
    // ("nil" for a missing source).
    virtual void Assign(TPersistent* Source);

    // The owner used to build name paths; nullptr for free-standing objects.
    virtual TPersistent* GetOwner() const { return nullptr; }
    // The name that identifies the object under its owner ("Grid1.Columns[2]").
    virtual QString GetNamePath() const;

protected:
    friend class TWriter;
    friend class TReader;
    // Declares data streamed with the object besides its published
    // properties (TFiler::DefineProperty); the default declares none.
    virtual void DefineProperties(TFiler* Filer) {}
    // Copies this object into Dest; the default fails with the assign error.
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};
