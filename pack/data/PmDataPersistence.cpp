// TPmCustomData: the text persistence extension points.
//
// This file holds minimal defaults so that the engine works on its own: the
// persistence objects are created and freed, the automatic load at open and
// save at close do nothing, and the packet operations refuse nothing and do
// nothing. The data packet implementation replaces this file as a whole.

#include "pack/data/PmData.h"

#include "platform/db/Field.h"

namespace PmData {

TPmDataAssign* TPmCustomData::CreateDataAssign()
{
    return new TPmDataAssign(this);
}

TPmDataFormat* TPmCustomData::CreateDataFormat()
{
    return new TPmDataFormat(this);
}

TPmDataPacket* TPmCustomData::CreateDataPacket()
{
    return new TPmDataPacket(this);
}

void TPmCustomData::SetFileName(const QString& Value)
{
    FFileName = Value;
    if (FDataFormat)
        FDataFormat->SetFileNameStored(!Value.isEmpty());
}

void TPmCustomData::SetZipFileName(const QString& Value)
{
    FZipFileName = Value;
}

void TPmCustomData::LoadFromFile(const QString& FileName, bool Append) {}

void TPmCustomData::SaveToFile(const QString& FileName, bool Sorted) {}

void TPmCustomData::SaveToDataPacket(TDataSet* DataSet)
{
    if (DataSet)
        InternalSaveDataSet(DataSet);
}

void TPmCustomData::LoadFromDataSet(TDataSet* DataSet, bool Append)
{
    if (DataSet && DataSet != this)
        InternalLoadFromDataSet(DataSet, Append);
}

void TPmCustomData::ClearDataPacket()
{
    if (FDataPacket)
        FDataPacket->Clear();
}

void TPmCustomData::GetStoredFields(std::vector<TField*>& List)
{
    List.clear();
    for (TField* field : *Fields()) {
        if (field->FieldKind() != fkData || field->ReadOnly())
            continue;
        switch (field->DataType()) {
        case ftBytes:
        case ftVarBytes:
        case ftBlob:
        case ftMemo:
        case ftGraphic:
        case ftFmtMemo:
        case ftParadoxOle:
        case ftDBaseOle:
        case ftTypedBinary:
        case ftCursor:
        case ftADT:
        case ftArray:
        case ftReference:
        case ftDataSet: break;
        default: List.push_back(field);
        }
    }
}

void TPmCustomData::InternalSaveDataSet(TDataSet* DataSet) {}

void TPmCustomData::InternalLoadFromDataSet(TDataSet* DataSet, bool Append) {}

void TPmCustomData::MatchAssignFields(TDataSet* DataSet, std::vector<TField*>& DestList,
                                      std::vector<TField*>& SourceList)
{
    GetStoredFields(DestList);
    SourceList.clear();
}

void TPmCustomData::GetPacketFields(std::vector<TField*>& List)
{
    GetStoredFields(List);
}

Variant TPmCustomData::ExtractPacketValue(QString& Line)
{
    const QString value = FDataPacket ? FDataPacket->ExtractValue(Line) : Line;
    if (!FDataPacket)
        Line.clear();
    return value.isEmpty() ? Variant::Null() : Variant(value);
}

QString TPmCustomData::QuotePacketValue(const QString& Value)
{
    return FDataPacket ? FDataPacket->QuoteValue(Value) : Value;
}

void TPmCustomData::InternalLoadFromDataPacket(bool Append) {}

void TPmCustomData::InternalSaveToDataPacket(bool Sorted) {}

} // namespace PmData
