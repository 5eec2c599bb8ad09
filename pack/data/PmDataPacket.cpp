/*
 * Keeps a data packet, a string list of delimited records, together with the text format it was
 * written in, and moves it in and out of component streams. TPmDataFormat holds a delimiter, a
 * quote character, a header flag, and separators and formats whose empty values fall back to the
 * global FormatSettings; InitDataFormat copies these into a packet as resolved values.
 * TPmDataPacket streams itself either as plain Strings or as a binary Storage block, where the
 * sign of the length word marks zlib compression. TPmDataAssign maps field names to other names,
 * and TPmDataFormatScope puts a packet's format into the global FormatSettings for its lifetime
 * and restores the earlier globals afterwards.
 */
#include "pack/data/PmDataPacket.h"

#include "pack/data/PmData.h"
#include "pack/data/PmPacketText.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ReadLimit.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/Zlib.h"

#include <QtEndian>
#include <limits>
#include <new>

namespace PmData {

// ---- TPmDataFormat ----

void TPmDataFormat::Assign(TPersistent* Source)
{
    // Only another format is copied member by member; any other source goes to
    // TPersistent::Assign.
    if (auto* Format = DynamicAs<TPmDataFormat>(Source)) {
        FDelimiter = Format->FDelimiter;
        FQuoteChar = Format->FQuoteChar;
        FHeaderRow = Format->FHeaderRow;
        FDecimalSeparator = Format->FDecimalSeparator;
        FDateSeparator = Format->FDateSeparator;
        FTimeSeparator = Format->FTimeSeparator;
        FDateFormat = Format->FDateFormat;
        FTimeFormat = Format->FTimeFormat;
        return;
    }
    TPersistent::Assign(Source);
}

void TPmDataFormat::SetDelimiter(QChar Value)
{
    // A null character selects the default, so the delimiter is never null.
    FDelimiter = Value.isNull() ? QChar(u',') : Value;
}

void TPmDataFormat::SetQuoteChar(QChar Value)
{
    FQuoteChar = Value.isNull() ? QChar(u'"') : Value;
}

QChar TPmDataFormat::EffectiveDecimalSeparator() const
{
    // A null separator or empty format is resolved against the global settings at each call, so it
    // follows later changes to them.
    return FDecimalSeparator.isNull() ? FormatSettings.DecimalSeparator : FDecimalSeparator;
}

QChar TPmDataFormat::EffectiveDateSeparator() const
{
    return FDateSeparator.isNull() ? FormatSettings.DateSeparator : FDateSeparator;
}

QChar TPmDataFormat::EffectiveTimeSeparator() const
{
    return FTimeSeparator.isNull() ? FormatSettings.TimeSeparator : FTimeSeparator;
}

QString TPmDataFormat::EffectiveDateFormat() const
{
    return FDateFormat.isEmpty() ? FormatSettings.ShortDateFormat : FDateFormat;
}

QString TPmDataFormat::EffectiveTimeFormat() const
{
    return FTimeFormat.isEmpty() ? FormatSettings.LongTimeFormat : FTimeFormat;
}

void TPmDataFormat::SetFileNameStored(bool Value)
{
    FFileNameStored = Value;
    if (!Value)
        return;
    // Turning this on freezes the values resolved now: with a null decimal separator and a global
    // one of ',', the format keeps ',' after the globals change.
    FDecimalSeparator = EffectiveDecimalSeparator();
    FDateSeparator = EffectiveDateSeparator();
    FTimeSeparator = EffectiveTimeSeparator();
    FDateFormat = EffectiveDateFormat();
    FTimeFormat = EffectiveTimeFormat();
}

// ---- TPmDataPacket ----

TPmDataPacket::TPmDataPacket(TComponent* AOwner)
    : FOwner(AOwner),
      FSavedFormat(new TPmDataFormat),
      FDecimalSeparator(FormatSettings.DecimalSeparator),
      FDateSeparator(FormatSettings.DateSeparator),
      FTimeSeparator(FormatSettings.TimeSeparator),
      FDateFormat(FormatSettings.ShortDateFormat),
      FTimeFormat(FormatSettings.LongTimeFormat)
{
    // The packet starts with ',' and '"', and with the global settings captured at construction.
    SetDelimiter(u',');
    SetQuoteChar(u'"');
}

TPmDataPacket::~TPmDataPacket()
{
    delete FSavedFormat;
}

TPersistent* TPmDataPacket::GetOwner() const
{
    return FOwner;
}

void TPmDataPacket::Assign(TPersistent* Source)
{
    if (auto* Packet = DynamicAs<TPmDataPacket>(Source)) {
        // Another packet brings its lines and its format values; any other string list brings only
        // its lines.
        TStringList::Assign(Source);
        FHeaderRow = Packet->FHeaderRow;
        FDecimalSeparator = Packet->FDecimalSeparator;
        FDateSeparator = Packet->FDateSeparator;
        FTimeSeparator = Packet->FTimeSeparator;
        FDateFormat = Packet->FDateFormat;
        FTimeFormat = Packet->FTimeFormat;
        return;
    }
    if (auto* Lines = DynamicAs<TStringsBase>(Source)) {
        SetStrings(Lines);
        return;
    }
    TStringList::Assign(Source);
}

void TPmDataPacket::InitDataFormat(const TPmDataFormat* DataFormat)
{
    // A null format leaves the packet as it is; otherwise empty format values are resolved now, so
    // the packet holds concrete separators and formats.
    if (!DataFormat)
        return;
    SetDelimiter(DataFormat->Delimiter());
    SetQuoteChar(DataFormat->QuoteChar());
    FHeaderRow = DataFormat->HeaderRow();
    FDecimalSeparator = DataFormat->EffectiveDecimalSeparator();
    FDateSeparator = DataFormat->EffectiveDateSeparator();
    FTimeSeparator = DataFormat->EffectiveTimeSeparator();
    FDateFormat = DataFormat->EffectiveDateFormat();
    FTimeFormat = DataFormat->EffectiveTimeFormat();
}

void TPmDataPacket::SaveDataFormat()
{
    // Snapshot of the globals, taken before LoadDataFormat changes them; RestDataFormat writes it
    // back.
    FSavedFormat->SetDecimalSeparator(FormatSettings.DecimalSeparator);
    FSavedFormat->SetDateSeparator(FormatSettings.DateSeparator);
    FSavedFormat->SetTimeSeparator(FormatSettings.TimeSeparator);
    FSavedFormat->SetDateFormat(FormatSettings.ShortDateFormat);
    FSavedFormat->SetTimeFormat(FormatSettings.LongTimeFormat);
}

void TPmDataPacket::LoadDataFormat()
{
    // Only values the packet actually holds replace a global; a null or empty one leaves the
    // global untouched.
    if (!FDecimalSeparator.isNull())
        FormatSettings.DecimalSeparator = FDecimalSeparator;
    if (!FDateSeparator.isNull())
        FormatSettings.DateSeparator = FDateSeparator;
    if (!FTimeSeparator.isNull())
        FormatSettings.TimeSeparator = FTimeSeparator;
    if (!FDateFormat.isEmpty())
        FormatSettings.ShortDateFormat = FDateFormat;
    if (!FTimeFormat.isEmpty())
        FormatSettings.LongTimeFormat = FTimeFormat;
}

void TPmDataPacket::RestDataFormat()
{
    FormatSettings.DecimalSeparator = FSavedFormat->EffectiveDecimalSeparator();
    FormatSettings.DateSeparator = FSavedFormat->EffectiveDateSeparator();
    FormatSettings.TimeSeparator = FSavedFormat->EffectiveTimeSeparator();
    FormatSettings.ShortDateFormat = FSavedFormat->EffectiveDateFormat();
    FormatSettings.LongTimeFormat = FSavedFormat->EffectiveTimeFormat();
}

QString TPmDataPacket::QuoteValue(const QString& Value) const
{
    return QuotePacketValue(Value, Delimiter(), QuoteChar());
}

QString TPmDataPacket::ExtractValue(QString& Line) const
{
    return ExtractPacketValue(Line, Delimiter(), QuoteChar());
}

QString TPmDataPacket::JoinValues(const QStringList& Values) const
{
    QStringList Quoted;
    Quoted.reserve(Values.size());
    for (const QString& Value : Values)
        Quoted += QuoteValue(Value);
    return JoinPacketValues(Quoted, Delimiter(), QuoteChar());
}

void TPmDataPacket::SetTextStr(const QString& Value)
{
    // The whole text is split before the list is touched, and BeginUpdate and EndUpdate stay
    // paired on both paths.
    const QStringList Records = SplitPacketRecords(Value, Delimiter(), QuoteChar());
    BeginUpdate();
    try {
        Clear();
        SetCapacity(int(Records.size()));
        for (const QString& Record : Records)
            Add(Record);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- "Storage" ----

void TPmDataPacket::LoadFromStorage(const QByteArray& Bytes)
{
    TBytesStream Stream(Bytes);
    ReadStorage(&Stream);
}

QByteArray TPmDataPacket::SaveToStorage(bool Compress) const
{
    TBytesStream Stream;
    WriteStorage(&Stream, Compress);
    return Stream.Bytes();
}

void TPmDataPacket::ReadStorage(TStream* Stream)
{
    // Storage layout: a four-byte little-endian signed length, then that many bytes; a negative
    // length means zlib-compressed bytes, so -10 is read as 10 compressed bytes.
    const Int64 Available = Stream->Size() - Stream->Position();
    if (Available < 4)
        throw EPmDataStorageError(
            QStringLiteral("Data packet storage is truncated: no length present"));
    qint32 Length = 0;
    Stream->ReadBuffer(&Length, 4);
    Length = qFromLittleEndian(Length);
    // A zero length is an empty block and leaves the current lines as they are.
    if (Length == 0)
        return;
    // The most negative value is rejected: WriteStorage refuses sizes above the qint32 maximum, so
    // it never writes this length.
    if (Length == std::numeric_limits<qint32>::min())
        throw EPmDataStorageError(QStringLiteral("Data packet storage has an invalid length"));
    const Int64 Count = Length < 0 ? -Int64(Length) : Int64(Length);
    // The length is checked against what is there before anything is read or
    // allocated: a corrupt length must not become a huge allocation.
    if (Count > Available - 4)
        throw EPmDataStorageError(
            QStringLiteral("Data packet storage is truncated: %1 bytes expected, %2 present")
                .arg(Count)
                .arg(Available - 4));
    // The stored size is held to the read limit as well as to the bytes present.
    if (Count > MaxReadSize())
        throw EPmDataStorageError(QStringLiteral("Data packet storage holds %1 bytes, more than %2")
                                      .arg(Count)
                                      .arg(ReadLimitText()));
    try {
        QByteArray Bytes = Stream->ReadBytes(Count);
        if (Length < 0)
            Bytes = ZDecompress(Bytes);  // stops at the read limit
        SetTextStr(DecodeText(Bytes));
    } catch (const EZlibError& E) {
        // Zlib failures and allocation failures both surface as EPmDataStorageError.
        throw EPmDataStorageError(QStringLiteral("Compressed data packet storage: %1").arg(E.Message()));
    } catch (const std::bad_alloc&) {
        throw EPmDataStorageError(QStringLiteral("Not enough memory to read a data packet of %1 bytes").arg(Count));
    }
}

void TPmDataPacket::LoadFromStream(TStream* Stream)
{
    // Only the bytes from the current position count; a file stream's name goes into the message.
    const Int64 Size = Stream->Size() - Stream->Position();
    if (Size > MaxReadSize()) {
        const auto* File = DynamicAs<TFileStream>(Stream);
        throw EReadError(QStringLiteral("Data packet %1 holds %2 bytes, more than %3")
                             .arg(File ? QStringLiteral("file '%1'").arg(File->FileName()) : QStringLiteral("text"))
                             .arg(Size)
                             .arg(ReadLimitText()));
    }
    try {
        TStringList::LoadFromStream(Stream);
    } catch (const std::bad_alloc&) {
        throw EReadError(QStringLiteral("Not enough memory to read a data packet of %1 bytes").arg(Size));
    }
}

void TPmDataPacket::WriteStorage(TStream* Stream, bool Compress) const
{
    QByteArray Bytes = EncodeTextForFile(GetTextStr());
    if (Compress)
        Bytes = ZCompress(Bytes);
    // Checked after compression, so the length written is the compressed size, carried with its
    // sign.
    if (Bytes.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("Data packet is too large to be stored"));
    const qint32 Length = qToLittleEndian(qint32(Compress ? -Bytes.size() : Bytes.size()));
    Stream->WriteBuffer(&Length, 4);
    Stream->WriteBytes(Bytes);
}

void TPmDataPacket::DefineProperties(TFiler* Filer)
{
    // Without a TPmCustomData owner, the packet is stored as Strings.
    const auto* Owner = DynamicAs<TPmCustomData>(FOwner);
    const TPmDataStorage Storage = Owner ? Owner->DataStorage() : dsStrings;
    // An empty packet writes neither property; one with lines writes Strings under dsStrings and
    // Storage otherwise, compressed only under dsCompress.
    const bool HasLines = Count() > 0;
    // Both are read whatever the storage is now, so a component stored one
    // way still loads after its storage was switched.
    Filer->DefineProperty(
        QStringLiteral("Strings"),
        [this](TReader* Reader) {
            BeginUpdate();
            try {
                // Reading replaces the current lines, and updates are held back until the whole
                // list is in.
                Clear();
                Reader->ReadListBegin();
                while (!Reader->EndOfList())
                    Add(Reader->ReadString());
                Reader->ReadListEnd();
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (int I = 0; I < Count(); ++I)
                Writer->WriteString(Strings(I));
            Writer->WriteListEnd();
        },
        HasLines && Storage == dsStrings);
    Filer->DefineBinaryProperty(
        QStringLiteral("Storage"), [this](TStream* Stream) { ReadStorage(Stream); },
        [this, Storage](TStream* Stream) { WriteStorage(Stream, Storage == dsCompress); },
        HasLines && Storage != dsStrings);
}

// ---- TPmDataAssign ----

TPersistent* TPmDataAssign::GetOwner() const
{
    return FOwner;
}

QString TPmDataAssign::AssignedName(const QString& FieldName) const
{
    // The first name matching without regard to case wins, and an unmapped field keeps its own
    // name: with "ID=Code", id maps to Code and Name stays Name.
    for (int I = 0; I < Count(); ++I) {
        if (Names(I).compare(FieldName, Qt::CaseInsensitive) == 0)
            return ValueFromIndex(I);
    }
    return FieldName;
}

// ---- TPmDataFormatScope ----

TPmDataFormatScope::TPmDataFormatScope(TPmDataPacket* Packet, bool RelaxNullRule)
    : FPacket(Packet), FSavedNullStrictConvert(NullStrictConvert)
{
    // Saving before loading lets the destructor restore the globals that were in effect before the
    // scope.
    FPacket->SaveDataFormat();
    FPacket->LoadDataFormat();
    // NullStrictConvert is relaxed only on request, and the destructor restores its earlier value
    // either way.
    if (RelaxNullRule)
        NullStrictConvert = false;
}

TPmDataFormatScope::~TPmDataFormatScope()
{
    FPacket->RestDataFormat();
    NullStrictConvert = FSavedNullStrictConvert;
}

}  // namespace PmData
