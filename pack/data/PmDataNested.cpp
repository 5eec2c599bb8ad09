// TPmCustomData: nested datasets of TDataSetField fields.

#include "pack/data/PmData.h"

#include "platform/db/ObjectFields.h"

namespace PmData {

TDataSet* TPmCustomData::CreateNestedDataSet(TDataSetField* DataSetField)
{
    // Owned by the field, which frees it; hence no owner component.
    TPmCustomData* nested = As<TPmCustomData>(CreateComponent(NestedDataSetClass(), nullptr));
    try {
        nested->SetObjectView(ObjectView());
        DoCreateNested(nested, DataSetField);
        nested->SetDataSetField(DataSetField);
    } catch (...) {
        FreeObject(nested);
        throw;
    }
    return nested;
}

void TPmCustomData::DoCreateNested(TDataSet* NestedDataSet, TDataSetField* DataSetField)
{
    if (OnCreateNested)
        OnCreateNested(this, NestedDataSet, DataSetField);
}

void TPmCustomData::ParentScrolled()
{
    if (!Active())
        return;
    Close();
    Open();
}

} // namespace PmData
