// Support of the object-dataset fixtures.

#include "PmListFixtures.h"

#include <QHash>
#include <algorithm>

// The function-local hash creates a zero entry the first time a class name is looked up. The
// reference it returns lets constructors add one and destructors subtract one.
int& TPvLiveCount::Of(const char* Class)
{
    static QHash<QByteArray, int> counts;
    return counts[QByteArray(Class)];
}

// Registers TPvGraphic through callbacks that read and write its Data bytes. Empty bytes count as
// an empty graphic.
void RegisterPvGraphic()
{
    PmProp::TGraphicAccess access;
    access.GraphicClass = ClassOf<TPvGraphic>();
    access.IsEmpty = [](const TObject* Graphic) { return static_cast<const TPvGraphic*>(Graphic)->Data.isEmpty(); };
    access.SaveToBytes = [](const TObject* Graphic) { return static_cast<const TPvGraphic*>(Graphic)->Data; };
    access.LoadFromBytes = [](TObject* Graphic, const QByteArray& Bytes) {
        static_cast<TPvGraphic*>(Graphic)->Data = Bytes;
    };
    PmProp::RegisterGraphicClass(access);
}

// Detaching in the destructor keeps a freed control out of its parent's list.
TPvControl::~TPvControl()
{
    SetParent(nullptr);
}

TComponent* TPvControl::Parent() const
{
    return FParent;
}

// The control is erased from the old parent's list and then appended to the new one. Re-setting
// the same parent moves the control to the end.
void TPvControl::SetParent(TPvWinControl* Value)
{
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = Value;
    if (FParent)
        FParent->FControls.push_back(this);
}

// Each SetParent call erases the last child, so the loop ends once every child is detached.
TPvWinControl::~TPvWinControl()
{
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

TPvControlClasses::TPvControlClasses()
{
    TControlClasses classes;
    classes.Control = ClassOf<TPvControl>();
    classes.WinControl = ClassOf<TPvWinControl>();
    classes.Form = ClassOf<TPvForm>();
    classes.Screen = ClassOf<TPvScreen>();
    FPrevious = RegisterControlClasses(classes);
}

TPvControlClasses::~TPvControlClasses()
{
    RegisterControlClasses(FPrevious);
}
