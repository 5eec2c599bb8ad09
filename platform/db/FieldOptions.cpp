/*
 * Copies both modes from another TFieldOptions; any other source goes to the inherited Assign.
 */
#include "platform/db/FieldOptions.h"

void TFieldOptions::Assign(TPersistent* Source)
{
    if (TFieldOptions* source = DynamicAs<TFieldOptions>(Source))
    {
        FAutoCreateMode = source->FAutoCreateMode;
        FPositionMode = source->FPositionMode;
        return;
    }
    TPersistent::Assign(Source);
}
