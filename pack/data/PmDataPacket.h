#pragma once
// The persistence objects every pack dataset owns: how its data packet is
// stored with the component (TPmDataStorage), the format used for files and
// saving (TPmDataFormat), the packet itself (TPmDataPacket, a string list of
// records with its own copy of the format settings) and the optional field
// renaming for copies between datasets (TPmDataAssign).
//
// Packet text is UTF-8 without a byte-order mark wherever it is written
// (files, zip entries, "Storage"); reading honours any byte-order mark.

#include "platform/rtl/Component.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/StringList.h"

#include <QChar>
#include <QString>

class TStream;

namespace PmData {

Q_NAMESPACE

// How the packet is stored with its component: the lines as the "Strings"
// property, or the text as the "Storage" bytes (a 32-bit signed length n and
// n bytes of text; for dsCompress the length is -n and the n bytes are the
// text compressed as a zlib stream).
enum TPmDataStorage { dsStrings, dsStorage, dsCompress };
Q_ENUM_NS(TPmDataStorage)

// Raised for "Storage" bytes that do not hold what their length promises.
PM_DECLARE_EXCEPTION(EPmDataStorageError, EReadError)

// The format of files and of saving: delimiter, quote character, header row
// and the five locale-dependent settings. A null character and an empty
// format stand for the process-wide value in effect when the format is used.
class TPmDataFormat : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QChar Delimiter READ Delimiter WRITE SetDelimiter)
    Q_PROPERTY(QChar QuoteChar READ QuoteChar WRITE SetQuoteChar)
    Q_PROPERTY(bool HeaderRow READ HeaderRow WRITE SetHeaderRow)
    Q_PROPERTY(QChar DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
    Q_PROPERTY(QChar DateSeparator READ DateSeparator WRITE SetDateSeparator)
    Q_PROPERTY(QChar TimeSeparator READ TimeSeparator WRITE SetTimeSeparator)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(QString TimeFormat READ TimeFormat WRITE SetTimeFormat)
    PM_DEFAULT(Delimiter, 44)
    PM_DEFAULT(QuoteChar, 34)
    PM_DEFAULT(HeaderRow, 1)
    PM_STORED(DecimalSeparator, IsDecimalSeparatorStored)
    PM_STORED(DateSeparator, IsDateSeparatorStored)
    PM_STORED(TimeSeparator, IsTimeSeparatorStored)
    PM_STORED(DateFormat, IsDateFormatStored)
    PM_STORED(TimeFormat, IsTimeFormatStored)
public:
    Q_INVOKABLE TPmDataFormat() = default;
    // Owner is the dataset whose format this is (for name paths).
    explicit TPmDataFormat(TPersistent* AOwner) : FOwner(AOwner) {}

    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override { return FOwner; }

    QChar Delimiter() const { return FDelimiter; }
    // Character 0 restores ",".
    void SetDelimiter(QChar Value);
    QChar QuoteChar() const { return FQuoteChar; }
    // Character 0 restores the double quote.
    void SetQuoteChar(QChar Value);
    bool HeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    QChar DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(QChar Value) { FDecimalSeparator = Value; }
    QChar DateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(QChar Value) { FDateSeparator = Value; }
    QChar TimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(QChar Value) { FTimeSeparator = Value; }
    const QString& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& Value) { FDateFormat = Value; }
    const QString& TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString& Value) { FTimeFormat = Value; }

    // The settings in effect: the own value, else the process-wide one.
    QChar EffectiveDecimalSeparator() const;
    QChar EffectiveDateSeparator() const;
    QChar EffectiveTimeSeparator() const;
    QString EffectiveDateFormat() const;
    QString EffectiveTimeFormat() const;

    // Set while the dataset has a file name: the five locale-dependent
    // settings are then pinned to their effective values, so a data file is
    // read with the settings it was written with.
    bool FileNameStored() const { return FFileNameStored; }
    void SetFileNameStored(bool Value);

    Q_INVOKABLE bool IsDecimalSeparatorStored() const { return !FDecimalSeparator.isNull() || FFileNameStored; }
    Q_INVOKABLE bool IsDateSeparatorStored() const { return !FDateSeparator.isNull() || FFileNameStored; }
    Q_INVOKABLE bool IsTimeSeparatorStored() const { return !FTimeSeparator.isNull() || FFileNameStored; }
    Q_INVOKABLE bool IsDateFormatStored() const { return !FDateFormat.isEmpty() || FFileNameStored; }
    Q_INVOKABLE bool IsTimeFormatStored() const { return !FTimeFormat.isEmpty() || FFileNameStored; }

private:
    TPersistent* FOwner = nullptr;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FHeaderRow = true;
    QChar FDecimalSeparator;
    QChar FDateSeparator;
    QChar FTimeSeparator;
    QString FDateFormat;
    QString FTimeFormat;
    bool FFileNameStored = false;
};

