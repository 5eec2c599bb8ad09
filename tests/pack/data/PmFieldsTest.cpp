// Blob streams over the values of a virtual dataset, and the picture formats
// the blob fields recognise.

#include "pack/data/PmCustData.h"
#include "pack/data/PmDataEvents.h"
#include "pack/data/PmFields.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "tests/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using namespace PmFields;
using PmData::TPmData;

namespace {

// One record with a memo, a wide memo, a blob and a picture.
class BlobData : public ::testing::Test
{
protected:
    // The fields are created directly rather than from field definitions. A single record is
    // served from Values, keyed by field name, and Stores counts the writes back.
    void SetUp() override
    {
        Data = std::make_unique<TPmData>();
        auto AddField = [&](TField* Field, const QString& Name) {
            // Sets the field's name and attaches it to the dataset.
            Field->SetFieldName(Name);
            Field->SetDataSet(Data.get());
        };
        AddField(new TMemoField(Data.get()), "Memo");
        AddField(new TWideMemoField(Data.get()), "Wide");
        AddField(new TPmBlobField(Data.get()), "Blob");
        Picture = new TPmGraphicField(Data.get());
        AddField(Picture, "Picture");
        Data->OnCountRecords = [](TDataSet*, int& Count) { Count = 1; };
        Data->OnGetFieldData = [this](TDataSet*, int, TField* Field, Variant& Value) {
            Value = Values[Field->FieldName()];
        };
        Data->OnSetFieldData = [this](TDataSet*, int, TField* Field, const Variant& Value) {
            Values[Field->FieldName()] = Value;
            ++Stores;
        };
        Values["Memo"] = "memo text";
        // The wide memo holds an OLE string variant, while the blob holds three raw bytes.
        Values["Wide"] = Variant::FromString("wide", varOleStr);
        Values["Blob"] = QByteArray("\x01\x02\x03", 3);
        Values["Picture"] = Null();
        Data->Open();
    }

    TBlobField* Blob(const QString& Name) { return static_cast<TBlobField*>(Data->FieldByName(Name)); }

