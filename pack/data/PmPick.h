#pragma once
// Unit PmPick: small editable lookup tables over a string list, one record
// per line, usually kept with the component as a data packet.
//
// TPmPickList has one text column (the line); TPmPickText splits each line at
// the first occurrence of the list's delimiter into an item column and a text
// column. Without an assigned list the dataset creates and owns one whose
// delimiter is the escape character (27), which ordinary text never contains.

#include "pack/data/PmData.h"

class TStrings;

namespace PmPick {

inline const char* const SItemContainsDelimiter = "Item '%s' cannot contain the list delimiter";

class TPmPickList : public PmData::TPmCustomData
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString ListFieldName READ ListFieldName WRITE SetListFieldName)
    Q_PROPERTY(int ListFieldSize READ ListFieldSize WRITE SetListFieldSize)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString ZipFileName READ ZipFileName WRITE SetZipFileName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    PM_STORED(ListFieldName, IsListFieldNameStored)
    PM_STORED(ListFieldSize, IsListFieldSizeStored)
    Q_PROPERTY(PmData::TPmDataStorage DataStorage READ DataStorage WRITE SetDataStorage)
    Q_PROPERTY(PmData::TPmDataFormat* DataFormat READ DataFormat)
    Q_PROPERTY(PmData::TPmDataAssign* DataAssign READ DataAssign)
    Q_PROPERTY(PmData::TPmDataPacket* DataPacket READ DataPacket)
    Q_PROPERTY(TFieldOptions* FieldOptions READ FieldOptions)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
public:
    Q_INVOKABLE explicit TPmPickList(TComponent* AOwner = nullptr);
    ~TPmPickList() override;

    // The lines; an owned list is created on first use.
    TStrings* ListInstance();
    // Requires a closed dataset. An owned list is freed, a foreign one only
    // forgotten; the new list is not owned.
    void SetListInstance(TStrings* Value);
    bool ListInternal() const { return FListInternal; }

    // An empty name restores "Item"; a size of 0 or less restores 20.
    QString ListFieldName() const;
    void SetListFieldName(const QString& Value);
    Q_INVOKABLE bool IsListFieldNameStored() const { return !FListFieldName.isEmpty(); }
    int ListFieldSize() const { return FListFieldSize > 0 ? FListFieldSize : DefaultListFieldSize; }
    void SetListFieldSize(int Value);
    Q_INVOKABLE bool IsListFieldSizeStored() const { return FListFieldSize > 0; }

protected:
    static constexpr int DefaultListFieldSize = 20;

    void InternalInitFieldDefs() override;
    void DoCountRecords(int& Count) override;
    void DoGetFieldData(int Index, TField* Field, Variant& Data) override;
    void DoSetFieldData(int Index, TField* Field, const Variant& Data) override;
    void DoInsertRecord(int Index) override;
    void DoDeleteRecord(int Index) override;
    bool GetDataReaded() const override { return true; }
    // A sorted list refuses inserts at a position, so it cannot take loaded rows.
    bool GetDataStored() const override;

    // Checks that the dataset is closed and discards its field definitions.
    void LayoutChanged();
    bool IsListField(const TField* Field) const;

private:
    TStrings* FListInstance = nullptr;
    bool FListInternal = false;
    QString FListFieldName;
    int FListFieldSize = 0;
};

class TPmPickText : public TPmPickList
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString TextFieldName READ TextFieldName WRITE SetTextFieldName)
    Q_PROPERTY(int TextFieldSize READ TextFieldSize WRITE SetTextFieldSize)
    PM_STORED(TextFieldName, IsTextFieldNameStored)
    PM_STORED(TextFieldSize, IsTextFieldSizeStored)
public:
    Q_INVOKABLE explicit TPmPickText(TComponent* AOwner = nullptr);

    // An empty name restores "Text"; a size of 0 or less restores 80.
    QString TextFieldName() const;
    void SetTextFieldName(const QString& Value);
    Q_INVOKABLE bool IsTextFieldNameStored() const { return !FTextFieldName.isEmpty(); }
    int TextFieldSize() const { return FTextFieldSize > 0 ? FTextFieldSize : DefaultTextFieldSize; }
    void SetTextFieldSize(int Value);
    Q_INVOKABLE bool IsTextFieldSizeStored() const { return FTextFieldSize > 0; }

protected:
    static constexpr int DefaultTextFieldSize = 80;

    void InternalInitFieldDefs() override;
    void DoGetFieldData(int Index, TField* Field, Variant& Data) override;
    void DoSetFieldData(int Index, TField* Field, const Variant& Data) override;

private:
    bool IsTextField(const TField* Field) const;

    QString FTextFieldName;
    int FTextFieldSize = 0;
};

}  // namespace PmPick
