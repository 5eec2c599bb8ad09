/*
 * Implements copying between persistent objects by double dispatch, and builds dotted name paths
 * by walking up the owner chain.
 */
#include "platform/rtl/Persistent.h"

void TPersistent::Assign(TPersistent* Source)
{
    // Source decides whether it can copy itself into this object; a null source raises at once
    // with "nil" as the source class.
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    // Raised from Dest's side with this as the source, so the message names the source class first
    // and Dest's class second.
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const
{
    QString sourceName = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const
{
    QString result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        QString ownerPath = owner->GetNamePath();
        // An owner with an empty path leaves the bare class name; e.g. owner path "Form1" and
        // class TGrid give "Form1.TGrid".
        if (!ownerPath.isEmpty())
            result = ownerPath + u'.' + result;
    }
    return result;
}
