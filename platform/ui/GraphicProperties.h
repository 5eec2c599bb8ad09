#pragma once
// Makes graphic-typed published properties (TGraphic and its descendants)
// map to graphic fields: property discovery saves a graphic to bytes and
// loads it back through the functions registered here.
//
// Header-only on purpose: the control framework does not link the data
// library, so whoever uses both (the grid, the demo, a program with graphic
// properties) calls RegisterGraphicProperties() once at start-up.

#include "pack/data/PmProp.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"

inline void RegisterGraphicProperties()
{
    PmProp::TGraphicAccess access;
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
