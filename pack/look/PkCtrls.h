#pragma once
// Unit PkCtrls: styled push button, label, check box, radio button, group box
// and panel.
//
// The same idea runs through all of them: a control that paints a face or a
// background owns a TPkGradient and paints with it (buttons a face with hot
// and pressed looks, containers a background); a button chooses between
// three drawing styles (the platform theme, the gradient, or classic
// frames); small controls are see-through, so the container's gradient shows
// behind their text.
//
// On this platform there is no custom visual style, so the custom-style looks
// and the style hooks that serve them are never needed; child widgets without
// a background of their own are composed over their parent's painting by the
// window system, so containers need not repaint them by hand.

#include "pack/look/PkGraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace PkCtrls {
Q_NAMESPACE

using namespace PkGraph;

enum TPkCheckBoxAction { caNone, caDisable, caEnable };
Q_ENUM_NS(TPkCheckBoxAction)

// ---- drawing styles ----

// bdsThemed with ApplyTheme, else bdsGradient while the gradient is Active,
// else bdsClassic.
TButtonDrawingStyle DrawingStyleOf(bool ApplyTheme, const TPkGradient* Gradient);

// Writing a style other than the one read sets ApplyTheme (themed only) and
// the gradient's Active (anything but classic). T has ApplyTheme, Gradient.
template <class T>
void SetDrawingStyleOf(T* Control, TButtonDrawingStyle Value)
{
    if (Value == DrawingStyleOf(Control->ApplyTheme(), Control->Gradient()))
        return;
    Control->SetApplyTheme(Value == bdsThemed);
    Control->Gradient()->SetActive(Value != bdsClassic);
}

// Paints a wrapped Qt widget in its control's place: the widget's own paint
// event is replaced by Paint, which returns false to let the widget paint
// after all. Exceptions go to the application.
class TPkPaintHook : public QObject
{
public:
    using TPaint = std::function<bool(QPainter* Painter)>;
    TPkPaintHook(QWidget* Widget, TPaint Paint);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TPaint FPaint;
};

// Paints through a canvas on an image of the given size, then draws the image
// at the painter's origin: the gradient painters may then read back what is
// already drawn (a window's pixels cannot be read while it paints).
void PaintBuffered(QPainter* Painter, int Width, int Height, const std::function<void(TCanvas* Canvas)>& Paint);

// ---- push button ----

class TPkButton : public TButton
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ApplyTheme READ ApplyTheme WRITE SetApplyTheme)
    Q_PROPERTY(PkGraph::TButtonDrawingStyle DrawingStyle READ DrawingStyle WRITE SetDrawingStyle STORED false)
    Q_PROPERTY(bool Fine READ Fine WRITE SetFine)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(PkGraph::TPkGradient* Gradient READ Gradient WRITE SetGradient)
public:
    Q_INVOKABLE explicit TPkButton(TComponent* AOwner = nullptr);
    ~TPkButton() override;

    // Let the platform theme paint the button (when the theme applies).
    bool ApplyTheme() const { return FApplyTheme; }
    void SetApplyTheme(bool Value);
    TButtonDrawingStyle DrawingStyle() const { return DrawingStyleOf(FApplyTheme, FGradient.get()); }
    void SetDrawingStyle(TButtonDrawingStyle Value) { SetDrawingStyleOf(this, Value); }
    // Thinner bevels and frames.
    bool Fine() const { return FFine; }
    void SetFine(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TPkGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPkGradient* Value) { FGradient->Assign(Value); }

    // The button paints itself rather than leaving it to the theme.
    bool OwnerDrawn() const { return FOwnerDrawn; }
    // The mouse is over the button.
    bool Hot() const { return FHot; }

protected:
    void CreateWnd() override;
    void CMEnabledChanged() override;
    void CMFontChanged() override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    // Paints the face, the caption and the focus mark into the widget.
    virtual void DrawItem(TCanvas* Canvas, bool Pressed, bool Focused);

private:
    bool WantsOwnerDraw() const;
    void GradientChanged();
    void DrawCaption(TCanvas* Canvas, TRect R);
    std::unique_ptr<TPkGradient> FGradient;
    bool FApplyTheme = true;
    bool FFine = false;
    bool FFlat = false;
    bool FHot = false;
    bool FOwnerDrawn = false;
};

// ---- label ----

// A label that lets its container's background show through by default.
class TPkLabel : public TLabel
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPkLabel(TComponent* AOwner = nullptr);
};

// ---- see-through check box and radio button ----

// Transparent is true exactly when the control does not carry csOpaque;
// setting it sets csParentBackground alike. A see-through control (not
// themed, Transparent) draws nothing behind its box and text; an opaque one
// fills its rectangle with Color first.
class TPkCustomCheckBox : public TCustomCheckBox
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    Q_INVOKABLE explicit TPkCustomCheckBox(TComponent* AOwner = nullptr);
    bool Transparent() const;
    void SetTransparent(bool Value);

protected:
    void CreateWnd() override;
    void BoundsChanged(const TRect& OldBounds) override;
};

