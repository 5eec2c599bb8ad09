/*
 * Exposes the blob values of a virtual dataset as in-memory byte streams and recognises picture
 * formats in blob bytes. TPmBlobStream copies the field's value from the active record buffer when
 * it is built, except in bmWrite, which starts empty. Writes collect in the stream's memory, and
 * its destructor converts the bytes back into a value and stores them through the dataset's
 * SetFieldData. TPmBlobField inspects the value's bytes to find and decode a picture, and
 * SaveImage writes an encoded image through a bmWrite stream from the dataset's CreateBlobStream.
 * A write reaches the field only once that stream is destroyed.
 */
#include "pack/data/PmFields.h"

#include "pack/data/PmData.h"
#include "platform/db/DbConsts.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <memory>

namespace PmFields {

namespace {

// Whether the dataset's current state has a record buffer to read or write.
bool HasActiveBuffer(const TDataSet* DataSet)
{
    // Browse states on an empty dataset have no record. dsSetKey is not listed, so a stream opened
    // in that state stays empty.
    switch (DataSet->State()) {
    case dsBrowse:
    case dsBlockRead:
        return !DataSet->IsEmpty();
    case dsEdit:
    case dsInsert:
    case dsNewValue:
    case dsCalcFields:
    case dsInternalCalc:
    case dsFilter:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- TPmBlobStream ----

TPmBlobStream::TPmBlobStream(TBlobField* Field, TBlobStreamMode Mode)
    : FField(Field), FDataSet(As<PmData::TPmCustomData>(Field->DataSet())), FFieldData(Null())
{
    // As yields null for any other dataset class, which raises an invalid cast.
    if (!FDataSet)
        RaiseInvalidCast();
    // Without a buffer the stream stays empty and unmodified, even in a write mode, so its
    // destructor stores nothing.
    if (!HasActiveBuffer(FDataSet))
        return;
    if (Mode == bmWrite || Mode == bmReadWrite) {
        if (FField->ReadOnly())
            DatabaseErrorFmt(DbConsts::SFieldReadOnly, FField->DisplayName());
        if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)
            DatabaseError(QString::fromUtf8(DbConsts::SNotEditing));
    }
    // Truncate marks the stream as modified, so a bmWrite stream stores its bytes, or null if none
    // were written, even when nothing is written to it.
    if (Mode == bmWrite) {
        Truncate();
        return;
    }
    Variant Value;
    if (FField->GetData(&Value)) {
        FFieldData = Value;
        FData = ValueToBytes(Value, FField->DataType());
    }
}

TPmBlobStream::~TPmBlobStream()
{
    if (!FModified)
        return;
    // The store is wrapped because an exception must not escape a destructor; the dataset handles
    // it instead.
    try {
        const Variant Value = BytesToValue(FData, FField->DataType());
        FDataSet->SetFieldData(FField, Value.IsNull() ? nullptr : &Value);
        FField->SetModified(true);
        static_cast<TDataSet*>(FDataSet)->DataEvent(deFieldChange, reinterpret_cast<intptr_t>(FField));
    } catch (...) {
        FDataSet->InternalHandleException();
    }
}

Int64 TPmBlobStream::Write(const void* Buffer, Int64 Count)
{
    // Every piece lands in the one growing byte array: a later write never
    // goes back to the value the stream started from.
    const Int64 Written = TMemoryStream::Write(Buffer, Count);
    FModified = true;
    return Written;
}

void TPmBlobStream::SetSize(Int64 NewSize)
{
    TMemoryStream::SetSize(NewSize);
    FModified = true;
}

void TPmBlobStream::Truncate()
{
    Clear();
    FModified = true;
}

// A wide memo gives its UTF-16 code units as raw bytes in host order: "ab" becomes 4 bytes. A
// plain memo gives UTF-8, and other values give AsBytes.
QByteArray TPmBlobStream::ValueToBytes(const Variant& Value, TFieldType BlobType)
{
    if (Value.IsNull() || Value.IsEmpty())
        return QByteArray();
    if (Value.IsString()) {
        const QString Text = Value.AsString();
        if (BlobType == ftWideMemo)
            return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
        return Text.toUtf8();
    }
    return Value.AsBytes();
}

// No bytes give null, so an emptied blob is stored as null rather than as an empty text.
Variant TPmBlobStream::BytesToValue(const QByteArray& Bytes, TFieldType BlobType)
{
    if (Bytes.isEmpty())
        return Null();
    switch (BlobType) {
    case ftMemo:
        return QString::fromUtf8(Bytes);
    case ftWideMemo:
        // Exactly the characters the stream holds; an odd last byte cannot
        // form one and is dropped.
        return Variant::FromString(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2),
            varOleStr);
    default:
        return Bytes;
    }
}

// ---- picture formats ----

namespace {

// A header needs more than 8 bytes, and its first two 16-bit little-endian words must equal 1 and
// 256.
bool HasGraphicHeader(const QByteArray& Bytes)
{
    if (Bytes.size() <= 8)
        return false;
    const auto* Data = reinterpret_cast<const uchar*>(Bytes.constData());
    return qFromLittleEndian<quint16>(Data) == 1 && qFromLittleEndian<quint16>(Data + 2) == 256;
}

const char* ImageFormatName(TPmGraphicFormat Format)
{
    switch (Format) {
    case gfBitmap: return "BMP";
    case gfIcon: return "ICO";
    case gfGIF: return "GIF";
    case gfPNG: return "PNG";
    case gfJPEG: return "JPG";
    default: return nullptr;
    }
}

}  // namespace

QByteArray SkipGraphicHeader(const QByteArray& Bytes)
{
    return HasGraphicHeader(Bytes) ? Bytes.mid(8) : Bytes;
}

// With a header, the signature is read from bytes 8 to 15, which needs more than 16 bytes in all.
// For example, a 20-byte value with a header is judged by its bytes 8 to 15.
TPmGraphicFormat GraphicFormatOf(const QByteArray& Bytes)
{
    if (Bytes.size() <= 8)
        return gfNone;
    QByteArray Signature = Bytes.left(8);
    if (HasGraphicHeader(Bytes)) {
        if (Bytes.size() <= 16)
            return gfNone;
        Signature = Bytes.mid(8, 8);
    }
    if (Signature.startsWith("BM"))
        return gfBitmap;
    if (Signature.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return gfIcon;
    if (Signature.startsWith("GIF8"))
        return gfGIF;
    if (Signature.startsWith("\x89PNG"))
        return gfPNG;
    if (Signature.startsWith("\xD7\xCD\xC6\x9A"))
        return gfMetafile;
    // Every JPEG starts with the start-of-image marker and a marker prefix;
    // the next byte varies with the writer (E0 JFIF, E1 Exif, DB, EE ...).
    if (Signature.startsWith("\xFF\xD8\xFF"))
        return gfJPEG;
    return gfNone;
}

// ---- TPmBlobField ----

TPmBlobField::TPmBlobField(TComponent* AOwner) : TBlobField(AOwner)
{
}

TPmGraphicFormat TPmBlobField::GraphicClass() const
{
    return GraphicFormatOf(GetAsBytes());
}

QByteArray TPmBlobField::GraphicData() const
{
    return SkipGraphicHeader(GetAsBytes());
}

// gfMetafile and gfNone have no reader format name, so such values return false without any decode
// being attempted.
bool TPmBlobField::LoadToImage(QImage& Image) const
{
    const QByteArray Bytes = GetAsBytes();
    const char* Format = ImageFormatName(GraphicFormatOf(Bytes));
    if (!Format)
        return false;
    QByteArray Data = SkipGraphicHeader(Bytes);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, Format);
    QImage Loaded = Reader.read();
    if (Loaded.isNull())
        return false;
    Image = Loaded;
    return true;
}

// The image is encoded into memory first, so a failed encoding throws before the write stream
// empties the field.
void TPmBlobField::SaveImage(const QImage& Image, const char* Format)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, Format);
    if (!Writer.write(Image))
        throw EWriteError(QStringLiteral("Cannot store the picture: %1").arg(Writer.errorString()));
    // The unique_ptr destroys the stream when the method returns, and that destruction stores the
    // bytes into the field.
    std::unique_ptr<TStream> Stream(DataSet()->CreateBlobStream(this, bmWrite));
    if (!Stream)
        throw EStreamError(QStringLiteral("Field '%1' has no blob stream").arg(DisplayName()));
    Stream->WriteBytes(Data);
}

// ---- TPmGraphicField ----

TPmGraphicField::TPmGraphicField(TComponent* AOwner) : TPmBlobField(AOwner)
{
    // The graphic type is set in the constructor, so the field is created as ftGraphic.
    SetDataType(ftGraphic);
}

}  // namespace PmFields

// The dataset's blob streams are this unit's.
TStream* PmData::TPmCustomData::CreateBlobStream(TField* Field, TBlobStreamMode Mode)
{
    // The caller owns the returned stream; deleting it stores any bytes that were written.
    if (!Is<TBlobField>(Field))
        RaiseInvalidCast();
    return new PmFields::TPmBlobStream(static_cast<TBlobField*>(Field), Mode);
}