    std::unique_ptr<TPmData> Data;
    TPmGraphicField* Picture = nullptr;
    QMap<QString, Variant> Values;
    int Stores = 0;
};

// Encodes a 3×2 red image as PNG in memory.
QByteArray PngBytes()
{
    QImage Image(3, 2, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// Builds an 8-byte header: little-endian 16-bit values 1 and 256, then the payload length as a
// little-endian 32-bit value.
QByteArray GraphicHeader(int Size)
{
    QByteArray Header(8, '\0');
    qToLittleEndian<quint16>(1, Header.data());
    qToLittleEndian<quint16>(256, Header.data() + 2);
    qToLittleEndian<quint32>(quint32(Size), Header.data() + 4);
    return Header;
}

}  // namespace

TEST_F(BlobData, WritingNeedsAnEditableRecord)
{
    try {
        // The record is only browsed, so opening a write stream throws.
        TPmBlobStream Stream(Blob("Memo"), bmWrite);
        FAIL() << "a write stream opened on a browsed record";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Dataset not in edit or insert mode");
    }
    Data->Edit();
    // In edit mode a read-only field still refuses a read-write stream.
    Blob("Memo")->SetReadOnly(true);
    try {
        TPmBlobStream Stream(Blob("Memo"), bmReadWrite);
        FAIL() << "a write stream opened on a read-only field";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'Memo' cannot be modified");
    }
    // Reading is always allowed.
    TPmBlobStream Stream(Blob("Memo"), bmRead);
    EXPECT_EQ(Stream.ReadBytes(), QByteArray("memo text"));
}

TEST_F(BlobData, OnlyADatasetOfThePackCanStream)
{
    class TList : public PmCustData::TPmCustomData
    {
    public:
        TList() { FieldDefs()->Add("Memo", ftMemo); }
    };
    TList List;
    List.Open();
    // A TPmCustomData descendant that is not a TPmData is refused with EInvalidCast.
    EXPECT_THROW(TPmBlobStream(static_cast<TBlobField*>(List.FieldByName("Memo")), bmRead), EInvalidCast);
}

TEST_F(BlobData, WrittenStreamsStoreTheirBytes)
{
    Data->Edit();
    {
        // The bytes reach the field when the stream is destroyed at the end of this scope.
        TPmBlobStream Stream(Blob("Memo"), bmWrite);
        Stream.WriteBytes("abc");
    }
    EXPECT_EQ(Blob("Memo")->AsString(), "abc");
    {
        TPmBlobStream Stream(Blob("Wide"), bmWrite);
        const QString Text = "aé漢";
        // Three characters take six bytes of UTF-16, and they read back as a three-character
        // string.
        Stream.WriteBuffer(Text.utf16(), Text.size() * 2);
    }
    EXPECT_EQ(Blob("Wide")->AsString(), "aé漢");
    EXPECT_EQ(Blob("Wide")->AsString().size(), 3);
    EXPECT_TRUE(Blob("Wide")->Modified());
    {
        // A write stream closed without writing anything leaves the field null.
        TPmBlobStream Stream(Blob("Blob"), bmWrite);  // written empty: null
    }
    EXPECT_TRUE(Blob("Blob")->IsNull());
    // Post hands the edited values to OnSetFieldData.
    Data->Post();
    EXPECT_EQ(Values["Memo"].AsString(), "abc");
    EXPECT_TRUE(Values["Blob"].IsNull());
}

TEST_F(BlobData, AStreamWrittenInPiecesKeepsEveryPiece)
{
    Data->Edit();
    QByteArray Expected;
    {
        TPmBlobStream Stream(Blob("Blob"), bmWrite);
        // Sizes run from 1 to 38,884 bytes, 777,700 bytes in total.
        for (int Piece = 0; Piece < 40; ++Piece) {
            // Pieces of growing size force the storage to grow many times.
            const QByteArray Bytes(Piece * 997 + 1, char('A' + Piece % 26));
            Stream.WriteBytes(Bytes);
            Expected += Bytes;
        }
    }
    EXPECT_EQ(Blob("Blob")->AsBytes(), Expected);

    // Appending through a read-write stream keeps what was there.
    {
        TPmBlobStream Stream(Blob("Memo"), bmReadWrite);
        // Seeking to the end before writing appends to the existing text instead of overwriting
        // it.
        Stream.Seek(0, soEnd);
        Stream.WriteBytes(", more");
        Stream.WriteBytes(" and more");
    }
    EXPECT_EQ(Blob("Memo")->AsString(), "memo text, more and more");
}

TEST_F(BlobData, AStreamOnlyReadLeavesTheRecord)
{
    {
        TPmBlobStream Stream(Blob("Blob"), bmRead);
        EXPECT_EQ(Stream.Size(), 3);
        EXPECT_EQ(Stream.ReadBytes(), QByteArray("\x01\x02\x03", 3));
    }
    Data->Edit();
    {
        TPmBlobStream Stream(Blob("Wide"), bmReadWrite);
        EXPECT_EQ(Stream.Size(), 8);  // four UTF-16 characters
    }
    // Opening a read-write stream without writing does not mark the record modified, so Post
    // stores nothing.
    EXPECT_FALSE(Data->Modified());
    Data->Post();
    EXPECT_EQ(Stores, 0);
}

TEST_F(BlobData, TheDatasetHandsOutBlobStreams)
{
    Data->Edit();
    {
        // The dataset returns a TPmBlobStream. The unique_ptr destroys it at the end of the scope,
        // which stores the text.
        std::unique_ptr<TStream> Stream(Data->CreateBlobStream(Blob("Memo"), bmWrite));
        ASSERT_TRUE(dynamic_cast<TPmBlobStream*>(Stream.get()));
        Stream->WriteBytes("through the dataset");
    }
    EXPECT_EQ(Blob("Memo")->AsString(), "through the dataset");
    // A null field is refused with EInvalidCast.
    EXPECT_THROW(Data->CreateBlobStream(nullptr, bmRead), EInvalidCast);

    QImage Image(4, 4, QImage::Format_ARGB32);
    Image.fill(Qt::blue);
    // SaveImage writes the image into the field as PNG. After Post, the stored bytes are
    // recognised as PNG.
    Picture->SaveImage(Image, "PNG");
    Data->Post();
    EXPECT_EQ(Picture->GraphicClass(), gfPNG);
    QImage Loaded;
    ASSERT_TRUE(Picture->LoadToImage(Loaded));
    EXPECT_EQ(QColor(Loaded.pixel(2, 2)), QColor(Qt::blue));
}

TEST(PmFields, RecognisesPictureFormats)
{
    struct Case { QByteArray Bytes; TPmGraphicFormat Format; };
    // Sixteen bytes of padding keep each signature case above the minimum length.
    const QByteArray Pad(16, 'x');
    const Case Cases[] = {
        {"BM" + Pad, gfBitmap},
        {QByteArray("\x00\x00\x01\x00", 4) + Pad, gfIcon},
        {"GIF89a" + Pad, gfGIF},
        {"\x89PNG\r\n\x1a\n" + Pad, gfPNG},
        {"\xD7\xCD\xC6\x9A" + Pad, gfMetafile},
        {"\xFF\xD8\xFF\xE0" + Pad, gfJPEG},
        {"\xFF\xD8\xFF\xE1" + Pad, gfJPEG},
        {"\xFF\xD8\xFF\xDB" + Pad, gfJPEG},   // a JPEG without JFIF or Exif segment
        {"\xFF\xD8\xFF\xEE" + Pad, gfJPEG},
        {"plain text, no picture", gfNone},
        {"BM", gfNone},                       // eight bytes or fewer
        {GraphicHeader(24) + "\x89PNG\r\n\x1a\n" + Pad, gfPNG},
        {GraphicHeader(4) + "BMxx", gfNone},  // a header with no room for a signature
    };
    for (const Case& C : Cases)
        EXPECT_EQ(GraphicFormatOf(C.Bytes), C.Format) << C.Bytes.toHex().toStdString();
    // The 8-byte header is stripped. Bytes that do not start with it come back unchanged.
    EXPECT_EQ(SkipGraphicHeader(GraphicHeader(3) + "abcdefgh"), QByteArray("abcdefgh"));
    EXPECT_EQ(SkipGraphicHeader("abcdefghij"), QByteArray("abcdefghij"));
}

TEST_F(BlobData, GraphicFieldsLoadPicturesBehindAHeader)
{
    EXPECT_EQ(Picture->DataType(), ftGraphic);
    EXPECT_EQ(Picture->GraphicClass(), gfNone);
    QImage Image;
    // A null picture has no format and loads no image.
    EXPECT_FALSE(Picture->LoadToImage(Image));

    const QByteArray Png = PngBytes();
    Values["Picture"] = GraphicHeader(Png.size()) + Png;
    // Refresh re-reads the record from OnGetFieldData. GraphicData then returns the PNG with the
    // header stripped.
    Data->Refresh();
    EXPECT_EQ(Picture->GraphicClass(), gfPNG);
    EXPECT_EQ(Picture->GraphicData(), Png);
    ASSERT_TRUE(Picture->LoadToImage(Image));
    EXPECT_EQ(Image.size(), QSize(3, 2));
    EXPECT_EQ(QColor(Image.pixel(1, 1)), QColor(Qt::red));
}
