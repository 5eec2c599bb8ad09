#pragma once
// Unit PmFields: blob values of the virtual datasets as byte streams, and
// blob fields that recognise the picture format of their value.
//
// A virtual dataset keeps a memo as text, a wide memo as wide text and any
// other blob as a byte array in the record buffer's value slot.
// TPmBlobStream shows such a value as bytes (a memo as its UTF-8 bytes, a
// wide memo as its UTF-16 bytes) and, when it was written, stores the bytes
// back into the slot when it is freed.

#include "platform/db/FieldTypes.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QImage>

namespace PmData {
class TPmCustomData;
}

namespace PmFields {

class TPmBlobStream : public TMemoryStream
{
    Q_GADGET PM_OBJECT
public:
    // Field's dataset must be a PmData::TPmCustomData (EInvalidCast
    // otherwise). Writing modes need an editable field ("Field '%s' cannot be
    // modified") and a dataset in dsEdit or dsInsert ("Dataset not in edit or
    // insert mode"); bmWrite starts empty, the other modes with the value.
    TPmBlobStream(TBlobField* Field, TBlobStreamMode Mode);
    // A written stream stores its bytes as the field's value (an empty
    // stream stores null), marks the field modified and tells the field's
    // controls; a failure there is reported, not raised.
    ~TPmBlobStream() override;

    Int64 Write(const void* Buffer, Int64 Count) override;
    void SetSize(Int64 NewSize) override;
    // Empties the stream.
    void Truncate();
    bool Modified() const { return FModified; }

    // The bytes a blob value shows as a stream, and the value bytes store as.
    static QByteArray ValueToBytes(const Variant& Value, TFieldType BlobType);
    static Variant BytesToValue(const QByteArray& Bytes, TFieldType BlobType);

private:
    TBlobField* FField;
    PmData::TPmCustomData* FDataSet;
    bool FModified = false;
    Variant FFieldData;
};

// The picture formats a blob value is recognised as, by its first bytes.
enum TPmGraphicFormat { gfNone, gfBitmap, gfIcon, gfGIF, gfPNG, gfMetafile, gfJPEG };

// The picture format of Bytes (after an optional 8-byte graphic header:
// 16-bit count 1, 16-bit type 256, 32-bit size); gfNone for 8 bytes or fewer.
TPmGraphicFormat GraphicFormatOf(const QByteArray& Bytes);
// Bytes without a leading graphic header.
QByteArray SkipGraphicHeader(const QByteArray& Bytes);

class TPmBlobField : public TBlobField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmBlobField(TComponent* AOwner);

    // The format of the picture the value holds (gfNone when it holds none
    // that is known).
    TPmGraphicFormat GraphicClass() const;
    // The picture's bytes, any graphic header skipped (empty without a value).
    QByteArray GraphicData() const;
    // Decodes the picture into Image; false when the value holds no picture
    // of a known format or it does not decode.
    bool LoadToImage(QImage& Image) const;
    // Stores Image through a write stream of the field, in Format ("PNG",
    // "BMP", "JPG" ...).
    void SaveImage(const QImage& Image, const char* Format = "PNG");
};

class TPmGraphicField : public TPmBlobField
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmGraphicField(TComponent* AOwner);
};

}  // namespace PmFields
