#pragma once
// Unit PmCtrls: the data navigator with gradient buttons and captions.
//
// TPmNavigator is the platform's navigator whose twelve buttons are replaced,
// once, by TPmNavButton: the buttons keep the platform's actions, hints and
// repeat while held, and add the drawing styles of the pack (theme, gradient
// or classic), the fine look and captions. The navigator hands its look
// settings to every button and paints its own gradient background.

#include "pack/look/PkCtrls.h"
#include "platform/ui/DBCtrls.h"

#include <memory>

namespace PmCtrls {

using namespace PkGraph;

// The captions of the buttons by index, when the navigator shows captions.
QString DefaultNavCaption(int Index);

class TPmNavButton : public TNavButton
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ApplyTheme READ ApplyTheme WRITE SetApplyTheme)
    Q_PROPERTY(PkGraph::TButtonDrawingStyle DrawingStyle READ DrawingStyle WRITE SetDrawingStyle STORED false)
    Q_PROPERTY(bool Fine READ Fine WRITE SetFine)
    Q_PROPERTY(PkGraph::TFineTheme FineTheme READ FineTheme WRITE SetFineTheme)
    Q_PROPERTY(PkGraph::TPkGradient* Gradient READ Gradient WRITE SetGradient)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    Q_INVOKABLE explicit TPmNavButton(TComponent* AOwner = nullptr);
    ~TPmNavButton() override;

    bool ApplyTheme() const { return FApplyTheme; }
    void SetApplyTheme(bool Value);
    TButtonDrawingStyle DrawingStyle() const { return PkCtrls::DrawingStyleOf(FApplyTheme, FGradient.get()); }
    void SetDrawingStyle(TButtonDrawingStyle Value) { PkCtrls::SetDrawingStyleOf(this, Value); }
    bool Fine() const { return FFine; }
    void SetFine(bool Value);
    // An extra mark of the hot button in the fine themed look.
    TFineTheme FineTheme() const { return FFineTheme; }
    void SetFineTheme(TFineTheme Value);
    TPkGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPkGradient* Value) { FGradient->Assign(Value); }
    // The mouse is over the button (and it is not being designed).
    bool Hot() const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMEnabledChanged() override;

private:
    void PaintThemed(TCanvas* Canvas, TButtonState State, bool Pressed, bool Hot);
    void PaintClassic(TCanvas* Canvas, TButtonState State, bool Pressed, bool Hot);
    void DrawFace(TCanvas* Canvas, const TRect& Rect, bool Pressed);
    void HotChanged();
    std::unique_ptr<TPkGradient> FGradient;
    bool FMouseInControl = false;
    bool FDragging = false;
    bool FFine = false;
    TFineTheme FFineTheme = ftNoChange;
    bool FApplyTheme = true;
};

class TPmNavigator : public TDBNavigator
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ApplyTheme READ ApplyTheme WRITE SetApplyTheme)
    Q_PROPERTY(PkGraph::TButtonDrawingStyle DrawingStyle READ DrawingStyle WRITE SetDrawingStyle STORED false)
    Q_PROPERTY(bool Fine READ Fine WRITE SetFine)
    Q_PROPERTY(PkGraph::TFineTheme FineTheme READ FineTheme WRITE SetFineTheme)
    Q_PROPERTY(PkGraph::TPkGradient* Gradient READ Gradient WRITE SetGradient)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
public:
    Q_INVOKABLE explicit TPmNavigator(TComponent* AOwner = nullptr);
    ~TPmNavigator() override;

    TPmNavButton* NavButtons(int Index) const;

    // ---- look, handed to every button ----
    bool ApplyTheme() const { return FApplyTheme; }
    void SetApplyTheme(bool Value);
    TButtonDrawingStyle DrawingStyle() const { return PkCtrls::DrawingStyleOf(FApplyTheme, FGradient.get()); }
    void SetDrawingStyle(TButtonDrawingStyle Value) { PkCtrls::SetDrawingStyleOf(this, Value); }
    bool Fine() const { return FFine; }
    void SetFine(bool Value);
    TFineTheme FineTheme() const { return FFineTheme; }
    void SetFineTheme(TFineTheme Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    void SetFlat(bool Value) override;
    // Transparent flat buttons follow it (see SetFlat).
    void SetParentBackground(bool Value);
    // Background of the bar; each button takes a copy of its settings.
    TPkGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPkGradient* Value) { FGradient->Assign(Value); }

    // ---- captions ----
    // Captions by button index; an empty or missing line takes the default.
    // Reading it while designing an empty list gives the defaults.
    TStrings* Captions() const;
    // Setting exactly the default captions keeps the list empty.
    void SetCaptions(TStrings* Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);

protected:
    void CreateWnd() override;
    void Loaded() override;
    // The background; the buttons paint themselves.
    void Paint() override;

private:
    void RefreshCaptions();
    const TStrings* DefCaptions() const;
    void GradientChanged();
    void UpdateTransparency();
    std::unique_ptr<TPkGradient> FGradient;
    bool FFine = false;
    TFineTheme FFineTheme = ftNoChange;
    TStringList* FCaptions;
    mutable std::unique_ptr<TStringList> FDefCaptions;
    bool FShowCaptions = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FApplyTheme = true;
};

}  // namespace PmCtrls
