#pragma once
// What code outside the control framework may ask of controls and forms
// without depending on the framework itself: the child controls of a windowed
// control, the windowed control a control sits in, and the open forms of the
// screen. The data providers that show controls and forms as records use
// these interfaces; the control framework implements them (a windowed
// control is an IControlContainer, every control an IControlParent, the
// screen an IFormContainer) and registers its class references once, so that
// class-typed properties and containers can be recognised by class.
//
// Implementations may narrow the return types (TControl*, TWinControl*,
// TForm* are components, so covariant overrides are allowed).

#include "platform/rtl/Object.h"

class TComponent;

// The child controls of a windowed control, in z-order.
class IControlContainer
{
public:
    virtual ~IControlContainer() = default;
    virtual int ControlCount() const = 0;
    virtual TComponent* Controls(int Index) const = 0;
};

// The windowed control a control sits in; nullptr when it has none.
class IControlParent
{
public:
    virtual ~IControlParent() = default;
    virtual TComponent* Parent() const = 0;
};

// The open forms of the screen, in the screen's order.
class IFormContainer
{
public:
    virtual ~IFormContainer() = default;
    virtual int FormCount() const = 0;
    virtual TComponent* Forms(int Index) const = 0;
};

// The class references of the control framework; nullptr until registered.
struct TControlClasses
{
    TClass Control = nullptr;     // TControl
    TClass WinControl = nullptr;  // TWinControl
    TClass Form = nullptr;        // TForm
    TClass Screen = nullptr;      // TScreen
};

namespace ControlContainerDetail {
inline TControlClasses& Classes()
{
    static TControlClasses classes;
    return classes;
}
}  // namespace ControlContainerDetail

inline const TControlClasses& ControlClasses()
{
    return ControlContainerDetail::Classes();
}

// Called by the control framework when it starts; returns the previous
// registration (so a test that registers stand-ins can restore it).
inline TControlClasses RegisterControlClasses(const TControlClasses& Classes)
{
    TControlClasses previous = ControlContainerDetail::Classes();
    ControlContainerDetail::Classes() = Classes;
    return previous;
}
