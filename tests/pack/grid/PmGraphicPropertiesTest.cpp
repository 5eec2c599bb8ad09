// Graphic properties become graphic fields once RegisterGraphicProperties ran.
//
// The glue is in pack/data, but its test runs here, among programs that link
// the control framework anyway: the data pack's own tests run over stand-in
// control classes, and linking the framework's graphics brings in its screen,
// which registers the real control classes at start-up.

#include "pack/data/PmGraphicProperties.h"
#include "pack/data/PmProp.h"
#include "platform/ui/Graphics.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TPhotoItem : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(TBitmap* Photo READ Photo)
public:
    Q_INVOKABLE TPhotoItem() = default;
    ~TPhotoItem() override { delete FPhoto; }
    TBitmap* Photo() const { return FPhoto; }
    TBitmap* FPhoto = new TBitmap;
};

}  // namespace

TEST(PmGraphicProperties, ReadAndWriteTheirImageAsBytes)
{
    RegisterGraphicProperties();
    EXPECT_EQ(PmProp::PropertyFieldType(ClassOf<TPhotoItem>(), GetPropInfo(ClassOf<TPhotoItem>(), "Photo"), true),
              ftGraphic);
    TPhotoItem item;
    Variant value;
    PmProp::GetPropertyValue(value, &item, QStringLiteral("Photo"));
    EXPECT_TRUE(value.IsNull());  // an empty picture

    item.Photo()->SetSize(3, 2);
    PmProp::GetPropertyValue(value, &item, QStringLiteral("Photo"));
    const QByteArray bytes = value.AsBytes();
    ASSERT_TRUE(bytes.startsWith("BM"));
    TPhotoItem copy;
    PmProp::SetPropertyValue(&copy, QStringLiteral("Photo"), value);
    EXPECT_EQ(copy.Photo()->Width(), 3);
    EXPECT_THROW(PmProp::SetPropertyValue(&copy, QStringLiteral("Photo"), Variant(QByteArray("BMnot an image"))),
                 EInvalidGraphic);
    EXPECT_TRUE(copy.Photo()->Empty());
}

#include "PmGraphicPropertiesTest.moc"
