#pragma once
// TPmData: the event-driven virtual dataset. It stores nothing: the
// application keeps its rows in any structure and answers the data events,
// each addressed by a stored record index that sorting and filtering never
// change (OnCountRecords, OnGetFieldData, OnSetFieldData, OnInsertRecord,
// OnDeleteRecord, plus OnCreateNested and OnCompareRecords).
//
// Capabilities follow the handlers: the dataset reads its data with
// OnCountRecords and OnGetFieldData, stores it when OnSetFieldData,
// OnInsertRecord and OnDeleteRecord are assigned too, and can be modified
// only with an OnSetFieldData handler. A post that needs OnInsertRecord, or a
// delete that needs OnDeleteRecord, is cancelled silently without them.

#include "pack/data/PmData.h"

namespace PmData {

class TPmData : public TPmCustomData
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString InternalCalcFieldNames READ InternalCalcFieldNames WRITE SetInternalCalcFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Reversed READ Reversed WRITE SetReversed)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(bool StoreDefs READ StoreDefs WRITE SetStoreDefs)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmData(TComponent* AOwner = nullptr);
    ~TPmData() override;

protected:
    bool GetDataReaded() const override;
    bool GetDataStored() const override;
    bool GetCanModify() const override;
};

} // namespace PmData
