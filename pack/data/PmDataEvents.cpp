#include "pack/data/PmDataEvents.h"

namespace PmData {

TPmData::TPmData(TComponent* AOwner) : TPmCustomData(AOwner) {}

TPmData::~TPmData()
{
    // Closed while the handlers and capability tests of this class still
    // answer, so a file named by FileName is saved.
    try {
        Close();
    } catch (...) {
        InternalHandleException();
    }
}

bool TPmData::GetDataReaded() const
{
    return OnCountRecords && OnGetFieldData;
}

bool TPmData::GetDataStored() const
{
    return OnCountRecords && OnGetFieldData && OnSetFieldData && OnInsertRecord && OnDeleteRecord;
}

bool TPmData::GetCanModify() const
{
    // Without OnSetFieldData no edit could ever reach the application's rows.
    return TPmCustomData::GetCanModify() && bool(OnSetFieldData);
}

} // namespace PmData
