/*
 * Registers with PmProp how to test, save and load TGraphic objects, so graphic properties travel
 * as bytes: saving writes the graphic into an in-memory stream and returns its bytes, and loading
 * reads such bytes back or clears the graphic.
 */
#include "pack/data/PmGraphicProperties.h"

#include "pack/data/PmProp.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"

void RegisterGraphicProperties()
{
    PmProp::TGraphicAccess access;
    // Each lambda below casts its object to TGraphic, so they suit only objects of this class.
    access.GraphicClass = ClassOf<TGraphic>();
    access.IsEmpty = [](const TObject* Graphic) { return static_cast<const TGraphic*>(Graphic)->Empty(); };
    access.SaveToBytes = [](const TObject* Graphic) {
        TBytesStream stream;
        const_cast<TGraphic*>(static_cast<const TGraphic*>(Graphic))->SaveToStream(&stream);
        return stream.Bytes();
    };
    // Empty bytes clear the graphic; bytes that hold no image raise
    // EInvalidGraphic and leave it empty.
    access.LoadFromBytes = [](TObject* Graphic, const QByteArray& Bytes) {
        auto* graphic = static_cast<TGraphic*>(Graphic);
        if (Bytes.isEmpty()) {
            graphic->Assign(nullptr);
            return;
        }
        TBytesStream stream(Bytes);
        graphic->LoadFromStream(&stream);
    };
    PmProp::RegisterGraphicClass(access);
}
