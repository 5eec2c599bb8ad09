// Program-wide look switches and the look functions of the styled controls.
//
// This platform draws through Qt: QStyle is its theme engine and QLocale its
// locale service, so it counts as the 6.0 generation with themes enabled. It
// has no 6.2 generation services and no registry build number, so the
// "newest platform" rules never apply.

#include "pack/look/PkGraph.h"
#include "platform/ui/Controls.h"

#include <QMetaProperty>

namespace PkGraph {

namespace {
bool GradientsOn = true;
bool ThemesOn = true;
}  // namespace

bool GradientsAllowed() { return GradientsOn; }
void SetGradientsAllowed(bool Value) { GradientsOn = Value; }
bool ThemesEnabled() { return ThemesOn; }
void SetThemesEnabled(bool Value) { ThemesOn = Value; }

bool IsPlatform60() { return true; }
bool IsPlatform62() { return false; }
bool IsNewestPlatform() { return false; }

bool ThemeControl(const TControl* Control)
{
    return ThemesOn;
}

bool IsTransparent(const TObject* Object)
{
    if (!Object)
        return false;
    if (const auto* control = dynamic_cast<const TControl*>(Object); control && ThemeControl(control))
        return false;
    const QMetaObject* meta = Object->ClassType();
    auto boolProperty = [&](const char* Name, bool& Value) {
        const int index = meta->indexOfProperty(Name);
        if (index < 0 || meta->property(index).metaType() != QMetaType::fromType<bool>())
            return false;
        Value = meta->property(index).readOnGadget(Object).toBool();
        return true;
    };
    bool value = false;
    if (boolProperty("Transparent", value))
        return value;
    if (meta->indexOfProperty("Gradient") >= 0 && boolProperty("ParentBackground", value))
        return value;
    return false;
}

}  // namespace PkGraph
