// TPmCustomData: the data packet as the dataset's persistence. Loading and
// saving the packet, copying rows between datasets, column matching, and
// text files and zip archive entries.
//
// Every operation that rearranges the dataset for its work (sort and filter
// switched off, controls disabled, format settings and the null conversion
// rule switched) puts everything back on every exit path, and every load
// matches its columns before it clears anything, so a source without a
// usable column leaves the records as they were.

#include "pack/data/PmData.h"

#include "pack/data/PmPacketText.h"
#include "platform/db/Field.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <functional>

namespace PmData {

namespace {

const char* const SNoProperFieldsToLoad = "There are no proper fields to load into this DataSet";
const char* const SNoProperFieldsToAssign = "There are no proper fields to assign from DataSet '%1'";
const char* const SErrorLoadingLine = "Error loading line %1 from DataPacket:\r'%2'";
const char* const SErrorLoadingRecord = "Error loading record #%1 from DataSet '%2'";

// Runs a clean-up when the scope ends, also when an exception leaves it; a
// failure of the clean-up itself is reported, since it cannot be raised there.
class TFinally
{
public:
    explicit TFinally(std::function<void()> Action) : FAction(std::move(Action)) {}
    ~TFinally()
    {
        try {
            FAction();
        } catch (const Exception& E) {
            ReportException(E);
        } catch (...) {
        }
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    std::function<void()> FAction;
};

// The wait cursor while a long operation runs (only where there is a screen).
class TBusyCursor
{
public:
    TBusyCursor() : FActive(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FActive)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool FActive;
};

// A bulk pass over the stored records: the controls are disabled, the sort
// order (unless kept) and the filter are dropped, and when the pass ends,
// however it ends, the view comes back (on the first record when asked) and
// the controls are enabled again. Nothing is restored on a dataset that is
// being destroyed.
class TStoredRecordsPass
{
public:
    TStoredRecordsPass(TPmCustomData& DataSet, bool KeepOrder, bool RestoreAtFirst)
        : FDataSet(DataSet), FIndexNames(DataSet.IndexFieldNames()), FFiltered(DataSet.Filtered()),
          FRestoreAtFirst(RestoreAtFirst)
    {
        DataSet.DisableControls();
        try {
            if (!KeepOrder)
                DataSet.SetIndexFieldNames(QString());
            DataSet.SetFiltered(false);
        } catch (...) {
            FinishReporting();
            throw;
        }
    }
    ~TStoredRecordsPass() { FinishReporting(); }
    TStoredRecordsPass(const TStoredRecordsPass&) = delete;
    TStoredRecordsPass& operator=(const TStoredRecordsPass&) = delete;

private:
    // A failure here cannot be raised (it may run while unwinding): it is reported.
    void FinishReporting() noexcept
    {
        try {
            try {
                if (!FDataSet.ComponentState().testFlag(csDestroying)) {
                    FDataSet.SetIndexFieldNames(FIndexNames);
                    FDataSet.SetFiltered(FFiltered);
                    if (FRestoreAtFirst)
                        FDataSet.First();
                }
            } catch (...) {
                FDataSet.EnableControls();
                throw;
            }
            FDataSet.EnableControls();
        } catch (const Exception& E) {
            ReportException(E);
        } catch (...) {
        }
    }