// The data packet: one item per record (a record keeps the line breaks of
// its quoted values), preceded by a header of field names when HeaderRow.
// Text set or loaded into the packet splits into records by the packet's
// delimiter and quote character, so set those (InitDataFormat) first.
class TPmDataPacket : public TStringList
{
    Q_GADGET PM_OBJECT
    // Stored before the lines, which are split by them when read back.
    Q_PROPERTY(QChar Delimiter READ Delimiter WRITE SetDelimiter)
    Q_PROPERTY(QChar QuoteChar READ QuoteChar WRITE SetQuoteChar)
    Q_PROPERTY(bool HeaderRow READ HeaderRow WRITE SetHeaderRow)
    Q_PROPERTY(QChar DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
    Q_PROPERTY(QChar DateSeparator READ DateSeparator WRITE SetDateSeparator)
    Q_PROPERTY(QChar TimeSeparator READ TimeSeparator WRITE SetTimeSeparator)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(QString TimeFormat READ TimeFormat WRITE SetTimeFormat)
    PM_DEFAULT(Delimiter, 44)
    PM_DEFAULT(QuoteChar, 34)
public:
    Q_INVOKABLE TPmDataPacket() : TPmDataPacket(nullptr) {}
    // AOwner is the dataset that owns the packet; the settings start as the
    // process-wide ones.
    explicit TPmDataPacket(TComponent* AOwner);
    ~TPmDataPacket() override;

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override;
    // Lines and all settings from another packet; lines only from other lists.
    void Assign(TPersistent* Source) override;

    bool HeaderRow() const { return FHeaderRow; }
    void SetHeaderRow(bool Value) { FHeaderRow = Value; }
    QChar DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(QChar Value) { FDecimalSeparator = Value; }
    QChar DateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(QChar Value) { FDateSeparator = Value; }
    QChar TimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(QChar Value) { FTimeSeparator = Value; }
    const QString& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& Value) { FDateFormat = Value; }
    const QString& TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString& Value) { FTimeFormat = Value; }
    bool IsDateFormatStored() const { return !FDateFormat.isEmpty(); }
    bool IsTimeFormatStored() const { return !FTimeFormat.isEmpty(); }

    // Takes delimiter, quote character and header flag from DataFormat and
    // its effective separators and formats.
    virtual void InitDataFormat(const TPmDataFormat* DataFormat);
    // Remembers the process-wide decimal, date and time separators, short
    // date format and long time format.
    virtual void SaveDataFormat();
    // Makes the packet's five settings the process-wide ones.
    virtual void LoadDataFormat();
    // Puts the remembered process-wide settings back.
    virtual void RestDataFormat();

    // ---- values and lines ----
    QString QuoteValue(const QString& Value) const;
    // Takes the value at the front of Line off it.
    QString ExtractValue(QString& Line) const;
    // A record's line from its values (each quoted here).
    QString JoinValues(const QStringList& Values) const;
    // Index of the first record line: 1 with a header row, else 0.
    int FirstDataLine() const { return FHeaderRow ? 1 : 0; }

    // ---- "Storage" ----
    // Reads the length-prefixed, possibly compressed text from the stream's
    // position. A length that the bytes present cannot satisfy, a compressed
    // text that does not decompress, or text larger than MaxReadSize
    // (ReadLimit.h, 1 GiB unless a program changes it) raises
    // EPmDataStorageError and leaves the packet as it was.
    void ReadStorage(TStream* Stream);
    // Writes the text length-prefixed, compressed when Compress.
    void WriteStorage(TStream* Stream, bool Compress) const;
    // The same over byte arrays.
    void LoadFromStorage(const QByteArray& Bytes);
    QByteArray SaveToStorage(bool Compress) const;

    // ---- files ----
    // Text larger than MaxReadSize is refused before it is read (EReadError
    // naming the file), leaving the packet as it was.
    void LoadFromStream(TStream* Stream) override;
    // Writes through a temporary file renamed over the target, so a failed
    // save leaves the old file whole.
    void SaveToFile(const QString& FileName) const override;

    // ---- zip archives ----
    // The archive exists and holds an entry of that name (case-insensitive).
    virtual bool FileExistsInZipFile(const QString& ZipFileName, const QString& FileName) const;
    // Reads the newest entry of that name (case-insensitive) into the packet;
    // leaves the packet unchanged when the archive or entry does not exist.
    virtual void LoadFromZipFile(const QString& ZipFileName, const QString& FileName);
    // Adds the text as a new Deflate entry, creating the archive when needed;
    // older entries of the same name remain.
    virtual void SaveToZipFile(const QString& ZipFileName, const QString& FileName) const;

    // With the component, the packet is stored as its lines ("Strings") or,
    // when the owning dataset's DataStorage says so, as the "Storage" bytes.
    void DefineProperties(TFiler* Filer) override;

protected:
    // Splits at line breaks outside quoted values (see PmPacketText.h).
    void SetTextStr(const QString& Value) override;

private:
    TComponent* FOwner = nullptr;
    TPmDataFormat* FSavedFormat = nullptr;
    bool FHeaderRow = true;
    QChar FDecimalSeparator;
    QChar FDateSeparator;
    QChar FTimeSeparator;
    QString FDateFormat;
    QString FTimeFormat;
};

// Renaming for copies between datasets: lines "OwnName=OtherName".
class TPmDataAssign : public TStringList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TPmDataAssign() = default;
    explicit TPmDataAssign(TComponent* AOwner) : FOwner(AOwner) {}

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override;
    // The other dataset's name for an own field: the right-hand side of the
    // line naming it (case-insensitive), else FieldName itself.
    QString AssignedName(const QString& FieldName) const;

private:
    TComponent* FOwner = nullptr;
};

// Scope that switches the process-wide format settings to a packet's and
// relaxes the null conversion rule (null converts to an empty value), and
// puts both back when it ends, also on an exception.
class TPmDataFormatScope
{
public:
    explicit TPmDataFormatScope(TPmDataPacket* Packet, bool RelaxNullRule = true);
    ~TPmDataFormatScope();
    TPmDataFormatScope(const TPmDataFormatScope&) = delete;
    TPmDataFormatScope& operator=(const TPmDataFormatScope&) = delete;

private:
    TPmDataPacket* FPacket;
    bool FSavedNullStrictConvert;
};

}  // namespace PmData