class TPkCheckBox : public TPkCustomCheckBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPkCheckBox(TComponent* AOwner = nullptr) : TPkCustomCheckBox(AOwner) {}
};

class TPkRadioButton : public TRadioButton
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    Q_INVOKABLE explicit TPkRadioButton(TComponent* AOwner = nullptr);
    bool Transparent() const;
    void SetTransparent(bool Value);

protected:
    void CreateWnd() override;
    void BoundsChanged(const TRect& OldBounds) override;
};

// ---- group box with a check box in its caption ----

class TPkCustomGroupBox;

// The check box in a group box's caption and the action its ticking takes on
// the group's children.
class TPkGroupCheckBox : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PkCtrls::TPkCheckBoxAction Action READ Action WRITE SetAction)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    explicit TPkGroupCheckBox(TPkCustomGroupBox* GroupBox);
    ~TPkGroupCheckBox() override;

    // caDisable: unticking disables the children that were enabled and
    // ticking enables exactly those again; caEnable the other way round.
    TPkCheckBoxAction Action() const { return FAction; }
    void SetAction(TPkCheckBoxAction Value) { FAction = Value; }
    bool Checked() const;
    void SetChecked(bool Value);
    bool Enabled() const;
    void SetEnabled(bool Value);
    // The check box control exists exactly while Visible.
    bool Visible() const { return FCheckBox != nullptr; }
    void SetVisible(bool Value);
    // The control (nullptr while not Visible).
    TPkCheckBox* CheckBox() const { return FCheckBox; }
    void Assign(TPersistent* Source) override;

    // Applies the action to the group box's children (nothing for caNone,
    // at design time, or without children).
    void ApplyAction();
    // After the group box loaded: an armed box takes its action at once.
    void AfterLoad();
    // Puts the control in the caption, by the group box's font and caption.
    void Place();

private:
    void Click();
    void ApplyTo(TWinControl* Container, bool Armed, bool Ticked, bool EnableValue);
    TPkCustomGroupBox* FGroupBox;
    TPkCheckBox* FCheckBox = nullptr;
    bool FChecked = true;
    bool FEnabled = true;
    TPkCheckBoxAction FAction = caNone;
    // The controls whose Enabled the last armed action changed.
    std::unique_ptr<std::vector<TControl*>> FSaved;
};

class TPkCustomGroupBox : public TCustomGroupBox
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PkCtrls::TPkGroupCheckBox* CheckBox READ CheckBox WRITE SetCheckBox)
    Q_PROPERTY(PkGraph::TPkGradient* Gradient READ Gradient WRITE SetGradient)
    Q_PROPERTY(bool PartialBackground READ PartialBackground WRITE SetPartialBackground)
public:
    Q_INVOKABLE explicit TPkCustomGroupBox(TComponent* AOwner = nullptr);
    ~TPkCustomGroupBox() override;

    TPkGroupCheckBox* CheckBox() const { return FCheckBox; }
    void SetCheckBox(TPkGroupCheckBox* Value) { FCheckBox->Assign(Value); }
    TPkGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPkGradient* Value) { FGradient->Assign(Value); }
    // Paint the background only inside the frame, the parent's outside it.
    bool PartialBackground() const { return FPartialBackground; }
    void SetPartialBackground(bool Value);
    TNotifyEvent OnCheckBoxChanged;

    // Raises OnCheckBoxChanged (the check box was clicked).
    virtual void CheckBoxChanged();
    // The rectangle of the caption (check box and text) in client coordinates.
    TRect CaptionRect() const;

protected:
    void CreateWnd() override;
    void Loaded() override;
    void BoundsChanged(const TRect& OldBounds) override;
    void CMTextChanged() override;
    void CMFontChanged() override;
    void CMBiDiModeChanged() override;
    void CMStyleChanged() override;
    virtual void Paint(TCanvas* Canvas);
    // The background step of Paint.
    virtual void PaintBackground(TCanvas* Canvas);

private:
    bool ParentAdmitsPartialBackground() const;
    TPkGroupCheckBox* FCheckBox;
    std::unique_ptr<TPkGradient> FGradient;
    bool FPartialBackground = true;
};

class TPkGroupBox : public TPkCustomGroupBox
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPkGroupBox(TComponent* AOwner = nullptr) : TPkCustomGroupBox(AOwner) {}
};

// ---- panel ----

// A panel whose background is its gradient; bevels, border and caption are
// drawn over it as the platform panel draws them.
class TPkCustomPanel : public TCustomPanel
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PkGraph::TPkGradient* Gradient READ Gradient WRITE SetGradient)
public:
    Q_INVOKABLE explicit TPkCustomPanel(TComponent* AOwner = nullptr);
    ~TPkCustomPanel() override;
    TPkGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPkGradient* Value) { FGradient->Assign(Value); }

protected:
    void CreateWnd() override;
    void Paint() override;
    // The background step of Paint.
    virtual void PaintBackground(TCanvas* Canvas);

private:
    std::unique_ptr<TPkGradient> FGradient;
};

class TPkPanel : public TPkCustomPanel
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPkPanel(TComponent* AOwner = nullptr) : TPkCustomPanel(AOwner) {}
};

}  // namespace PkCtrls