    TPmCustomData& FDataSet;
    const QString FIndexNames;
    const bool FFiltered;
    const bool FRestoreAtFirst;
};

// The text a packet holds for a field: its edit text under the packet's
// settings, with a false boolean and a zero date-time as empty text.
QString PacketText(TField* Field)
{
    if (Field->IsNull())
        return QString();
    switch (Field->DataType()) {
    case ftBoolean:
        if (!Field->AsBoolean())
            return QString();
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        if (Field->AsDateTime().Value == 0)
            return QString();
        break;
    default:
        break;
    }
    return Field->Text();
}

// Adds the current record of Fields' dataset to the packet as one line;
// Quote is the dataset's value quoting.
template <class QuoteFunction>
void AddPacketRecord(TPmDataPacket* Packet, const std::vector<TField*>& Fields, TPacketLineBuilder& Builder,
                     QuoteFunction Quote)
{
    Builder.Start();
    for (TField* Field : Fields)
        Builder.Add(Quote(PacketText(Field)));
    Packet->Add(Builder.Line());
}

// The message of the exception being handled, for a wrapping error.
QString CurrentMessage()
{
    try {
        throw;
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QString();
    }
}

// Called from a catch block while a record is being loaded: drops the half-made
// record and raises one error that names the record and, on a second line, why.
[[noreturn]] void RaiseLoadError(TDataSet& DataSet, QString Message)
{
    const QString Cause = CurrentMessage();
    if (DataSet.State() == dsInsert)
        DataSet.Cancel();
    if (!Cause.isEmpty())
        Message += u'\r' + Cause;
    DatabaseError(Message);
}

}  // namespace

// ---- the persistence objects ----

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

// ---- fields and values ----

void TPmCustomData::GetStoredFields(std::vector<TField*>& List)
{
    List.clear();
    for (TField* Field : *Fields()) {
        if (Field->FieldKind() != fkData || Field->ReadOnly())
            continue;
        switch (Field->DataType()) {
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
        case ftDataSet:
            break;
        default:
            List.push_back(Field);
        }
    }
}

void TPmCustomData::GetPacketFields(std::vector<TField*>& List)
{
    GetStoredFields(List);
    if (!FDataPacket->HeaderRow() || FDataPacket->Count() == 0)
        return;
    QStringList Header;
    QString Line = FDataPacket->Strings(0);
    while (!Line.isEmpty())
        Header += VarToStr(ExtractPacketValue(Line));
    QStringList Names;
    for (TField* Field : List)
        Names += Field->FieldName();
    std::vector<TField*> Columns;
    for (int Index : MatchPacketHeader(Names, Header))
        Columns.push_back(Index < 0 ? nullptr : List[Index]);
    List.swap(Columns);
}

Variant TPmCustomData::ExtractPacketValue(QString& Line)
{
    const QString Value = FDataPacket->ExtractValue(Line);
    return Value.isEmpty() ? Null() : Variant(Value);
}

QString TPmCustomData::QuotePacketValue(const QString& Value)
{
    return FDataPacket->QuoteValue(Value);
}

void TPmCustomData::MatchAssignFields(TDataSet* DataSet, std::vector<TField*>& DestList,
                                      std::vector<TField*>& SourceList)
{
    GetStoredFields(DestList);
    SourceList.clear();
    std::vector<TField*> Paired;
    for (TField* Field : DestList) {
        if (TField* Source = DataSet->FindField(FDataAssign->AssignedName(Field->FieldName()))) {
            Paired.push_back(Field);
            SourceList.push_back(Source);
        }
    }
    DestList.swap(Paired);
}

// ---- loading ----

void TPmCustomData::InternalLoadFromDataPacket(bool Append)
{
    CheckDataStored();
    CheckBrowseMode();
    // The columns are matched before anything is cleared: a packet that fits
    // no field must not cost the records.
    std::vector<TField*> Columns;
    GetPacketFields(Columns);
    if (std::none_of(Columns.begin(), Columns.end(), [](TField* F) { return F != nullptr; }))
        DatabaseError(QString::fromUtf8(SNoProperFieldsToLoad));
    if (!Append)
        ClearDataSet();

    TBusyCursor Busy;
    TStoredRecordsPass Pass(*this, false, true);
    TPmDataFormatScope Format(FDataPacket, true);

    for (int LineIndex = FDataPacket->FirstDataLine(); LineIndex < FDataPacket->Count(); ++LineIndex) {
        const QString Text = FDataPacket->Strings(LineIndex);
        if (Text.isEmpty())
            continue;
        try {
            TDataSet::Append();
            QString Line = Text;
            for (TField* Field : Columns) {
                if (Line.isEmpty())
                    break;
                const Variant Value = ExtractPacketValue(Line);
                if (!Field)
                    continue;
                if (Value.IsNull())
                    Field->Clear();
                else
                    Field->SetText(VarToStr(Value));
            }
            Post();
        } catch (...) {
            // One error for the caller to report, naming the line and why.
            RaiseLoadError(*this, QString::fromUtf8(SErrorLoadingLine).arg(LineIndex).arg(Text));
        }
    }
}

void TPmCustomData::InternalLoadFromDataSet(TDataSet* DataSet, bool Append)
{
    if (!DataSet || DataSet == this)
        return;
    DataSet->CheckBrowseMode();
    CheckDataStored();
    CheckBrowseMode();
    std::vector<TField*> DestList, SourceList;
    MatchAssignFields(DataSet, DestList, SourceList);
    if (DestList.empty())
        DatabaseError(QString::fromUtf8(SNoProperFieldsToAssign).arg(DataSet->Name()));
    if (!Append)
        ClearDataSet();

    {
        TBusyCursor Busy;
        DataSet->DisableControls();
        TFinally EnableSource([&] { DataSet->EnableControls(); });
        TStoredRecordsPass Pass(*this, false, true);
        TNullStrictConvertSaver NullRule(false);

        DataSet->First();
        while (!DataSet->Eof()) {
            try {
                TDataSet::Append();
                for (size_t I = 0; I < DestList.size(); ++I)
                    DestList[I]->SetValue(SourceList[I]->Value());
                Post();
            } catch (...) {
                RaiseLoadError(*this,
                               QString::fromUtf8(SErrorLoadingRecord).arg(DataSet->RecNo()).arg(DataSet->Name()));
            }
            DataSet->Next();
        }
    }

    if ((FFileName.isEmpty() || ComponentState().testFlag(csDesigning)) && DataStored())
        InternalSaveToDataPacket(false);
}

void TPmCustomData::LoadFromDataSet(TDataSet* DataSet, bool Append)
{
    InternalLoadFromDataSet(DataSet, Append);
}

// ---- saving ----

void TPmCustomData::InternalSaveToDataPacket(bool Sorted)
{
    CheckDataReaded();
    CheckBrowseMode();
    TBusyCursor Busy;
    TStoredRecordsPass Pass(*this, Sorted, false);

    FDataPacket->Clear();
    FDataPacket->InitDataFormat(FDataFormat);
    TPmDataFormatScope Format(FDataPacket, false);
    std::vector<TField*> Stored;
    GetStoredFields(Stored);

    FDataPacket->BeginUpdate();
    TFinally EndUpdate([&] { FDataPacket->EndUpdate(); });
    if (FDataPacket->HeaderRow()) {
        QStringList Names;
        for (TField* Field : Stored)
            Names += QuotePacketValue(Field->FieldName());
        FDataPacket->Add(Names.join(FDataPacket->Delimiter()));
    }
    const auto Quote = [this](const QString& Value) { return QuotePacketValue(Value); };
    TPacketLineBuilder Line(FDataPacket->Delimiter(), FDataPacket->QuoteChar());
    First();
    while (!Eof()) {
        AddPacketRecord(FDataPacket, Stored, Line, Quote);
        Next();
    }
    First();
}

void TPmCustomData::InternalSaveDataSet(TDataSet* DataSet)
{
    if (!DataSet)
        return;
    DataSet->CheckBrowseMode();
    TBusyCursor Busy;
    DataSet->DisableControls();
    TFinally Restore([&] { DataSet->EnableControls(); });

    FDataPacket->Clear();
    FDataPacket->InitDataFormat(FDataFormat);
    TPmDataFormatScope Format(FDataPacket, true);
    std::vector<TField*> DestList, SourceList;
    MatchAssignFields(DataSet, DestList, SourceList);
    if (DestList.empty())
        DatabaseError(QString::fromUtf8(SNoProperFieldsToAssign).arg(DataSet->Name()));

    FDataPacket->BeginUpdate();
    TFinally EndUpdate([&] { FDataPacket->EndUpdate(); });
    if (FDataPacket->HeaderRow()) {
        QStringList Names;
        for (TField* Field : DestList)
            Names += QuotePacketValue(Field->FieldName());
        FDataPacket->Add(Names.join(FDataPacket->Delimiter()));
    }
    const auto Quote = [this](const QString& Value) { return QuotePacketValue(Value); };
    TPacketLineBuilder Line(FDataPacket->Delimiter(), FDataPacket->QuoteChar());
    DataSet->First();
    while (!DataSet->Eof()) {
        AddPacketRecord(FDataPacket, SourceList, Line, Quote);
        DataSet->Next();
    }
    DataSet->First();
}

void TPmCustomData::SaveToDataPacket(TDataSet* DataSet)
{
    InternalSaveDataSet(DataSet);
}

void TPmCustomData::ClearDataPacket()
{
    FDataPacket->Clear();
    if (ComponentState().testFlag(csDesigning) && Active() && FFileName.isEmpty() && DataStored())
        ClearDataSet();
}

// ---- files ----

void TPmCustomData::LoadFromFile(const QString& FileName, bool Append)
{
    const bool Designing = ComponentState().testFlag(csDesigning);
    if (FOpeningFile || (Designing && !DataStored()))
        return;
    FOpeningFile = true;
    FAllowSaving = false;
    // Whatever happens, later loads and saves are not silenced by this one.
    TFinally Reset([&] {
        FDataChanged = false;
        FAllowSaving = true;
        FOpeningFile = false;
        if (!((FFileName.isEmpty() || Designing) && DataStored()))
            FDataPacket->Clear();
    });

    const QString Name = FileName.isEmpty() ? FFileName : FileName;
    const bool FromZip = !Name.isEmpty() && Name == FFileName && !FZipFileName.isEmpty();
    const QString EntryName = QFileInfo(Name).fileName();
    if (FromZip) {
        if (FDataPacket->FileExistsInZipFile(FZipFileName, EntryName)) {
            FDataPacket->Clear();
            FDataPacket->InitDataFormat(FDataFormat);
            FDataPacket->LoadFromZipFile(FZipFileName, EntryName);
        }
    } else if (!Name.isEmpty() && QFileInfo(Name).isFile()) {
        FDataPacket->Clear();
        FDataPacket->InitDataFormat(FDataFormat);
        FDataPacket->LoadFromFile(Name);
    }
    if (FDataPacket->Count() > 0)
        InternalLoadFromDataPacket(Append);
}

void TPmCustomData::SaveToFile(const QString& FileName, bool Sorted)
{
    const bool Designing = ComponentState().testFlag(csDesigning);
    if (FOpeningFile || (Designing && !DataReaded()))
        return;
    const QString EntryName = QFileInfo(FFileName).fileName();
    QString Name = FileName;
    if (Name.isEmpty() && !FFileName.isEmpty()) {
        const bool Exists = FZipFileName.isEmpty()
                                ? QFileInfo(FFileName).isFile()
                                : FDataPacket->FileExistsInZipFile(FZipFileName, EntryName);
        if (FDataChanged || !Exists)
            Name = FFileName;
    }
    if (Name.isEmpty() || !(FAllowSaving || Name != FFileName))
        return;
    TFinally Release([&] {
        if ((!FFileName.isEmpty() && !Designing) || !DataStored())
            FDataPacket->Clear();
    });
    InternalSaveToDataPacket(Sorted);
    if (Name == FFileName && !FZipFileName.isEmpty())
        FDataPacket->SaveToZipFile(FZipFileName, EntryName);
    else
        FDataPacket->SaveToFile(Name);
}

}  // namespace PmData
